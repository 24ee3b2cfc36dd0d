"""The modules, the class tree, docstrings and integer constants."""
import sys
import unittest

import stage2d
import stage2d.extension
import stage2d.halvor
import StageSound
import halvor
import halvor.sdk
import halvor.sdk.QZMobileSDK

MODULES = [stage2d, StageSound, stage2d.extension, stage2d.halvor]

DOC_EXCEPTIONS = {
    'SGNode': 'Python Node Object',
    'SGSpriteBatchNode': 'Python SGSprite Object',
    'UIHelper': 'Python sharedOpenGLView Object',
    'UITextField': 'Python TextField Object',
    'HttpClient': 'Python SGHttpClient',
    'HttpRequest': 'Python SGHttpRequest',
    'HttpResponse': 'Python SGHttpResponse',
}


def classes(module):
    return [v for v in vars(module).values() if isinstance(v, type)]


class ModuleTest(unittest.TestCase):
    def test_module_docstrings_and_parents(self):
        docs = {
            'halvor': 'A python wrapper for halvor',
            'halvor.sdk': 'A python wrapper for halvor sdks',
            'halvor.sdk.QZMobileSDK': 'A python wrapper for QZMobileSDK',
            'stage2d': 'A python wrapper for stage2d-x',
            'StageSound': 'A python wrapper for stage2d-x StageSound',
            'stage2d.extension': 'A python wrapper for stage2d-x extension',
            'stage2d.halvor': 'A python wrapper for stage2d-x halvor',
        }
        for name, doc in docs.items():
            self.assertEqual(sys.modules[name].__doc__, doc, name)
        self.assertIs(stage2d.extension, sys.modules['stage2d.extension'])
        self.assertIs(stage2d.halvor, sys.modules['stage2d.halvor'])
        self.assertIs(halvor.sdk, sys.modules['halvor.sdk'])
        self.assertIs(halvor.sdk.QZMobileSDK, sys.modules['halvor.sdk.QZMobileSDK'])
        self.assertIn('SGNetwork', vars(stage2d.extension))
        self.assertIn('Cipher', vars(stage2d.halvor))

    def test_class_and_constant_counts(self):
        def ints(m):
            return [k for k, v in vars(m).items() if type(v) is int]
        self.assertEqual(len(classes(stage2d)), 175)
        self.assertEqual(len(ints(stage2d)), 89)
        self.assertEqual(len(classes(stage2d.extension)), 21)
        self.assertEqual(len(ints(stage2d.extension)), 59)
        self.assertEqual(sorted(c.__name__ for c in classes(stage2d.halvor)),
                         ['Cipher', 'HVBNSpr', 'HVBNSprParent', 'HVSpriteBN', 'HVSqlite'])
        self.assertEqual([c.__name__ for c in classes(StageSound)], ['sharedSimpleAudioEngine'])

    def test_constants(self):
        cases = [
            (stage2d, 'kSGPrioritySystem', -2147483648), (stage2d, 'kSGPriorityNonSystemMin', -2147483647),
            (stage2d, 'STAGE2D_VERSION', 0x00020206), (stage2d, 'SG_TARGET_PLATFORM', 2),
            (stage2d, 'kSGDirectorProjectionDefault', 1), (stage2d, 'sgimage_kAlignTopLeft', 17),
            (stage2d, 'kSGTexture2DPixelFormat_PVRTC2', 9), (stage2d, 'sgroll_rd_right', 3),
            (stage2d.extension, 'BRIGHT_NONE', -1), (stage2d.extension, 'SCROLLVIEW_EVENT_BOUNCE_TOP', 5),
            (stage2d.extension, 'kEditBoxInputFlagInitialCapsAllCharacters', 4),
            (stage2d.extension, 'LoadingBarTypeRight', 1),
        ]
        for module, name, value in cases:
            self.assertEqual(getattr(module, name), value, name)

    def test_module_functions_get_the_shared_class_base(self):
        self.assertIs(stage2d.GetDeviceId.__self__, halvor.sdk.QZMobileSDK.Destroy.__self__)
        self.assertEqual(type(stage2d.GetDeviceId.__self__).__name__, 'ClassBase')


class ClassTreeTest(unittest.TestCase):
    def test_bases(self):
        s = stage2d
        true_cases = [
            (s.SGSprite, s.SGTextureProtocol), (s.SGSprite, s.SGNode), (s.SGSprite, s.SGBlendProtocol),
            (s.SGLayerColor, s.SGBlendProtocol), (s.SGLayerGradient, s.SGRGBAProtocol),
            (s.SGLayer, s.SGKeypadDelegate), (s.SGTransitionMoveInR, s.SGTransitionEaseScene),
            (s.SGMoveTo, s.SGMoveBy), (s.SGEaseBounceIn, s.SGActionEase), (s.SGCallFunc, s.SGActionInstant),
            (stage2d.extension.UIListView, stage2d.extension.UIScrollView),
            (stage2d.extension.SGNetwork, s.SGLayer), (stage2d.halvor.HVSpriteBN, s.SGSpriteBatchNode),
            (stage2d.halvor.Cipher, s.SGObject), (s.SGParticleRain, s.SGParticleSystem),
        ]
        for cls, base in true_cases:
            self.assertTrue(issubclass(cls, base), (cls, base))
        false_cases = [(s.SGPoint, s.SGObject), (s.sharedDirector, s.SGObject),
                       (stage2d.extension.SGSmartCSV, s.SGObject), (s.SGScene, s.SGLayer)]
        for cls, base in false_cases:
            self.assertFalse(issubclass(cls, base), (cls, base))
        self.assertEqual([b.__name__ for b in s.SGLayer.__bases__],
                         ['SGNode', 'SGTouchDelegate', 'SGAccelerometerDelegate', 'SGKeypadDelegate'])
        self.assertEqual(s.SGPoint.__bases__, (object,))

    def test_names_modules_and_docstrings(self):
        self.assertEqual(stage2d.SGNode.__module__, '__builtin__')
        for module in MODULES:
            for cls in classes(module):
                name = cls.__name__
                if name in DOC_EXCEPTIONS:
                    expected = DOC_EXCEPTIONS[name]
                elif issubclass(cls, stage2d.SGAction):
                    expected = 'Python %s Action-Object' % name
                else:
                    expected = 'Python %s Object' % name
                self.assertEqual(cls.__doc__, expected, name)
                self.assertEqual(cls.__module__, '__builtin__', name)

    def test_every_type_can_be_subclassed_and_instantiated(self):
        for module in MODULES:
            for cls in classes(module):
                sub = type('Script' + cls.__name__, (cls,), {'extra': 1})
                obj = sub()
                self.assertIsInstance(obj, cls, cls.__name__)
                self.assertEqual(obj.extra, 1)


if __name__ == '__main__':
    unittest.main()
