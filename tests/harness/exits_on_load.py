"""A test file that calls unittest.main() at module level: it finds no tests in
the runner's __main__ and exits while being loaded. The runner must report it
as having no result, not as a pass."""
import unittest


class NeverRun(unittest.TestCase):
    def test_never_run(self):
        pass


unittest.main()
