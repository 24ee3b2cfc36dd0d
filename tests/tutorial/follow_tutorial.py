"""Follows docs/first-game.md step by step in a fresh clone of the repository.

    python3 follow_tutorial.py SOURCE BUILD

SOURCE is the repository (its committed state is cloned) and BUILD a build of it:
the tutorial's build step is the one thing not run, the clone's build/ being BUILD.
Each file block (after "<!-- file: PATH -->") is written, each sh block is run line by
line from the top of the clone; a line that exits non-zero fails the walk, and an
"<!-- expect: TEXT -->" before a block wants TEXT in the block's output. Blocks after
"<!-- not run: ... -->" are skipped. Exits 0 when every step did what the page says.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

BLOCK = re.compile(r'(?:<!-- (?P<note>[a-z ]+)(?::(?P<arg>[^>]*))? -->\n)?```(?P<lang>\w*)\n(?P<body>.*?)```', re.S)


def steps(page):
    for m in BLOCK.finditer(page):
        note = (m.group('note') or '').strip()
        yield note, (m.group('arg') or '').strip(), m.group('lang'), m.group('body')


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    source, build = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    work = tempfile.mkdtemp(prefix='stage2d-tutorial-')
    try:
        clone = os.path.join(work, 'clone')
        subprocess.check_call(['git', 'clone', '-q', source, clone])
        os.symlink(build, os.path.join(clone, 'build'))
        with open(os.path.join(clone, 'docs', 'first-game.md')) as fh:
            page = fh.read()
        ran = 0
        for note, arg, lang, body in steps(page):
            if note == 'build' or note == 'not run':
                print('skipped: %s (%s)' % (body.strip(), arg))
                continue
            if note == 'file':
                path = os.path.join(clone, arg)
                if not os.path.isdir(os.path.dirname(path)):
                    os.makedirs(os.path.dirname(path))
                with open(path, 'w') as fh:
                    fh.write(body)
                print('wrote %s' % arg)
                continue
            if lang != 'sh':
                continue
            output = ''
            for line in body.strip().splitlines():
                print('$ ' + line)
                run = subprocess.run(line, shell=True, cwd=clone, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     universal_newlines=True)
                output += run.stdout
                if run.returncode != 0:
                    sys.stderr.write(run.stdout + '\nthe tutorial\'s command exited with %d: %s\n'
                                     % (run.returncode, line))
                    return 1
                ran += 1
            if note == 'expect' and arg not in output:
                sys.stderr.write(output + '\nthe tutorial says the output shows "%s"; it does not\n' % arg)
                return 1
        for picture in ['mygame/first.png']:
            if not os.path.isfile(os.path.join(clone, picture)):
                sys.stderr.write('the tutorial says it wrote %s; it is not there\n' % picture)
                return 1
        print('followed the tutorial: %d commands' % ran)
        return 0 if ran else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main(sys.argv))
