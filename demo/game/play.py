"""A round: gems from the sprite sheet, in one batch node, bob with eased
moves; a tap on a gem scores the level's points, bursts it with particles and
a sound, and a new gem grows in its place. The level's numbers come from
data/levels.csv; when the round's time is up the score is saved."""
import stage2d
from stage2d import (SGPoint, SGSprite, SGSpriteBatchNode, SGSequence, SGCallFunc, SGMoveBy, SGRepeatForever,
                     SGScaleTo, sharedSpriteFrameCache)
from stage2d.extension import SGSmartCSV
from StageSound import sharedSimpleAudioEngine as audio

import common

GEM_FRAMES = ['gem_red.png', 'gem_green.png', 'gem_blue.png', 'gem_gold.png']
ROW_Y = 300.0          # the gems' row, in points from the bottom
HIT_RADIUS = 32.0
BOB = 10.0             # how far a gem bobs up and down


def levels():
    """The level table as a list of dicts of numbers; level 1's defaults when it cannot be read."""
    text = common.asset_text('data/levels.csv')
    rows = SGSmartCSV().parse('data/levels.csv', text, len(text)) if text else None
    out = []
    for row in rows or []:
        try:
            out.append({'level': int(row['level']), 'gems': int(row['gems']), 'points': int(row['points']),
                        'seconds': float(row['seconds']), 'bob': float(row['bob'])})
        except (KeyError, ValueError):
            continue
    return out or [{'level': 1, 'gems': 5, 'points': 10, 'seconds': 3.0, 'bob': 0.8}]


class Board(stage2d.SGLayer):
    """The round: takes the taps, counts the time and the score."""

    def start(self, level, batch, hud):
        self.level, self.batch, self.hud = level, batch, hud
        self.score, self.left, self.gems, self.spawned, self.over = 0, level['seconds'], [], 0, False
        self.TouchMode = stage2d.kSGTouchesOneByOne
        self.TouchEnabled = True
        self.KeypadEnabled = True
        spacing = common.WIDTH / float(level['gems'] + 1)
        for i in range(level['gems']):
            self.gems.append(self.grow(SGPoint(spacing * (i + 1), ROW_Y)))
        self.schedule('tick', 0.0)
        self.show()
        return self

    def grow(self, where):
        """A new gem at `where`, bobbing for ever."""
        gem = SGSprite(spriteFrameName=GEM_FRAMES[self.spawned % len(GEM_FRAMES)])
        self.spawned += 1
        gem.Position = where
        half = self.level['bob'] * 0.5
        gem.runAction(SGRepeatForever(SGSequence([
            stage2d.SGEaseSineInOut(SGMoveBy(half, SGPoint(0, BOB))),
            stage2d.SGEaseSineInOut(SGMoveBy(half, SGPoint(0, -BOB)))])))
        self.batch.addChild(gem)
        return gem

    def show(self):
        self.hud['score'].Text = 'Score %d' % self.score
        self.hud['time'].Text = 'Time %.1f' % max(0.0, self.left)

    def tick(self, dt):
        if self.over:
            return
        self.left -= dt
        self.show()
        if self.left <= 0:
            self.finish()

    def sgTouchBegan(self, touch):
        if self.over:
            return False
        where = touch.Location
        for i, gem in enumerate(self.gems):
            p = gem.Position
            if (p.x - where.x) ** 2 + (p.y - where.y) ** 2 <= HIT_RADIUS ** 2:
                self.hit(i, gem)
                return True
        common.say('miss at %d,%d' % (where.x, where.y))
        return False

    def hit(self, i, gem):
        self.score += self.level['points']
        common.say('hit gem %d: score %d' % (i, self.score))
        audio.playEffect(common.HIT_SOUND)
        burst = stage2d.SGParticleExplosion(40)
        burst.AutoRemoveOnFinish = True
        burst.Position = gem.Position
        self.Parent.addChild(burst, 5)
        home = SGPoint(common.WIDTH / float(self.level['gems'] + 1) * (i + 1), ROW_Y)
        gem.stopAllActions()
        gem.runAction(SGSequence([stage2d.SGEaseBackIn(SGScaleTo(0.2, 0.0)),
                                  SGCallFunc(gem.removeFromParent)]))
        fresh = self.grow(home)
        fresh.Scale = 0.0
        fresh.runAction(stage2d.SGEaseBackOut(SGScaleTo(0.3, 1.0)))
        self.gems[i] = fresh
        self.show()

    def finish(self):
        self.over = True
        self.unschedule('tick')
        common.save_score(self.score, self.level['level'])
        common.STATE['last_score'] = self.score
        common.say('round over: score %d, saved' % self.score)
        import menu
        common.go_to(menu.scene())

    def keyBackClicked(self):
        if not self.over:
            common.say('round left early')
            self.finish()


def scene():
    sharedSpriteFrameCache.addSpriteFramesWithFile('images/gems.plist')
    level = levels()[0]
    s = stage2d.SGScene()
    root = common.root_layout()
    common.background(root)
    hud = {'score': common.label(root, '', 34, 150, 590, common.GOLD),
           'time': common.label(root, '', 34, 820, 590),
           'level': common.label(root, 'Level %d: tap the gems' % level['level'], 26, 480, 520)}
    s.addChild(root)
    batch = SGSpriteBatchNode(fileImage='images/gems.png', capacity=32)
    s.addChild(batch, 2)
    board = Board()
    s.addChild(board, 3)
    board.start(level, batch, hud)
    common.say('play: level %d, %d gems, %.1f s' % (level['level'], level['gems'], level['seconds']))
    return s
