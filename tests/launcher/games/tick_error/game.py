"""A game whose scheduled method fails on every frame, in a module of its own."""
import stage2d
import ticks


class Ticker(stage2d.SGLayer):
    def tick(self, dt):
        ticks.fail(dt)


def __GameMain__():
    print 'tick_error: started'
    scene = stage2d.SGScene()
    ticker = Ticker()
    ticker.schedule('tick', 0.0)
    scene.addChild(ticker)
    stage2d.sharedDirector.replaceScene(scene)
