"""Builds a screen's widgets from a layout file of ours (JSON): a root size and
a list of widgets, each with a type, a name and its properties. The widgets are
returned by name so the screen can attach its handlers."""
import json

from stage2d import SGSize

import common


def load(name, parent, handlers):
    """Adds the widgets of layout file `name` to parent; {widget name: widget}.
    A button whose name is in handlers calls that function when tapped."""
    text = common.asset_text(name)
    if text is None:
        common.say('layout %s cannot be read' % name)
        return {}
    try:
        layout = json.loads(text)
    except ValueError:
        common.say('layout %s is not well formed' % name)
        return {}
    made = {}
    for spec in layout.get('widgets', []):
        kind, wname = spec.get('type'), str(spec.get('name', ''))
        x, y = spec.get('position', [0, 0])
        if kind == 'Button':
            w, h = spec.get('size', [260, 70])
            made[wname] = common.button(parent, str(spec.get('title', '')), x, y,
                                        handlers.get(wname, lambda: None), w, h)
        elif kind == 'Label':
            made[wname] = common.label(parent, str(spec.get('text', '')), int(spec.get('fontSize', 24)), x, y)
    return made
