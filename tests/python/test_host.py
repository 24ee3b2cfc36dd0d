"""The script host: search path, standard streams, loading a game module, error reports."""
import os
import sys
import unittest

import stage2d_test

sys.path.append(os.path.join(os.path.dirname(__file__), 'fixtures'))
START_UP = list(stage2d_test.log_lines())  # before any test clears the log


def lines_with(tag=None):
    return [text for (t, text) in stage2d_test.log_lines() if tag is None or t == tag]


class SearchPathTest(unittest.TestCase):
    def test_archive_writable_folder_and_game_archive_come_first(self):
        self.assertTrue(sys.path[0].endswith('/bin/system.ppk'), sys.path)
        self.assertFalse(sys.path[1].endswith('/'))
        self.assertEqual(sys.path[2], sys.path[1] + '/bin/game.ppk')
        printed = [text for (tag, text) in START_UP if text.startswith('[python] >>> [')]
        self.assertEqual(len(printed), 1, printed)

    def test_start_up_log_lines(self):
        texts = [text for (tag, text) in START_UP]
        self.assertIn('(stdout) already redirect.', texts)
        self.assertIn('(stderr) already redirect.', texts)
        self.assertIn(sys.path[0], texts)


class OutputTest(unittest.TestCase):
    def setUp(self):
        stage2d_test.clear_log()

    def test_each_write_is_one_line(self):
        print 'a', 'b'
        self.assertEqual(lines_with('[python]'), ['[python] >>> a', '[python] >>>  ', '[python] >>> b'])

    def test_empty_and_newline_writes_log_nothing(self):
        sys.stdout.write('')
        sys.stdout.write('\n')
        self.assertEqual(lines_with('[python]'), [])

    def test_text_stops_at_a_zero_byte_and_keeps_its_newline(self):
        sys.stdout.write('ab\x00cd')
        sys.stdout.write('line\n')
        self.assertEqual(lines_with('[python]'), ['[python] >>> ab', '[python] >>> line\n'])

    def test_stderr_and_script_made_outputs(self):
        sys.stderr.write('oops')
        import stage2d
        stage2d.Output().write('mine')
        self.assertEqual(lines_with('[python-error]'), ['[python-error] >>> oops'])
        self.assertIn('python >>> mine', lines_with('python'))
        self.assertFalse(hasattr(sys.stdout, 'flush'))


class LoadTest(unittest.TestCase):
    def setUp(self):
        stage2d_test.clear_log()

    def test_game_main_runs_once_and_result_callable_is_kept(self):
        self.assertTrue(stage2d_test.load_module('game_ok'))
        import game_ok
        self.assertEqual(game_ok.calls, ['main'])

    def test_exception_in_game_main_is_reported_with_its_traceback(self):
        self.assertFalse(stage2d_test.load_module('game_raises'))
        texts = lines_with()
        self.assertIn('***** boom in main\n', texts)
        start = texts.index('Traceback:')
        report = ''.join(texts[start + 1:])
        self.assertIn('in helper', report)
        self.assertIn('RuntimeError: boom in main', report)
        self.assertIsNone(sys.exc_info()[0])

    def test_import_error_is_reported(self):
        self.assertFalse(stage2d_test.load_module('game_import_error'))
        texts = lines_with()
        self.assertIn('***** No module named module_that_does_not_exist\n', texts)
        self.assertIn('Traceback:', texts)

    def test_missing_game_main_fails_silently(self):
        self.assertFalse(stage2d_test.load_module('game_no_main'))
        self.assertEqual(lines_with('python-host'), [])

    def test_error_without_value_is_dropped_silently(self):
        self.assertTrue(stage2d_test.report_without_value(KeyError))
        self.assertEqual(lines_with('python-host'), [])


if __name__ == '__main__':
    unittest.main()
