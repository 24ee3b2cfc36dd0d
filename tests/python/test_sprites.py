"""Sprites for scripts: the five sources of the SGSprite constructor in their
order and its two errors, the sprite's own properties with their boolean
kinds, the g_ hooks of script-made sprites, sprite frames (script-made and
from the cache), nine-slice sprites and animations."""
import unittest

import stage2d
import stage2d_test
import support_sprites as fx
from stage2d import (SGAnimation, SGPoint, SGRect, SGScale9Sprite, SGSize, SGSprite, SGSpriteBatchNode,
                     SGSpriteFrame, SGTexture2D, sharedSpriteFrameCache, sharedTextureCache)

RED = fx.solid_png('sprites/red.png', 8, 4, (255, 0, 0, 255))
BLUE = fx.solid_png('sprites/blue.png', 16, 12, (0, 0, 255, 255))
SHEET = fx.write('sprites/sheet.plist', fx.sheet_plist([('a.png', (0, 0, 8, 6)), ('b.png', (8, 0, 8, 6))],
                                                       'blue.png'))


def setUpModule():
    stage2d_test.step()  # the first frame puts the running scene on the stage


def size_of(s):
    return (s.width, s.height)


def rect_of(r):
    return (r.origin.x, r.origin.y, r.size.width, r.size.height)


def log_texts():
    return [t for (_, t) in stage2d_test.log_lines()]


class SpriteConstructorTest(unittest.TestCase):
    def setUp(self):
        sharedSpriteFrameCache.addSpriteFramesWithFile(SHEET)

    def tearDown(self):
        sharedSpriteFrameCache.removeSpriteFrames()

    def test_each_source_in_its_order(self):
        red = sharedTextureCache.addImage(RED)
        frame = SGSpriteFrame(texture=red, rect=SGRect(1, 1, 3, 2))
        cases = [
            (dict(fileName=RED), (0, 0, 8, 4)),
            (dict(fileName=RED, rect=None), (0, 0, 8, 4)),
            (dict(fileName=RED, rect=SGRect(2, 0, 4, 4)), (2, 0, 4, 4)),
            (dict(fileName=RED, texture=sharedTextureCache.addImage(BLUE)), (0, 0, 8, 4)),  # the file wins
            (dict(texture=red), (0, 0, 8, 4)),
            (dict(texture=red, rect=SGRect(0, 0, 2, 2)), (0, 0, 2, 2)),
            (dict(spriteFrame=frame), (1, 1, 3, 2)),
            (dict(spriteFrameName='b.png'), (8, 0, 8, 6)),
            (dict(texture=red, spriteFrameName='b.png'), (0, 0, 8, 4)),  # the texture comes first
            ({}, (0, 0, 0, 0)),
        ]
        for kwargs, expected in cases:
            self.assertEqual(rect_of(SGSprite(**kwargs).TextureRect), expected, kwargs)
        self.assertIs(SGSprite(texture=red, rect=SGRect(0, 0, 2, 2), rotated=1).isTextureRectRotated, True)
        self.assertTrue(SGSprite(RED).Texture.isEqual(red))

    def test_wrong_types_end_the_constructor_quietly(self):
        for kwargs in (dict(fileName=RED, rect=(0, 0, 10, 10)), dict(texture='red.png'),
                       dict(texture=sharedTextureCache.addImage(RED), rect=(0, 0, 1, 1)),
                       dict(spriteFrame=5), dict(spriteFrame=SGSprite())):
            sprite = SGSprite(**kwargs)
            self.assertEqual(rect_of(sprite.TextureRect), (0, 0, 0, 0), kwargs)
            self.assertIsNone(sprite.Texture, kwargs)

    def test_unparsable_arguments_are_logged_not_raised(self):
        stage2d_test.clear_log()
        sprite = SGSprite(1, 2, 3)
        self.assertIsInstance(sprite, SGSprite)
        self.assertIn('Failed to create sprit', log_texts())

    def test_frame_name_not_found(self):
        with self.assertRaises(ValueError) as caught:
            SGSprite(spriteFrameName='missing.png')
        self.assertEqual(str(caught.exception), 'initWithSpriteFrameName: missing.png not found')
        with self.assertRaises(ValueError) as caught:
            SGSprite(spriteFrameName='x' * 300)  # the message is cut, nothing overflows
        self.assertEqual(str(caught.exception), ('initWithSpriteFrameName: ' + 'x' * 300)[:99])

    def test_frame_object_holding_nothing(self):
        frame = SGSpriteFrame(texture=sharedTextureCache.addImage(RED), rect=SGRect(0, 0, 2, 2))
        stage2d_test.step()  # nothing retained the frame: it ends with the frame
        self.assertIsNone(frame.Rect)
        with self.assertRaises(ValueError) as caught:
            SGSprite(spriteFrame=frame)
        self.assertEqual(str(caught.exception), 'Invalid argument received:spriteframe is NULL')

    def test_script_subclass_initialises_through_the_base(self):
        class Hero(SGSprite):
            def __init__(self, path):
                SGSprite.__init__(self, path)
                self.entered = 0

            def onEnter(self):
                self.entered += 1

        hero = Hero(RED)
        self.assertEqual(size_of(hero.ContentSize), (8, 4))
        stage2d_test.stage().addChild(hero)
        self.assertEqual(hero.entered, 1)
        self.assertIs(stage2d_test.stage().Children[-1], hero)
        hero.removeFromParent()


class SpritePropertyTest(unittest.TestCase):
    def test_boolean_kinds(self):
        sprite = SGSprite(RED)
        # not False: everything but the False object switches the flag on
        for name in ('FlipX', 'FlipY', 'Dirty'):
            for value, expected in ((0, True), (None, True), (False, False), (True, True)):
                setattr(sprite, name, value)
                self.assertIs(getattr(sprite, name), expected, (name, value))
        # is True: only the True object
        sprite._setDirtyRecursively(1)
        self.assertIs(sprite.Dirty, False)
        sprite._setDirtyRecursively(True)
        self.assertIs(sprite.Dirty, True)
        # truth of int: the protocol's flags
        sprite.CascadeColorEnabled = 0
        self.assertIs(sprite.CascadeColorEnabled, False)
        sprite.CascadeColorEnabled = 2
        self.assertIs(sprite.CascadeColorEnabled, True)

    def test_flip_mirrors_the_texture_coordinates(self):
        sprite = SGSprite(RED)
        before = sprite.Quad
        sprite.FlipX = 0
        after = sprite.Quad
        self.assertEqual((after.bl.texCoords.u, after.br.texCoords.u), (before.br.texCoords.u, before.bl.texCoords.u))

    def test_geometry_and_frames(self):
        sprite = SGSprite(BLUE)
        sprite.setTextureRect(SGRect(2, 2, 4, 6), True, SGSize(10, 10))
        self.assertEqual(rect_of(sprite.TextureRect), (2, 2, 4, 6))
        self.assertIs(sprite.isTextureRectRotated, True)
        self.assertEqual((sprite.OffsetPosition.x, sprite.OffsetPosition.y), (3, 2))
        self.assertEqual(size_of(sprite.ContentSize), (10, 10))
        sprite.setTextureRect((0, 0, 1, 1), True, SGSize(1, 1))  # not an SGRect: nothing
        self.assertEqual(rect_of(sprite.TextureRect), (2, 2, 4, 6))
        shown = sprite.displayFrame
        self.assertIsInstance(shown, SGSpriteFrame)
        self.assertIsNone(shown.Rect)  # an engine frame reads None
        other = SGSprite(RED)
        other.displayFrame = shown
        self.assertEqual(rect_of(other.TextureRect), (2, 2, 4, 6))
        self.assertIs(sprite.isFrameDisplayed(shown), False)
        self.assertIs(sprite.isFrameDisplayed(), False)

    def test_batch_node_and_atlas_follow_the_batch_the_sprite_is_in(self):
        batch = SGSpriteBatchNode(BLUE)
        batched = SGSprite(BLUE)
        batch.addChild(batched)
        self.assertTrue(batched.BatchNode.isEqual(batch))
        atlas = batched.TextureAtlas
        self.assertIsNotNone(atlas.retainCount())
        loose = SGSprite(BLUE)
        loose.BatchNode = batch  # not its parent: the sprite would point at a node it does not know
        loose.TextureAtlas = atlas  # not the atlas of its batch node
        self.assertIsNone(loose.BatchNode.Texture)
        self.assertIsNone(loose.TextureAtlas.retainCount())
        batched.TextureAtlas = atlas
        self.assertTrue(batched.TextureAtlas.isEqual(atlas))

    def test_frame_of_a_cached_animation(self):
        red = sharedTextureCache.addImage(RED)
        animation = SGAnimation()
        animation.initWithSpriteFrames([SGSpriteFrame(texture=red, rect=SGRect(i, 0, 2, 2)) for i in range(3)], 0.1)
        stage2d.sharedAnimationCache.addAnimation(animation, 'steps')
        sprite = SGSprite(RED)
        sprite.setDisplayFrameWithAnimationName('steps', 2)
        self.assertEqual(rect_of(sprite.TextureRect), (2, 0, 2, 2))
        sprite.setDisplayFrameWithAnimationName('steps', 3)  # no such frame: nothing
        sprite.setDisplayFrameWithAnimationName('absent', 0)
        self.assertEqual(rect_of(sprite.TextureRect), (2, 0, 2, 2))
        stage2d.sharedAnimationCache.removeAnimationByName('steps')

    def test_batch_node_and_atlas_of_an_unbatched_sprite(self):
        sprite = SGSprite(RED)
        self.assertIsInstance(sprite.BatchNode, SGSpriteBatchNode)
        self.assertIsNone(sprite.BatchNode.Texture)  # holds nothing
        self.assertIsNone(sprite.TextureAtlas.retainCount())
        sprite.AtlasIndex = 7
        self.assertEqual(sprite.AtlasIndex, 7)
        sprite.VertexRect = SGRect(0, 0, 3, 3)
        with self.assertRaises(AttributeError):
            sprite.VertexRect

    def test_hooks_of_a_script_made_sprite(self):
        sprite = SGSprite(RED)
        sprite.Color = stage2d.sgColor3B(10, 20, 30)
        self.assertIsNone(sprite._updateColor())
        self.assertEqual(sprite.Quad.tl.colors.g, 20)
        sprite._setTextureCoords(SGRect(0, 0, 4, 4))
        self.assertAlmostEqual(sprite.Quad.tr.texCoords.u, 0.5)
        sprite._setTextureCoords((0, 0, 8, 4))  # not an SGRect: nothing
        self.assertAlmostEqual(sprite.Quad.tr.texCoords.u, 0.5)
        self.assertIsNone(sprite._updateBlendFunc())
        self.assertIsNone(sprite._setReorderChildDirtyRecursively())
        # an engine sprite (a nine-slice sprite's slice) is not script-made: nothing happens
        s9 = SGScale9Sprite(BLUE)
        slice_ = s9.Children[0].typeto(SGSprite)
        slice_._setTextureCoords(SGRect(0, 0, 16, 12))
        self.assertAlmostEqual(slice_.Quad.tr.texCoords.u, 1 / 3.0, places=5)


class SpriteFrameTest(unittest.TestCase):
    def test_script_made_frame_forms(self):
        red = sharedTextureCache.addImage(RED)
        short = SGSpriteFrame(texture=red, rect=SGRect(0, 0, 4, 4))
        self.assertEqual((rect_of(short.Rect), short.Rotated, size_of(short.OriginalSize)),
                         ((0, 0, 4, 4), False, (4, 4)))
        full = SGSpriteFrame(RED, rect=SGRect(0, 0, 4, 2), rotated=0, offset=SGPoint(1, 1),
                             originalSize=SGSize(6, 6))
        self.assertEqual((full.Rotated, size_of(full.OriginalSize), full.TextureFilename),
                         (True, (6, 6), RED))
        partial = SGSpriteFrame(RED, rect=SGRect(0, 0, 4, 2), rotated=None, offset=SGPoint(1, 1),
                                originalSize=SGSize(6, 6))  # rotated None: the short form
        self.assertEqual((partial.Rotated, size_of(partial.OriginalSize)), (False, (4, 2)))
        empty = SGSpriteFrame(RED, rect=(0, 0, 1, 1))  # no SGRect: nothing initialised
        self.assertEqual((empty.TextureFilename, rect_of(empty.Rect)), ('', (0, 0, 0, 0)))

    def test_init_methods_and_writes(self):
        frame = SGSpriteFrame()
        frame.initWithTexture(RED, SGRect(0, 0, 2, 2))  # from the FILE
        self.assertEqual(frame.TextureFilename, RED)
        frame.initWithTextureFilename(sharedTextureCache.addImage(BLUE), SGRect(1, 1, 2, 2))  # from the TEXTURE
        self.assertEqual(size_of(frame.Texture.getContentSizeInPixels()), (16, 12))
        self.assertIsNone(frame.initWithTextureFilename(RED, SGRect(0, 0, 1, 1)))  # a str is no texture
        frame.Rotated = 0
        frame.OffsetInPixels = SGPoint(2, 3)
        frame.Rect = 'no rect'
        self.assertEqual((frame.Rotated, frame.Offset.x, rect_of(frame.Rect)), (True, 2, (1, 1, 2, 2)))

    def test_frames_of_a_sheet_come_and_go(self):
        self.assertIsNone(sharedSpriteFrameCache.spriteFrameByName('a.png'))
        sharedSpriteFrameCache.addSpriteFramesWithFile(SHEET)
        frame = sharedSpriteFrameCache.spriteFrameByName('a.png')
        self.assertIsInstance(frame, SGSpriteFrame)
        self.assertIsNone(frame.Rect)  # not script-made: its own properties read None
        self.assertEqual(rect_of(SGSprite(spriteFrame=frame).TextureRect), (0, 0, 8, 6))
        sharedSpriteFrameCache.removeSpriteFramesFromFile(SHEET)
        self.assertIsNone(sharedSpriteFrameCache.spriteFrameByName('a.png'))
        with self.assertRaises(ValueError):
            SGSprite(spriteFrameName='a.png')


class Scale9SpriteTest(unittest.TestCase):
    def test_constructor_cases(self):
        insets = SGRect(4, 4, 8, 4)
        cases = [
            (dict(fileName=BLUE), (16, 12), (16 / 3.0, 4, 16 / 3.0, 4)),
            (dict(fileName=BLUE, rect=SGRect(0, 0, 8, 6)), (8, 6), (8 / 3.0, 2, 8 / 3.0, 2)),
            (dict(fileName=BLUE, capInsets=insets), (16, 12), (4, 4, 4, 4)),
            (dict(fileName=BLUE, rect=SGRect(0, 0, 12, 12), capInsets=insets), (12, 12), (4, 4, 0, 4)),
            ({}, (0, 0), (0, 0, 0, 0)),
            (dict(fileName=BLUE, capInsets=(1, 1, 1, 1)), (0, 0), (0, 0, 0, 0)),  # not an SGRect
        ]
        for kwargs, original, sides in cases:
            s9 = SGScale9Sprite(**kwargs)
            self.assertEqual(size_of(s9.OriginalSize), original, kwargs)
            got = (s9.InsetLeft, s9.InsetTop, s9.InsetRight, s9.InsetBottom)
            for a, b in zip(got, sides):
                self.assertAlmostEqual(a, b, places=4, msg=kwargs)

    def test_frames_and_preferred_size(self):
        sharedSpriteFrameCache.addSpriteFramesWithFile(SHEET)
        try:
            by_name = SGScale9Sprite(spriteFrameName='a.png', capInsets=SGRect(2, 2, 4, 2))
            self.assertEqual(rect_of(by_name.CapInsets), (2, 2, 4, 2))
            by_frame = SGScale9Sprite(spriteFrame=sharedSpriteFrameCache.spriteFrameByName('b.png'))
            self.assertEqual(size_of(by_frame.OriginalSize), (8, 6))
        finally:
            sharedSpriteFrameCache.removeSpriteFrames()
        by_name.PreferredSize = SGSize(30, 20)
        self.assertEqual((size_of(by_name.PreferredSize), size_of(by_name.ContentSize)), ((30, 20), (30, 20)))
        by_name.InsetRight = 1
        self.assertEqual(rect_of(by_name.CapInsets), (2, 2, 5, 2))
        by_name.SpriteFrame = SGSpriteFrame(texture=sharedTextureCache.addImage(RED), rect=SGRect(0, 0, 8, 4))
        self.assertEqual((size_of(by_name.OriginalSize), size_of(by_name.PreferredSize)), ((8, 4), (30, 20)))

    def test_resizable_copy_and_batch_node_forms(self):
        s9 = SGScale9Sprite(BLUE)
        copy = s9.resizableSpriteWithCapInsets(SGRect(1, 1, 2, 2))
        self.assertEqual((type(copy), rect_of(copy.CapInsets)), (SGScale9Sprite, (1, 1, 2, 2)))
        self.assertIsNone(s9.resizableSpriteWithCapInsets('x'))
        batch = SGSpriteBatchNode(BLUE)
        insets = SGRect(2, 2, 4, 4)
        self.assertIs(s9.initWithBatchNode(batch, SGRect(0, 0, 8, 8), insets, None), True)
        self.assertIs(s9.initWithBatchNode(batch, SGRect(0, 0, 8, 8), insets), True)
        self.assertEqual((size_of(s9.OriginalSize), rect_of(s9.CapInsets)), ((8, 8), (2, 2, 4, 4)))
        self.assertIs(s9.initWithBatchNode('batch', SGRect(0, 0, 8, 8), insets), False)
        self.assertIs(s9.updateWithBatchNode(batch, SGRect(0, 0, 10, 10), False, insets), True)
        self.assertEqual(size_of(s9.OriginalSize), (10, 10))
        self.assertIs(s9.updateWithBatchNode(batch, SGRect(0, 0, 10, 10), False, None), False)


class AnimationTest(unittest.TestCase):
    def test_frames_and_timing(self):
        red = sharedTextureCache.addImage(RED)
        frames = [SGSpriteFrame(texture=red, rect=SGRect(i, 0, 1, 1)) for i in range(3)]
        animation = SGAnimation()
        self.assertEqual(animation.Frames, ())
        self.assertIs(animation.initWithSpriteFrames(frames, 0.25), True)
        self.assertEqual((animation.TotalDelayUnits, animation.Duration), (3, 0.75))
        self.assertIs(animation.initWithSpriteFrames(5), False)
        animation.addSpriteFrame(frames[0])
        animation.addSpriteFrame('not a frame')
        animation.addSpriteFrameWithTexture(red, SGRect(0, 0, 2, 2))
        animation.addSpriteFrameWithFileName(BLUE)
        self.assertEqual(len(animation.Frames), 6)
        animation.Frames = list(animation.Frames[:2])
        self.assertEqual(animation.TotalDelayUnits, 2)
        self.assertIs(animation.initWithAnimationFrames(animation.Frames, 0.5, 3), True)
        self.assertEqual((animation.Loops, animation.Duration), (3, 1.0))
        animation.RestoreOriginalFrame = 1  # only True
        self.assertIs(animation.RestoreOriginalFrame, False)
        animation.RestoreOriginalFrame = True
        self.assertIs(animation.RestoreOriginalFrame, True)

    def test_an_animation_nobody_keeps_ends_with_the_frame(self):
        animation = SGAnimation()
        stage2d_test.step()
        self.assertIsNone(animation.Duration)


if __name__ == '__main__':
    unittest.main()
