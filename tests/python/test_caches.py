"""The shared services for scripts: the texture cache (with asynchronous loads
delivered on a later frame on the engine's thread), the sprite-frame and
animation caches, and the file utilities (search paths, zip members, the
writable folder)."""
import thread
import unittest

import stage2d
import stage2d_test
import support_sprites as fx
from stage2d import (SGAnimation, SGImage, SGObject, SGRect, SGSprite, SGSpriteFrame, SGTexture2D,
                     sharedAnimationCache, sharedFileUtils, sharedSpriteFrameCache, sharedTextureCache)

GREEN = fx.solid_png('caches/green.png', 6, 6, (0, 255, 0, 255))
SHEET = fx.write('caches/sheet.plist', fx.sheet_plist([('g1.png', (0, 0, 3, 3)), ('g2.png', (3, 0, 3, 3))],
                                                      'green.png'))
ANIMATIONS = fx.write('caches/anims.plist', fx.animation_plist([('blink', 0.5, ['g1.png', 'g2.png'])],
                                                               [SHEET]))


def log_texts():
    return [t for (_, t) in stage2d_test.log_lines()]


class TextureCacheTest(unittest.TestCase):
    def tearDown(self):
        sharedTextureCache.removeAllTextures()

    def test_add_find_and_remove(self):
        first, second = sharedTextureCache.addImage(GREEN), sharedTextureCache.addImage(GREEN)
        self.assertIsInstance(first, SGTexture2D)
        self.assertIsNot(first, second)
        self.assertTrue(first.isEqual(second))
        self.assertTrue(sharedTextureCache.textureForKey(GREEN).isEqual(first))
        sharedTextureCache.removeTexture('green.png')  # not a texture: nothing
        self.assertIsNotNone(sharedTextureCache.textureForKey(GREEN))
        sharedTextureCache.removeTexture(first)
        self.assertIsNone(sharedTextureCache.textureForKey(GREEN))
        stage2d_test.clear_log()
        self.assertIsNone(sharedTextureCache.addImage(fx.path('caches/none.png')))
        self.assertTrue(log_texts())
        self.assertIsNone(sharedTextureCache.addPVRImage(fx.path('caches/none.pvr')))

    def test_images_under_keys(self):
        image = SGImage()
        image.initWithImageFile(GREEN)
        texture = sharedTextureCache.addUIImage(image, 'made')
        self.assertTrue(sharedTextureCache.textureForKey('made').isEqual(texture))
        self.assertIsNone(sharedTextureCache.addUIImage('image', 'other'))
        self.assertIsNone(sharedTextureCache.addUIImage(image, ''))
        self.assertIn('made', sharedTextureCache.dumpCachedTextureInfo())
        sharedTextureCache.removeTextureForKey('made')
        self.assertIsNone(sharedTextureCache.textureForKey('made'))
        sharedTextureCache.reloadAllTextures()
        sharedTextureCache.removeUnusedTextures()

    def test_async_load_calls_back_on_a_later_frame_on_this_thread(self):
        calls = []
        here = thread.get_ident()
        self.assertIsNone(sharedTextureCache.addImageAsync(GREEN, 5))  # not callable: nothing
        sharedTextureCache.addImageAsync(GREEN, lambda t: calls.append((type(t), thread.get_ident())))
        sharedTextureCache.addImageAsync(fx.path('caches/missing.png'), lambda t: calls.append('missing'))
        self.assertEqual(calls, [])
        for _ in range(200):  # the loader thread decodes meanwhile
            stage2d_test.step()
            if calls:
                break
        self.assertEqual(calls, [(SGObject, here)])
        stage2d_test.step(3)
        self.assertEqual(len(calls), 1)  # one-shot; the failed load calls nothing
        self.assertIsNotNone(sharedTextureCache.textureForKey(GREEN))

    def test_purge_makes_a_new_cache(self):
        sharedTextureCache.addImage(GREEN)
        sharedTextureCache.purgeSharedTextureCache()
        self.assertIsNone(sharedTextureCache.textureForKey(GREEN))
        self.assertIsNotNone(stage2d.sharedTextureCache().addImage(GREEN))  # an instance works too


class SpriteFrameCacheTest(unittest.TestCase):
    def tearDown(self):
        sharedSpriteFrameCache.removeSpriteFrames()

    def test_sheet_texture_choices(self):
        red = fx.solid_png('caches/red.png', 6, 6, (255, 0, 0, 255))
        sharedSpriteFrameCache.addSpriteFramesWithFile(SHEET, red)
        sprite = SGSprite(spriteFrameName='g1.png')
        self.assertTrue(sprite.Texture.isEqual(sharedTextureCache.addImage(red)))
        sharedSpriteFrameCache.removeSpriteFrames()
        texture = sharedTextureCache.addImage(GREEN)
        sharedSpriteFrameCache.addSpriteFramesWithFile(SHEET, texture=texture)
        self.assertTrue(SGSprite(spriteFrameName='g2.png').Texture.isEqual(texture))
        sharedSpriteFrameCache.removeSpriteFramesFromTexture(texture)
        self.assertIsNone(sharedSpriteFrameCache.spriteFrameByName('g2.png'))
        self.assertIs(sharedSpriteFrameCache.addSpriteFramesWithFile(SHEET, 5), False)  # not parsed

    def test_add_and_remove_frames_by_name(self):
        frame = SGSpriteFrame(GREEN, rect=SGRect(0, 0, 2, 2))
        sharedSpriteFrameCache.addSpriteFrame(frame, 'mine')
        sharedSpriteFrameCache.addSpriteFrame('frame', 'other')
        self.assertIs(sharedSpriteFrameCache.spriteFrameByName('mine'), frame)  # script-made: itself
        self.assertIsNone(sharedSpriteFrameCache.spriteFrameByName('other'))
        sharedSpriteFrameCache.removeSpriteFrameByName('mine')
        self.assertIsNone(sharedSpriteFrameCache.spriteFrameByName('mine'))
        sharedSpriteFrameCache.addSpriteFramesWithFile(SHEET)
        stage2d_test.step()  # the frames made while loading leave the frame's pool
        sharedSpriteFrameCache.removeUnusedSpriteFrames()
        self.assertIsNone(sharedSpriteFrameCache.spriteFrameByName('g1.png'))

    def test_bad_sheets_fail_with_a_log_line(self):
        cases = [
            ('not_a_plist.plist', 'this is not a property list'),
            ('array.plist', '<?xml version="1.0"?><plist version="1.0"><array/></plist>'),
            ('no_texture.plist', fx.sheet_plist([('n1.png', (0, 0, 1, 1))], 'absent.png')),
        ]
        for name, text in cases:
            stage2d_test.clear_log()
            sharedSpriteFrameCache.addSpriteFramesWithFile(fx.write('caches/' + name, text))
            self.assertTrue(log_texts(), name)
        self.assertIsNone(sharedSpriteFrameCache.spriteFrameByName('n1.png'))
        sharedSpriteFrameCache.addSpriteFramesWithFile(fx.path('caches/absent.plist'))
        sharedSpriteFrameCache.purgeSharedSpriteFrameCache()


class AnimationCacheTest(unittest.TestCase):
    def test_add_find_and_load(self):
        with self.assertRaises(ValueError) as caught:
            sharedAnimationCache.animationByName('walk')
        self.assertEqual(str(caught.exception), 'Could not find animation with specified name walk')
        with self.assertRaises(ValueError) as caught:
            sharedAnimationCache.animationByName('n' * 200)
        self.assertEqual(len(str(caught.exception)), 99)
        animation = SGAnimation()
        animation.DelayPerUnit = 0.25
        sharedAnimationCache.addAnimation(animation, 'walk')
        sharedAnimationCache.addAnimation('animation', 'run')
        stage2d_test.step()  # the cache keeps it alive
        found = sharedAnimationCache.animationByName('walk')
        self.assertIsInstance(found, SGAnimation)
        self.assertEqual(found.DelayPerUnit, 0.25)
        sharedAnimationCache.removeAnimationByName('walk')
        with self.assertRaises(ValueError):
            sharedAnimationCache.animationByName('walk')
        sharedAnimationCache.addAnimationsWithFile(ANIMATIONS)
        blink = sharedAnimationCache.animationByName('blink')
        self.assertEqual((len(blink.Frames), blink.Duration), (2, 1.0))
        sharedAnimationCache.purgeSharedAnimationCache()
        with self.assertRaises(ValueError):
            sharedAnimationCache.animationByName('blink')
        sharedSpriteFrameCache.removeSpriteFrames()


class FileUtilsTest(unittest.TestCase):
    def tearDown(self):
        sharedFileUtils.setSearchPaths([])
        sharedFileUtils.setSearchResolutionsOrder([])

    def test_reads(self):
        binary = '\x00\x01\x00\xff' * 64
        path = fx.write('files/blob.bin', binary)
        self.assertEqual(sharedFileUtils.getFileData(path, 'rb'), binary)
        stage2d_test.clear_log()
        self.assertIsNone(sharedFileUtils.getFileData(fx.path('files/missing.bin'), 'rb'))
        self.assertTrue(log_texts())  # a missing file is reported while the notice is on
        archive = fx.write('files/pack.zip', fx.zip_bytes([('a/b.txt', 'zipped\x00bytes'), ('c.txt', '')]))
        self.assertEqual(sharedFileUtils.getFileDataFromZip(archive, 'a/b.txt'), 'zipped\x00bytes')
        self.assertIsNone(sharedFileUtils.getFileDataFromZip(archive, 'missing.txt'))
        self.assertIsNone(sharedFileUtils.getFileDataFromZip(path, 'a/b.txt'))  # not a zip
        self.assertIs(sharedFileUtils.isFileExist(path), True)
        self.assertIs(sharedFileUtils.isFileExist(fx.path('files/missing.bin')), False)

    def test_member_of_an_archive_among_the_assets(self):
        archive = sharedFileUtils.fullPathForFilename('bin/game.ppk')  # resolved under the assets root
        self.assertIs(sharedFileUtils.isAbsolutePath(archive), True)
        self.assertEqual(sharedFileUtils.getFileData('bin/game.ppk', 'rb')[:4], 'PK\x03\x04')
        self.assertIn('def __GameMain__', sharedFileUtils.getFileDataFromZip('bin/game.ppk', 'game.py'))

    def test_writable_folder(self):
        writable = sharedFileUtils.getWritablePath()
        self.assertTrue(writable.endswith('/'))
        self.assertIs(sharedFileUtils.isAbsolutePath(writable), True)
        self.assertIs(sharedFileUtils.isAbsolutePath('bin/game.ppk'), False)

    def test_search_paths_and_resolution_order(self):
        self.assertEqual(sharedFileUtils.getSearchPaths(), ())
        fx.write('search/hd/logo.txt', 'hd logo')
        fx.write('search/logo.txt', 'plain logo')
        sharedFileUtils.setSearchPaths([fx.path('search')])
        self.assertEqual(sharedFileUtils.getFileData('logo.txt', 'rb'), 'plain logo')
        sharedFileUtils.addSearchResolutionsOrder('hd')
        self.assertEqual(sharedFileUtils.getSearchResolutionsOrder(), ('hd',))
        sharedFileUtils.purgeCachedEntries()
        self.assertEqual(sharedFileUtils.fullPathForFilename('logo.txt'), fx.path('search/hd/logo.txt'))
        sharedFileUtils.addSearchPath('extra')
        self.assertEqual(sharedFileUtils.getSearchPaths(), (fx.path('search'), 'extra'))
        sharedFileUtils.setSearchPaths(['ok', 5])  # an item that is no str: nothing changes
        sharedFileUtils.setSearchPaths('abc')
        self.assertEqual(len(sharedFileUtils.getSearchPaths()), 2)
        self.assertEqual(sharedFileUtils.fullPathFromRelativeFile('b.png', 'ui/a.plist'), 'ui/b.png')

    def test_popup_notify_is_true_only_for_true(self):
        sharedFileUtils.setPopupNotify(1)
        self.assertIs(sharedFileUtils.isPopupNotify(), False)
        stage2d_test.clear_log()
        sharedFileUtils.getFileData(fx.path('files/missing.bin'), 'rb')
        self.assertEqual(log_texts(), [])
        sharedFileUtils.setPopupNotify(True)
        self.assertIs(sharedFileUtils.isPopupNotify(), True)


if __name__ == '__main__':
    unittest.main()
