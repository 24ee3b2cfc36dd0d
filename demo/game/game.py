"""The demo game's main module."""


def __GameMain__():
    print 'demo: started'
