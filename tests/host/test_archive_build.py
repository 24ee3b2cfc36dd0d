"""The system archive's build: every module it packs must import inside the
host, or the build fails naming the module and writes no archive."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest


def make_system(out, modules):
    command = [sys.executable, os.environ['STAGE2D_MAKE_PPK'], 'system', out, os.environ['STAGE2D_PYTHON27_STDLIB']]
    command += modules + ['--check', os.environ['STAGE2D_PPK_CHECK']]
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    output, errors = child.communicate()
    return child.returncode, errors


class ArchiveBuildTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.dir)

    def test_modules_the_host_can_import_make_an_archive(self):
        out = os.path.join(self.dir, 'system.ppk')
        status, errors = make_system(out, ['json', 'io'])
        self.assertEqual((status, errors), (0, ''))
        self.assertEqual(os.listdir(self.dir), ['system.ppk'])

    def test_a_module_needing_what_the_host_lacks_fails_the_build(self):
        out = os.path.join(self.dir, 'system.ppk')
        status, errors = make_system(out, ['json', 'ctypes'])
        self.assertEqual(status, 1)
        self.assertIn('cannot import ctypes: ImportError: No module named _ctypes', errors)
        self.assertEqual(os.listdir(self.dir), [])


if __name__ == '__main__':
    unittest.main()
