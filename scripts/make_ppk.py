"""Builds the script archives of the game (zip files of Python modules).

    python3 make_ppk.py system OUT.ppk STDLIB_DIR MODULE [MODULE ...] [--check PROGRAM]
        the pure-Python standard-library modules named, with everything they
        import (found by modulefinder), taken from STDLIB_DIR (lib/python2.7);
        the `encodings` package is always added, as the interpreter needs it,
        with what its codecs import. With --check, PROGRAM (stage2d-ppk-check)
        imports every packed module inside the host before OUT is written: a
        module that cannot be imported fails the build, named.
    python3 make_ppk.py game OUT.ppk GAME_DIR
        every .py file below GAME_DIR, with its path kept.

Each module is stored as source and as byte code (.pyc), so zipimport loads the
byte code and tracebacks can still show source lines. Entries carry a fixed
date so that the archive is the same byte for byte from one build to the next.

Runs under any Python: the byte code and the standard library's modules must be
CPython 2.7's, so another Python runs this script again under a CPython 2.7 it
finds ($STAGE2D_PYTHON27, python2.7 on PATH, pyenv's 2.7 builds). OUT is written
under a temporary name and renamed when complete: a failed run leaves nothing.
"""
import glob
import os
import subprocess
import sys

PYTHON27_HINT = 'set STAGE2D_PYTHON27 to a CPython 2.7 interpreter (pyenv install 2.7.18 makes one)'


def is_python27(program):
    try:
        with open(os.devnull, 'w') as null:
            out = subprocess.check_output([program, '-c', 'import sys; print(sys.version_info[:2] == (2, 7))'],
                                          stderr=null)
    except (OSError, subprocess.CalledProcessError):
        return False
    return out.strip() == b'True'


def find_python27():
    """A CPython 2.7 interpreter that runs, or None."""
    candidates = [os.environ.get('STAGE2D_PYTHON27', '')]
    candidates += [os.path.join(d, 'python2.7') for d in os.environ.get('PATH', '').split(os.pathsep) if d]
    roots = [os.environ.get('PYENV_ROOT', ''), os.path.expanduser('~/.pyenv')]
    try:
        roots.insert(0, subprocess.check_output(['pyenv', 'root']).decode().strip())
    except (OSError, subprocess.CalledProcessError):
        pass
    for root in roots:
        if root:
            candidates += sorted(glob.glob(os.path.join(root, 'versions', '2.7*', 'bin', 'python2.7')), reverse=True)
    for program in candidates:
        if program and os.access(program, os.X_OK) and is_python27(program):
            return program
    return None


if sys.version_info[:2] != (2, 7) and __name__ == '__main__':
    PYTHON27 = find_python27()
    if not PYTHON27:
        sys.stderr.write('make_ppk.py: no CPython 2.7 found to build the byte code with: %s\n' % PYTHON27_HINT)
        sys.exit(2)
    sys.exit(subprocess.call([PYTHON27, os.path.abspath(__file__)] + sys.argv[1:]))

import imp  # noqa: E402  (CPython 2.7 from here on)
import marshal  # noqa: E402
import modulefinder  # noqa: E402
import struct  # noqa: E402
import tempfile  # noqa: E402
import time  # noqa: E402
import zipfile  # noqa: E402

FIXED_DATE = (2020, 1, 1, 0, 0, 0)
# The .pyc header's mtime: zipimport compares it with the date of the .py entry,
# read as local time.
FIXED_MTIME = int(time.mktime(FIXED_DATE + (0, 0, -1)))


def pyc_bytes(source, name):
    code = compile(source, name, 'exec')
    return imp.get_magic() + struct.pack('<I', FIXED_MTIME) + marshal.dumps(code)


def add_module(zf, arcname, source, display_name):
    if not source.endswith('\n'):
        source += '\n'
    info = zipfile.ZipInfo(arcname, FIXED_DATE)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.external_attr = 0o644 << 16
    zf.writestr(info, source)
    info = zipfile.ZipInfo(arcname + 'c', FIXED_DATE)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.external_attr = 0o644 << 16
    zf.writestr(info, pyc_bytes(source, display_name))


# Codecs of the encodings package that can never work in the host: mbcs is the
# Windows code page, and bz2 is not among the host's built-in modules.
LEFT_OUT = {'encodings/mbcs.py', 'encodings/bz2_codec.py'}


def stdlib_files(stdlib, modules):
    stdlib = os.path.realpath(stdlib)
    finder = modulefinder.ModuleFinder(path=[stdlib])
    enc = os.path.join(stdlib, 'encodings')
    codecs = sorted(fn[:-3] for fn in os.listdir(enc)
                    if fn.endswith('.py') and 'encodings/' + fn not in LEFT_OUT)
    for m in modules + ['encodings.' + c for c in codecs if c != '__init__']:
        finder.import_hook(m)
    files = set()
    for name, mod in finder.modules.items():
        f = mod.__file__
        if not f or not f.endswith('.py'):
            continue
        f = os.path.realpath(f)
        if not f.startswith(stdlib + os.sep):
            continue
        rel = os.path.relpath(f, stdlib)
        if rel.startswith(('site-packages', 'lib-dynload', 'test' + os.sep)):
            continue
        if rel.replace(os.sep, '/') in LEFT_OUT:
            continue
        files.add(rel)
    return stdlib, sorted(files)


def module_name(rel):
    parts = rel[:-3].split(os.sep)
    if parts[-1] == '__init__':
        parts.pop()
    return '.'.join(parts)


def check_imports(program, archive, files):
    """Imports every module of `archive` inside the host; False (reported) when one fails."""
    names = [module_name(rel) for rel in files]
    status = subprocess.call([program, archive] + names)
    if status != 0:
        sys.stderr.write('%s: the modules named above cannot be imported in the host\n' % archive)
    return status == 0


def game_files(root):
    root = os.path.realpath(root)
    out = []
    for d, dirs, fns in os.walk(root):
        dirs.sort()
        for fn in sorted(fns):
            if fn.endswith('.py'):
                out.append(os.path.relpath(os.path.join(d, fn), root))
    return root, out


def main(argv):
    if len(argv) < 4 or argv[1] not in ('system', 'game'):
        sys.stderr.write(__doc__)
        return 2
    kind, out = argv[1], argv[2]
    args = argv[3:]
    checker = None
    if '--check' in args:
        at = args.index('--check')
        if at + 1 >= len(args):
            sys.stderr.write(__doc__)
            return 2
        checker = args[at + 1]
        del args[at:at + 2]
    if not args:
        sys.stderr.write(__doc__)
        return 2
    if kind == 'system':
        root, files = stdlib_files(args[0], args[1:])
    else:
        root, files = game_files(args[0])
    if not files:
        sys.stderr.write('make_ppk.py: no .py files under %s\n' % args[0])
        return 1
    out_dir = os.path.dirname(os.path.abspath(out))
    if not os.path.isdir(out_dir):
        os.makedirs(out_dir)
    fd, tmp = tempfile.mkstemp(dir=out_dir, prefix='.' + os.path.basename(out) + '.', suffix='.tmp')
    try:
        with os.fdopen(fd, 'wb') as fh:
            zf = zipfile.ZipFile(fh, 'w', zipfile.ZIP_DEFLATED)
            try:
                for rel in files:
                    with open(os.path.join(root, rel), 'rb') as src:
                        source = src.read()
                    try:
                        add_module(zf, rel.replace(os.sep, '/'), source, rel)
                    except SyntaxError as e:
                        sys.stderr.write('make_ppk.py: %s, line %s: %s\n' % (os.path.join(root, rel), e.lineno, e.msg))
                        return 1
            finally:
                zf.close()
            fh.flush()
            os.fsync(fh.fileno())
        os.chmod(tmp, 0o644)
        if checker and not check_imports(checker, tmp, files):
            return 1
        os.rename(tmp, out)
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)
    sys.stdout.write('%s: %d modules\n' % (out, len(files)))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
