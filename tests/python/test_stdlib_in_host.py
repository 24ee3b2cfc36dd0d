# -*- coding: utf-8 -*-
"""The standard library a game leans on, as it works inside the host: the
modules built in on first use, and sys.argv."""
import sys
import unittest

ON_FIRST_USE = ['_io', 'unicodedata', '_multibytecodec', '_codecs_cn', '_codecs_hk', '_codecs_iso2022',
                '_codecs_jp', '_codecs_kr', '_codecs_tw']
LOADED_AT_START = [m for m in ON_FIRST_USE if m in sys.modules]


class BuiltInOnFirstUseTest(unittest.TestCase):
    def test_registered_but_not_imported_at_start(self):
        self.assertEqual([m for m in ON_FIRST_USE if m not in sys.builtin_module_names], [])
        self.assertEqual(LOADED_AT_START, [])

    def test_io_and_what_needs_it(self):
        import io
        import tempfile
        import doctest
        self.assertEqual(io.BytesIO(b'abc').read(), b'abc')
        with tempfile.TemporaryFile() as f:
            f.write(b'kept')
            f.seek(0)
            self.assertEqual(f.read(), b'kept')
        self.assertTrue(callable(doctest.testmod))

    def test_cjk_codecs_round_trip(self):
        text = u'中文'
        for codec in ['gbk', 'gb2312', 'gb18030', 'hz', 'big5', 'big5hkscs', 'cp950', 'shift_jis',
                      'euc_jp', 'iso2022_jp', 'euc_kr', 'iso2022_kr']:
            self.assertEqual(text.encode(codec).decode(codec), text, codec)
        self.assertEqual(u'中文'.encode('gbk'), '\xd6\xd0\xce\xc4')

    def test_unicode_names_and_idna(self):
        self.assertEqual(eval(r"u'\N{LATIN SMALL LETTER A WITH GRAVE}'"), u'\xe0')
        import unicodedata
        self.assertEqual(unicodedata.name(u'\u4e2d'), 'CJK UNIFIED IDEOGRAPH-4E2D')
        self.assertEqual(u'b\xfccher.example'.encode('idna'), 'xn--bcher-kva.example')


class ArgvTest(unittest.TestCase):
    def test_argv_is_one_empty_string_and_the_path_is_untouched(self):
        self.assertEqual(sys.argv, [''])
        self.assertTrue(sys.path[0].endswith('/bin/system.ppk'), sys.path)
        self.assertNotIn('', sys.path)

    def test_tools_that_read_argv(self):
        import optparse
        options, rest = optparse.OptionParser().parse_args()
        self.assertEqual(rest, [])

        class Small(unittest.TestCase):
            def test_it(self):
                pass
        stream = __import__('StringIO').StringIO()
        result = unittest.main(module=None, exit=False, testRunner=unittest.TextTestRunner(stream),
                               testLoader=_OnlyLoader(Small)).result
        self.assertEqual((result.testsRun, result.wasSuccessful()), (1, True))


class _OnlyLoader(unittest.TestLoader):
    def __init__(self, case):
        unittest.TestLoader.__init__(self)
        self.case = case

    def loadTestsFromModule(self, module, use_load_tests=True):
        return self.loadTestsFromTestCase(self.case)


if __name__ == '__main__':
    unittest.main()
