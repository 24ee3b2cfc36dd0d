"""The embedded interpreter as the game's scripts find it."""
import sys
import unittest

import stage2d_test


class InterpreterTest(unittest.TestCase):
    def test_builtin_extension_modules(self):
        expected = ['zlib', 'thread', '_symtable', 'strop', '_socket', 'signal', '_sha',
                    '_sha256', '_sha512', 'select', 'parser', 'operator', '_md5', 'math',
                    'itertools', 'gc', 'fcntl', '_weakref', '_struct', '_random', '_locale',
                    '_json', '_functools', '_sre', 'time', 'errno', 'datetime', '_csv',
                    'cStringIO', 'cPickle', '_collections', '_codecs', 'cmath', '_bisect',
                    'binascii', 'array', 'posix']
        missing = [m for m in expected if m not in sys.builtin_module_names]
        self.assertEqual(missing, [])

    def test_no_site_and_archive_first(self):
        self.assertNotIn('site', sys.modules)
        self.assertTrue(sys.path[0].endswith('system.ppk'), sys.path)

    def test_standard_library_comes_from_the_system_archive(self):
        import json, random, collections, traceback
        for m in (json, random, collections, traceback):
            self.assertIn('system.ppk', m.__file__)
        self.assertEqual(json.loads(json.dumps({'a': [1, 2.5]})), {'a': [1, 2.5]})

    def test_frames_move_the_engine_clock_by_the_fixed_step(self):
        start = stage2d_test.timestamp_ms()
        stage2d_test.step(30)
        self.assertEqual(stage2d_test.timestamp_ms() - start, 500)


if __name__ == '__main__':
    unittest.main()
