"""The game of the Python tests: it starts and leaves the stage to the tests."""


def __GameMain__():
    print 'test game: started'
