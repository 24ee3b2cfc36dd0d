"""Textures and images for scripts: empty script-made objects, pixel formats,
text rendered into textures and images, decoding, saving to PNG and JPEG in
the writable folder, and bad image files that fail with a log line."""
import unittest

import stage2d
import stage2d_test
import support_sprites as fx
from stage2d import SGImage, SGRect, SGSize, SGSprite, SGTexture2D, sharedTextureCache

# A 4 x 2 RGBA image: red left half, half-transparent green right half.
QUAD = fx.write('textures/quad.png', fx.png_bytes(4, 2, lambda x, y: (255, 0, 0, 255) if x < 2 else (0, 255, 0, 128)))


def setUpModule():
    stage2d_test.step()  # the first frame puts the running scene on the stage


def size_of(s):
    return (s.width, s.height)


def log_texts():
    return [t for (_, t) in stage2d_test.log_lines()]


def decoded(path, imgtype=1):
    image = SGImage()
    return image if image.initWithImageFile(path, imgtype) else None


class TextureTest(unittest.TestCase):
    def test_script_made_texture_is_empty_and_usable(self):
        texture = SGTexture2D('ignored', 1)
        self.assertIs(texture.hasMipmaps, False)
        self.assertEqual(size_of(texture.getContentSizeInPixels()), (0, 0))
        self.assertEqual(texture.stringForFormat(), 'RGBA8888')
        self.assertEqual(texture.bitsPerPixelForFormat(), 32)
        self.assertEqual(texture.bitsPerPixelForFormat(-5), 32)
        self.assertEqual(texture.bitsPerPixelForFormat(2), 16)
        self.assertEqual(texture.bitsPerPixelForFormat(format=3), 8)
        bits = [texture.bitsPerPixelForFormat(f) for f in range(10)]
        self.assertEqual(bits, [32, 24, 16, 8, 8, 16, 16, 16, 4, 2])

    def test_default_alpha_format(self):
        self.assertEqual(SGTexture2D.defaultAlphaPixelFormat(), 0)
        SGTexture2D.setDefaultAlphaPixelFormat(-1)
        self.assertEqual(SGTexture2D.defaultAlphaPixelFormat(), 0)
        SGTexture2D.setDefaultAlphaPixelFormat(stage2d.kSGTexture2DPixelFormat_RGBA4444)
        try:
            texture = SGTexture2D()
            texture.initWithImage(decoded(QUAD))
            self.assertEqual(texture.stringForFormat(), 'RGBA4444')
        finally:
            SGTexture2D.setDefaultAlphaPixelFormat(0)

    def test_text_into_a_texture(self):
        texture = SGTexture2D()
        self.assertIsNone(texture.initWithString('Hi', 'no-such-font', 12))  # no dimensions
        self.assertIsNone(texture.initWithString('Hi', 'no-such-font', 12, (64, 32)))  # not an SGSize
        self.assertIs(texture.initWithString('', 'no-such-font', 12, SGSize(64, 32)), False)
        self.assertIs(texture.initWithString('Hi', 'no-such-font', 12, SGSize(64, 32), 1, 1), True)
        self.assertEqual(size_of(texture.getContentSizeInPixels()), (64, 32))
        self.assertIs(texture.hasPremultipliedAlpha, True)

    def test_sampling_and_mipmaps(self):
        texture = SGTexture2D()
        texture.initWithImage(decoded(QUAD))
        texture.setTexParameters(stage2d.sgTexParams(0x2600, 0x2600, 0x812F, 0x812F))
        texture.setAntiAliasTexParameters()
        texture.generateMipmap()
        self.assertIs(texture.hasMipmaps, True)
        texture.setAliasTexParameters()
        self.assertIsNone(texture.setTexParameters('linear'))

    def test_raw_data_must_cover_the_pixels(self):
        image = decoded(QUAD)
        texture = SGTexture2D()
        data = image._Data  # its size counts pixels: 8, not the 32 bytes RGBA8888 needs
        self.assertEqual(data.size, 8)
        self.assertIs(texture.initWithData(data, 0, 4, 2, SGSize(4, 2)), False)
        self.assertIs(texture.initWithData(data, stage2d.kSGTexture2DPixelFormat_A8, 4, 2, SGSize(4, 2)), True)
        self.assertIsNone(texture.initWithData('pixels', 0, 4, 2, SGSize(4, 2)))
        self.assertIsNone(texture.releaseData(data))  # the image still owns its pixels
        self.assertEqual(image._Width, 4)

    def test_a_sprite_keeps_a_script_texture_after_its_object_dies(self):
        texture = SGTexture2D()
        texture.initWithImage(decoded(QUAD))
        sprite = SGSprite(texture=texture)
        stage2d_test.stage().addChild(sprite)
        del texture
        stage2d_test.step(2)
        self.assertEqual(size_of(sprite.Texture.getContentSizeInPixels()), (4, 2))
        sprite.removeFromParent()

    def test_pvr_file(self):
        texture = SGTexture2D()
        self.assertIsNone(texture.initWithPVRFile(''))
        good = fx.write('textures/good.pvr', fx.pvr_bytes(4, 2, (0, 0, 255, 255)))
        self.assertIs(texture.initWithPVRFile(good), True)
        self.assertEqual((size_of(texture.getContentSizeInPixels()), texture.stringForFormat()), ((4, 2), 'RGBA8888'))
        cached = sharedTextureCache.addPVRImage(good)
        self.assertEqual(size_of(cached.getContentSizeInPixels()), (4, 2))
        self.assertIsNone(sharedTextureCache.addPVRImage(fx.write('textures/cut.pvr', fx.pvr_bytes(4, 2, (0, 0, 0, 0))[:60])))
        stage2d_test.clear_log()
        lying = fx.write('textures/lying.pvr', 'PVR\x03' + '\xff' * 60)
        self.assertIs(texture.initWithPVRFile(lying), False)
        self.assertTrue(log_texts())


class ImageTest(unittest.TestCase):
    def test_decoded_image(self):
        image = decoded(QUAD)
        self.assertEqual((image._Width, image._Height, image._BitsPerComponent), (4, 2, 8))
        self.assertIs(image._hasAlpha, True)
        self.assertIs(image._isPremultipliedAlpha, True)
        self.assertEqual(image._Data.size, 8)
        self.assertNotEqual(image._Data.ptr, 0)
        self.assertIs(SGImage().initWithImageFile(''), False)
        self.assertIs(SGImage().initWithImageFileThreadSafe(QUAD), True)

    def test_image_from_text_and_data(self):
        image = SGImage()
        self.assertIs(image.initWithString(''), False)
        self.assertIs(image.initWithString('Hello', 0, 0, stage2d.sgimage_kAlignLeft, 'unknown font', 14), True)
        self.assertTrue(image._Width > 0 and image._Height > 0)
        self.assertIs(image.initWithImageData(None), False)
        self.assertIs(image.initWithImageData('bytes'), False)
        empty = stage2d.SGObject()
        self.assertIs(image.initWithImageData(empty), False)

    def test_save_png_and_jpeg_in_the_writable_folder(self):
        image = decoded(QUAD)
        self.assertIs(image.saveToFile('textures/kept.png'), True)
        self.assertIs(image.saveToFile('textures/dropped.png', 0), True)  # only False keeps alpha
        self.assertIs(image.saveToFile('textures/photo.jpg', False), True)
        self.assertIs(image.saveToFile(''), False)
        self.assertIs(image.saveToFile('textures/picture.gif'), False)
        self.assertIs(decoded(fx.path('textures/kept.png'))._hasAlpha, True)
        self.assertIs(decoded(fx.path('textures/dropped.png'))._hasAlpha, False)
        photo = decoded(fx.path('textures/photo.jpg'), stage2d.sgimage_kFmtJpg)
        self.assertEqual((photo._Width, photo._Height, photo._hasAlpha), (4, 2, False))

    def test_bad_files_fail_with_a_log_line(self):
        good = open(QUAD, 'rb').read()
        self.assertIs(decoded(QUAD).saveToFile('textures/source.jpg'), True)
        jpeg = open(fx.path('textures/source.jpg'), 'rb').read()
        cases = [
            ('truncated.png', good[:40]),
            ('lying.png', good[:8] + 'not a png at all' * 4),
            ('truncated.jpg', jpeg[:30]),
            ('empty.png', ''),
            ('missing.png', None),
        ]
        for name, data in cases:
            path = fx.write('textures/bad/' + name, data) if data is not None else fx.path('textures/bad/' + name)
            stage2d_test.clear_log()
            self.assertIsNone(decoded(path), name)
            self.assertTrue(log_texts(), name)
            self.assertIsNone(sharedTextureCache.addImage(path), name)


if __name__ == '__main__':
    unittest.main()
