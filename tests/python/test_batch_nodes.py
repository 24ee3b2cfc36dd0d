"""Batch nodes and texture atlases for scripts: the sprite batch node's
constructor, texture check, quad order and bookkeeping; the script-made
texture atlas and its quad operations; the atlas node; the game's batched
sprites (HVSpriteBN, HVBNSpr, HVBNSprParent) with the ways they differ from
the engine's batch node; one draw call for a whole batch."""
import unittest

import stage2d
import stage2d_test
import support_sprites as fx
from stage2d import (SGAtlasNode, SGLayerColor, SGNode, SGObject, SGPoint, SGRect, SGSize, SGSprite,
                     SGSpriteBatchNode, SGTexture2D, SGTextureAtlas, sgColor3B, sgColor4B, sgTex2F,
                     sgV3F_C4B_T2F, sgV3F_C4B_T2F_Quad, sgVertex3F, sharedTextureCache)
from stage2d.halvor import HVBNSpr, HVBNSprParent, HVSpriteBN

WHITE = fx.solid_png('batch/white.png', 8, 8, (255, 255, 255, 255))
RED = fx.solid_png('batch/red.png', 8, 8, (255, 0, 0, 255))
BIG = fx.solid_png('batch/big.png', 16, 4, (0, 0, 255, 255))
HEIGHT = 640  # the test surface is 960 x 640
NOT_BATCHED = 2 ** 32 - 1  # the atlas index of a sprite without a quad


def step(n=1):
    stage2d_test.step(n)


def setUpModule():
    step()


def log_texts():
    return [t for (_, t) in stage2d_test.log_lines()]


def pixel(x, y):
    """The colour at (x, y) in points from the bottom left."""
    return stage2d_test.pixel(int(x), HEIGHT - 1 - int(y))[:3]


def size_of(texture):
    s = texture.getContentSizeInPixels()
    return (s.width, s.height)


def sprite_at(x, y, path=WHITE, kind=SGSprite, color=None):
    s = kind(fileName=path)
    s.Position = SGPoint(x, y)
    if color:
        s.Color = sgColor3B(*color)
    return s


class StageTest(unittest.TestCase):
    """Puts what a test adds with `show` on the stage, and takes it off after."""

    def setUp(self):
        self.shown = []
        step()
        self.base_draws = stage2d_test.draw_calls()   # what the stage draws without the test's nodes
        stage2d_test.clear_log()

    def tearDown(self):
        for node in self.shown:
            node.removeFromParentAndCleanup(True)
        step()

    def draws(self):
        return stage2d_test.draw_calls() - self.base_draws

    def show(self, node):
        stage2d_test.stage().addChild(node)
        self.shown.append(node)
        return node


def quad(x, y, size=8):
    def corner(cx, cy):
        return sgV3F_C4B_T2F(sgVertex3F(cx, cy, 0), sgColor4B(255, 255, 255, 255), sgTex2F(0, 0))
    return sgV3F_C4B_T2F_Quad(tl=corner(x, y + size), tr=corner(x + size, y + size), bl=corner(x, y),
                              br=corner(x + size, y))


class SpriteBatchNodeTest(StageTest):
    def test_constructors_take_a_file_a_texture_or_nothing(self):
        empty = SGSpriteBatchNode()
        self.assertIsNone(empty.Texture)
        self.assertEqual(empty.Descendants, ())
        self.assertEqual(size_of(SGSpriteBatchNode(texture=sharedTextureCache.addImage(BIG)).Texture), (16, 4))
        self.assertEqual(size_of(SGSpriteBatchNode(fileImage=BIG, capacity=100).Texture), (16, 4))
        self.assertIsNone(SGSpriteBatchNode(texture=SGNode()).Texture)   # not a texture: the empty batch
        self.assertIsNone(SGSpriteBatchNode(fileImage=5).Texture)        # arguments that do not parse

    def test_a_sprite_of_another_texture_or_a_non_sprite_is_refused(self):
        batch = SGSpriteBatchNode(fileImage=WHITE)
        red, node = SGSprite(fileName=RED), SGNode()
        batch.addChild(red)
        batch.addChild(node)
        self.assertEqual(batch.Children, ())
        self.assertEqual(red.AtlasIndex, NOT_BATCHED)
        self.assertIsNone(node.Parent)
        self.assertIn('SGSpriteBatchNode: a sprite with another texture cannot join the batch; refused',
                      log_texts())
        batch.addChild(SGSprite(fileName=WHITE))
        self.assertEqual(len(batch.Descendants), 1)

    def test_a_z_order_change_reorders_the_quads(self):
        batch = self.show(SGSpriteBatchNode(fileImage=WHITE, capacity=2))   # grows on the way
        red, green, blue = [sprite_at(100, 100, color=c) for c in ((255, 0, 0), (0, 255, 0), (0, 0, 255))]
        for s, z in ((red, 5), (green, 1), (blue, 3)):
            batch.addChild(s, z)
        step()
        self.assertEqual(list(batch.Descendants), [green, blue, red])
        self.assertEqual([s.AtlasIndex for s in batch.Descendants], [0, 1, 2])
        self.assertEqual(pixel(100, 100), (255, 0, 0))
        green.ZOrder = 9
        step()
        self.assertEqual(list(batch.Descendants), [blue, red, green])
        self.assertEqual([s.AtlasIndex for s in batch.Descendants], [0, 1, 2])
        self.assertEqual(pixel(100, 100), (0, 255, 0))

    def test_removing_from_the_middle_keeps_every_other_quad(self):
        batch = self.show(SGSpriteBatchNode(fileImage=WHITE))
        sprites = [sprite_at(20 + 20 * i, 50) for i in range(5)]
        for s in sprites:
            batch.addChild(s)
        step()
        sprites[2].retain()   # out of the scene graph, only the script keeps it
        batch.removeChild(sprites[2], True)
        kept = sprites[:2] + sprites[3:]
        self.assertEqual(list(batch.Descendants), kept)
        self.assertEqual([s.AtlasIndex for s in kept], [0, 1, 2, 3])
        self.assertEqual(sprites[2].AtlasIndex, NOT_BATCHED)
        sprites[2].release()
        step()
        self.assertEqual(pixel(60, 50), (0, 0, 0))
        self.assertEqual([pixel(s.Position.x, 50) for s in kept], [(255, 255, 255)] * 4)
        batch.removeChildAtIndex(0, False)   # the first child, without clean-up
        self.assertEqual([s.AtlasIndex for s in batch.Descendants], [0, 1, 2])

    def test_quad_bookkeeping_for_script_made_batches(self):
        batch = SGSpriteBatchNode(fileImage=WHITE)
        first, second = SGSprite(fileName=WHITE), SGSprite(fileName=WHITE)
        batch.appendChild(first)
        self.assertIsNone(batch.insertChild(second, 2 ** 31))   # out of range: nothing
        self.assertEqual(list(batch.Descendants), [first])
        batch.insertChild(second, 0)
        self.assertEqual(list(batch.Descendants), [second, first])
        self.assertEqual((second.AtlasIndex, first.AtlasIndex), (0, 1))
        self.assertEqual(batch.highestAtlasIndexInChild(first), 1)
        self.assertEqual(batch.lowestAtlasIndexInChild(second), 0)
        self.assertEqual(batch.rebuildIndexInOrder(first, 5), 6)
        self.assertEqual(first.AtlasIndex, 5)
        self.assertIsNone(batch.rebuildIndexInOrder(first, 2 ** 31))
        batch.removeSpriteFromAtlas(second)
        self.assertEqual(second.AtlasIndex, NOT_BATCHED)
        self.assertEqual(list(batch.Descendants), [first])
        # A sprite whose quad the script keeps: atlas index z, no quad.
        third = SGSprite(fileName=WHITE)
        batch._addSpriteWithoutQuad(third, 0)
        self.assertEqual(list(batch.Descendants), [third, first])
        self.assertIs(third.Parent, batch)
        for name in ('appendChild', 'removeSpriteFromAtlas', 'highestAtlasIndexInChild'):
            self.assertIsNone(getattr(batch, name)(SGNode()), name)   # not a sprite: nothing

    def test_quads_from_sprites_at_an_index(self):
        batch = SGSpriteBatchNode(fileImage=WHITE, capacity=2)
        sprite = sprite_at(30, 40)
        batch._insertQuadFromSprite(sprite, 0)
        self.assertEqual(sprite.AtlasIndex, 0)

        sprite.Position = SGPoint(60, 40)
        batch._updateQuadFromSprite(sprite, 5)   # the atlas grows to hold index 5
        self.assertEqual(sprite.AtlasIndex, 5)
        self.assertFalse(sprite.Dirty)
        self.assertIsNone(batch._insertQuadFromSprite(sprite, 2 ** 31))

    def test_one_draw_call_for_the_whole_batch(self):
        for n in (1, 40):
            batch = self.show(SGSpriteBatchNode(fileImage=WHITE))
            for i in range(n):
                batch.addChild(sprite_at(10 + 5 * i, 300))
            step()
            self.assertEqual(self.draws(), 1, n)
            batch.removeFromParentAndCleanup(True)

    def test_the_atlas_property_and_objects_the_engine_made(self):
        batch = SGSpriteBatchNode(fileImage=WHITE)
        made_by_engine = batch.TextureAtlas
        self.assertIsInstance(made_by_engine, SGTextureAtlas)
        for name in ('_TotalQuads', '_Capacity', '_Texture', '_Quads', '_bDirty'):
            self.assertIsNone(getattr(made_by_engine, name), name)
        self.assertIsNone(made_by_engine.removeAllQuads())
        own = SGTextureAtlas(10, texture=sharedTextureCache.addImage(WHITE))
        batch.TextureAtlas = own
        batch.addChild(SGSprite(fileName=WHITE))
        self.assertEqual(own._TotalQuads, 1)
        batch.TextureAtlas = 5   # not an atlas: ignored
        self.assertIs(batch.TextureAtlas, own)
        # A batch the engine made (the internal batch of a batched parent) reads None.
        inner = HVBNSprParent().getHVSpriteBN()
        self.assertIsNone(inner.Descendants)
        self.assertIsNone(inner.TextureAtlas)


class TextureAtlasTest(StageTest):
    def setUp(self):
        StageTest.setUp(self)
        self.atlas = SGTextureAtlas(4, texture=sharedTextureCache.addImage(WHITE))

    def test_constructor_and_state(self):
        self.assertEqual((self.atlas._TotalQuads, self.atlas._Capacity), (0, 4))
        self.assertEqual(size_of(self.atlas._Texture), (8, 8))
        from_file = SGTextureAtlas(7, file=BIG)
        self.assertEqual((from_file._Capacity, size_of(from_file._Texture)), (7, (16, 4)))
        bare = SGTextureAtlas(3)
        self.assertEqual(bare._Capacity, 0)
        self.assertFalse(bare.initWithTexture(SGNode(), 3))
        self.assertTrue(bare.initWithTexture(sharedTextureCache.addImage(WHITE), 3))
        self.assertEqual(bare._Capacity, 3)

    def test_inserting_updating_and_removing_quads(self):
        a = self.atlas
        a.insertQuad(quad(10, 0), 0)
        a.insertQuad(quad(20, 0), 1)
        a.insertQuad(quad(5, 0), 0)
        self.assertEqual(a._TotalQuads, 3)
        self.assertEqual(a._Quads.bl.vertices.x, 5)
        a.updateQuad(quad(7, 0), 0)
        self.assertEqual(a._Quads.bl.vertices.x, 7)
        view = a._Quads
        view.bl.vertices.x = 99   # the view writes into the atlas
        self.assertEqual(a._Quads.bl.vertices.x, 99)
        kept = SGTextureAtlas(2, texture=sharedTextureCache.addImage(WHITE))
        kept.insertQuad(quad(42, 0), 0)
        kept_view = kept._Quads
        del kept
        step()                   # the atlas lives on while its quads are viewed
        self.assertEqual(kept_view.bl.vertices.x, 42)
        alive = stage2d_test.engine_objects()
        del kept_view
        step()
        self.assertEqual(stage2d_test.engine_objects(), alive - 1)   # then it goes with the view
        a.removeQuadAtIndex(0)
        self.assertEqual((a._TotalQuads, a._Quads.bl.vertices.x), (2, 10))
        a.insertQuads([quad(1, 0), 5, quad(2, 0)], 0)   # one item is not a quad: nothing
        a.insertQuads([], 0)
        a.insertQuads(7, 0)
        self.assertEqual(a._TotalQuads, 2)
        a.insertQuads((quad(1, 0), quad(2, 0)), 0)      # grows past the capacity of 4
        self.assertEqual((a._TotalQuads, a._Capacity, a._Quads.bl.vertices.x), (4, 4, 1))
        a.insertQuad(quad(3, 0), 4)
        self.assertEqual((a._TotalQuads, a._Capacity), (5, 8))
        a.removeQuadsAtIndex(0, 2)
        self.assertEqual((a._TotalQuads, a._Quads.bl.vertices.x), (3, 10))
        a.insertQuadFromIndex(2, 0)
        self.assertEqual(a._Quads.bl.vertices.x, 3)
        a.fillWithEmptyQuadsFromIndex(0, 1)
        self.assertEqual(a._Quads.bl.vertices.x, 0)
        a.removeAllQuads()
        self.assertEqual(a._TotalQuads, 0)
        a.increaseTotalQuadsWith(2)
        self.assertEqual(a._TotalQuads, 2)
        self.assertTrue(a.resizeCapacity(2))
        self.assertFalse(a.resizeCapacity(0))
        self.assertEqual(a._Capacity, 2)

    def test_moving_quads_with_and_without_an_amount(self):
        for args in ((3, 0), (3, 0, -1)):
            a = SGTextureAtlas(8, texture=sharedTextureCache.addImage(WHITE))
            for i in range(5):
                a.insertQuad(quad(i, 0), i)
            a.moveQuadsFromIndex(*args)          # quads 3 and 4 to the front
            self.assertEqual(a._Quads.bl.vertices.x, 3, args)
        a = SGTextureAtlas(8, texture=sharedTextureCache.addImage(WHITE))
        for i in range(5):
            a.insertQuad(quad(i, 0), i)
        a.moveQuadsFromIndex(index=4, newindex=0, amount=1)
        self.assertEqual(a._Quads.bl.vertices.x, 4)
        a.removeQuadAtIndex(0)
        self.assertEqual(a._Quads.bl.vertices.x, 0)   # the others moved up by one

    def test_buffers_indices_and_dirty_flag(self):
        a = self.atlas
        a.insertQuad(quad(0, 0), 0)
        self.assertTrue(a._bDirty)
        a._bDirty = 1          # only True sets the flag
        self.assertFalse(a._bDirty)
        a._bDirty = True
        self.assertTrue(a._bDirty)
        a.drawQuads()          # uploads the quads: buffers made, the flag cleared
        self.assertNotEqual(a._pBuffersVBO_1, 0)
        self.assertNotEqual(a._pBuffersVBO_2, 0)
        self.assertFalse(a._bDirty)
        a.listenBackToForeground(SGObject())   # the context came back: new buffers at the next draw
        self.assertEqual((a._pBuffersVBO_1, a._pBuffersVBO_2), (0, 0))
        a.drawNumberOfQuads(1)
        a.drawNumberOfQuads(1, start=-1)
        self.assertNotEqual(a._pBuffersVBO_1, 0)
        indices = a._pIndices
        self.assertEqual(type(indices).__name__, 'CPointer')
        self.assertNotEqual(indices.ptr, 0)
        self.assertEqual(indices.size, 0)
        a._pIndices = indices   # its own buffer: accepted
        other = SGTextureAtlas(4, texture=sharedTextureCache.addImage(WHITE))._pIndices
        a._pIndices = other     # any other address is refused
        self.assertEqual(a._pIndices.ptr, indices.ptr)
        self.assertIn("SGTextureAtlas._pIndices: only the atlas's own index buffer can be set; refused", log_texts())


class AtlasNodeTest(StageTest):
    def test_constructor_and_initialisers(self):
        node = SGAtlasNode(BIG, 4, 4, 3)
        self.assertEqual(size_of(node.Texture), (16, 4))
        self.assertTrue(node.initWithTileFile(WHITE, 4, 4, 2))
        self.assertEqual(size_of(node.Texture), (8, 8))
        self.assertFalse(node.initWithTexture(SGNode(), 4, 4, 2))
        self.assertTrue(node.initWithTexture(sharedTextureCache.addImage(BIG), 8, 4, 2))
        self.assertIsNone(node.updateAtlasValues())
        self.assertFalse(node.initWithTileFile(fx.path('batch/missing.png'), 4, 4, 2))

    def test_a_script_subclass_is_drawn_only_once_it_has_quads(self):
        class Tiles(SGAtlasNode):
            def updateAtlasValues(self):
                self.updated = True
        tiles = self.show(Tiles(WHITE, 4, 4, 4))
        tiles.updateAtlasValues()
        self.assertTrue(tiles.updated)
        step()
        self.assertEqual(self.draws(), 0)   # the engine's default fills no quad


class GameBatchTest(StageTest):
    def parent(self, **kw):
        kw.setdefault('batchnode', WHITE)
        parent = HVBNSprParent(**kw)
        return self.show(parent)

    def test_constructors(self):
        empty = HVSpriteBN()
        self.assertIsNone(empty.Texture)
        self.assertEqual(empty.Descendants, ())
        self.assertEqual(size_of(HVSpriteBN(texture=sharedTextureCache.addImage(BIG)).Texture), (16, 4))
        self.assertIsNone(HVSpriteBN(texture=5).Texture)
        self.assertEqual(size_of(HVBNSprParent(fileName=RED, batchnode=BIG).getHVSpriteBN().Texture), (16, 4))
        self.assertIsNone(HVBNSprParent(fileName=RED).getHVSpriteBN().Texture)   # the empty default batch
        # A wrong argument type ends the constructor before the batch step.
        self.assertIsNone(HVBNSprParent(fileName=RED, rect=5, batchnode=BIG).getHVSpriteBN().Texture)
        HVBNSpr(fileName=5)
        self.assertIn('Failed to create HVBNSpr', log_texts())
        HVBNSprParent(batchnode=7)
        self.assertIn('Failed to create HVBNSprParent', log_texts())
        name = 'frame-' + 'x' * 120
        with self.assertRaises(ValueError) as raised:
            HVBNSpr(spriteFrameName=name)
        self.assertEqual(str(raised.exception), 'initWithSpriteFrameName: %s not found' % name)

    def test_quads_keep_the_order_of_addition_whatever_the_z_orders(self):
        parent = self.parent()
        red, green, blue = [sprite_at(200, 200, kind=HVBNSpr, color=c)
                            for c in ((255, 0, 0), (0, 255, 0), (0, 0, 255))]
        for s, z in ((red, 5), (green, 1), (blue, 3)):
            parent.addChild(s, z)
        step()
        self.assertEqual([s.AtlasIndex for s in (red, green, blue)], [0, 1, 2])
        self.assertEqual(pixel(200, 200), (0, 0, 255))   # the last added lies on top
        red.ZOrder, blue.ZOrder = -3, 20
        step()
        self.assertEqual([s.AtlasIndex for s in (red, green, blue)], [0, 1, 2])
        self.assertEqual(pixel(200, 200), (0, 0, 255))
        self.assertEqual(list(parent.Children), [red, green, blue])   # the scene graph is sorted

    def test_every_quad_takes_the_batch_texture_and_one_draw_call(self):
        parent = self.parent()
        for i in range(30):
            parent.addChild(sprite_at(300 + i, 100, path=BIG, kind=HVBNSpr))   # another texture: not compared
        parent.addChild(sprite_at(400, 100, path=RED))                        # engine sprites are batched too
        step()
        self.assertEqual(self.draws(), 1)
        self.assertEqual(pixel(400, 100), (255, 255, 255))   # drawn with the batch's white texture

    def test_the_tag_is_the_z_of_every_vertex(self):
        parent = self.parent()
        tagged, untagged = sprite_at(50, 50, kind=HVBNSpr), sprite_at(70, 50, kind=HVBNSpr)
        parent.addChild(tagged, 0, 7)
        parent.addChild(untagged)
        step()
        for sprite, z in ((tagged, 7.0), (untagged, -1.0)):
            q = sprite.Quad
            self.assertEqual([c.vertices.z for c in (q.tl, q.bl, q.tr, q.br)], [z] * 4)

    def test_a_hidden_sprite_keeps_its_slot_with_an_empty_quad(self):
        parent = self.parent()
        first, hidden = sprite_at(50, 80, kind=HVBNSpr), sprite_at(80, 80, kind=HVBNSpr)
        parent.addChild(first)
        parent.addChild(hidden)
        hidden.Visible = False
        step()
        self.assertEqual(hidden.AtlasIndex, 1)
        q = hidden.Quad
        self.assertEqual([(c.vertices.x, c.vertices.y) for c in (q.tl, q.bl, q.tr, q.br)], [(0, 0)] * 4)
        self.assertEqual(pixel(80, 80), (0, 0, 0))
        hidden.Visible = True
        step()
        self.assertEqual(hidden.Quad.bl.vertices.x, 76)
        self.assertEqual(pixel(80, 80), (255, 255, 255))

    def test_removing_a_sprite_takes_exactly_its_quad(self):
        parent = self.parent()
        sprites = [sprite_at(20 + 20 * i, 120, kind=HVBNSpr) for i in range(4)]
        for s in sprites:
            parent.addChild(s)
        step()
        for s in sprites:
            s.retain()
        parent.removeChild(sprites[1], True)
        self.assertEqual([s.AtlasIndex for s in (sprites[0], sprites[2], sprites[3])], [0, 1, 2])
        self.assertEqual(sprites[1].AtlasIndex, NOT_BATCHED)
        self.assertIsNone(sprites[1].Parent)
        step()
        self.assertEqual(pixel(40, 120), (0, 0, 0))
        self.assertEqual(pixel(60, 120), (255, 255, 255))
        parent.removeAllChildren()
        self.assertEqual([s.AtlasIndex for s in sprites], [NOT_BATCHED] * 4)
        for s in sprites:
            s.release()
        step()
        self.assertEqual(self.draws(), 0)   # the batch has no quads left, the parent no image

    def test_non_sprite_children_are_drawn_the_ordinary_way(self):
        parent = self.parent()
        square = SGLayerColor(sgColor4B(0, 255, 0, 255), 10, 10)
        square.Position = SGPoint(500, 300)
        parent.addChild(square)
        sprite = sprite_at(600, 300, kind=HVBNSpr)
        parent.addChild(sprite)
        badge = SGLayerColor(sgColor4B(255, 0, 255, 255), 4, 4)   # the sprite's own child, in its space
        sprite.addChild(badge, 1)
        step()
        self.assertEqual(pixel(505, 305), (0, 255, 0))
        self.assertEqual(pixel(597, 297), (255, 0, 255))   # at the sprite's bottom-left corner
        self.assertEqual(pixel(602, 302), (255, 255, 255))
        self.assertEqual(self.draws(), 3)     # the batch, and each layer

    def test_add_child_keeps_the_z_order_and_tag_it_is_not_given(self):
        parent = self.parent()
        sprite = HVBNSpr(fileName=WHITE)
        sprite.ZOrder, sprite.Tag = 2, 4
        parent.addChild(sprite)
        self.assertEqual((sprite.ZOrder, sprite.Tag), (2, 4))
        other = HVBNSpr(fileName=WHITE)
        parent.addChild(other, zOrder=6, tag=9)
        self.assertEqual((other.ZOrder, other.Tag), (6, 9))
        self.assertIsNone(parent.addChild(5))
        parent.removeChild(other)
        self.assertIsNone(other.Parent)

    def test_the_empty_default_batch_gives_quads_without_a_texture(self):
        parent = self.show(HVBNSprParent())
        sprite = sprite_at(700, 500, kind=HVBNSpr)
        parent.addChild(sprite)
        step()
        self.assertEqual(sprite.AtlasIndex, 0)
        self.assertIsNone(parent.getHVSpriteBN().Texture)


if __name__ == '__main__':
    unittest.main()
