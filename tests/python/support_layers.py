"""Script layers for the input tests: a layer that records the touch callbacks
it receives, for tests to subclass with their own sgTouchBegan (what it records
and what it answers) and with the all-at-once callbacks they check."""
from stage2d import SGLayer


def ids(touches):
    return [t.ID for t in touches]


class TouchRecorder(SGLayer):
    """Records each touch callback it defines in `calls`: (name, touch ID), or
    (name, [touch IDs]) for the ones that get every touch at once. Callbacks it
    does not define stay the layer's own."""

    def __init__(self):
        self.calls = []

    def sgTouchMoved(self, touch):
        self.calls.append(('moved', touch.ID))

    def sgTouchEnded(self, touch):
        self.calls.append(('ended', touch.ID))

    def sgTouchCancelled(self, touch):
        self.calls.append(('cancelled', touch.ID))

    def sgTouchesBegan(self, touches):
        self.calls.append(('touches began', ids(touches)))
