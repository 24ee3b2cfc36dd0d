"""Writes the Python API reference (docs/api/) from the live modules.

    python3 scripts/make_api_docs.py STAGE2D_RUN OUT_DIR
        starts the game host through the launcher STAGE2D_RUN (build/bin/stage2d-run)
        with this file as the game, reads every module, type, base, member, kind and
        argument convention from the binding's tables, and writes OUT_DIR/index.md and
        one page per module; pages of modules that are gone are removed.
    python3 scripts/make_api_docs.py STAGE2D_RUN OUT_DIR --check
        writes nothing: exits 1, naming the pages, when OUT_DIR is not what the
        live modules give.

Runs under any Python 2.7 or 3. Inside the host this file is the module `game`:
its __GameMain__ writes what it read as JSON to $STAGE2D_API_JSON.
"""
import json
import os
import sys

MODULES = ['stage2d', 'StageSound', 'stage2d.extension', 'stage2d.halvor', 'halvor', 'halvor.sdk',
           'halvor.sdk.QZMobileSDK']

# The table flags of a native method (the interpreter's METH_* bits).
METH_VARARGS, METH_KEYWORDS, METH_NOARGS, METH_O, METH_CLASS, METH_STATIC = 1, 2, 4, 8, 16, 32


# ---------------------------------------------------------------- inside the host
def _doc(obj):
    doc = getattr(obj, '__doc__', None)
    return doc if isinstance(doc, str) else None


def _type_entry(tables, cls):
    methods, getsets, flags = tables.type_tables(cls)
    own = set(name for name, _, _ in methods) | set(name for name, _, _, _ in getsets)
    constants = sorted((name, value) for name, value in cls.__dict__.items()
                       if name not in own and isinstance(value, int) and not name.startswith('__'))
    return {
        'name': cls.__name__,
        'doc': _doc(cls),
        'bases': ['%s.%s' % (b.__module__, b.__name__) if b.__module__ not in ('__builtin__', 'builtins')
                  else b.__name__ for b in cls.__bases__],
        'flags': flags,
        'methods': [{'name': n, 'flags': f, 'doc': d} for n, f, d in methods],
        'properties': [{'name': n, 'read': r, 'write': w, 'doc': d} for n, r, w, d in getsets],
        'constants': constants,
    }


def _module_entry(tables, name):
    module = sys.modules.get(name)
    if module is None:
        return None
    entry = {'name': name, 'doc': _doc(module), 'functions': [], 'constants': [], 'types': [], 'modules': []}
    for key in sorted(module.__dict__):
        if key.startswith('__'):
            continue
        value = module.__dict__[key]
        if isinstance(value, type):
            entry['types'].append(_type_entry(tables, value))
        elif isinstance(value, type(sys)):
            entry['modules'].append(value.__name__)
        elif tables.function_flags(value) is not None:
            entry['functions'].append({'name': key, 'flags': tables.function_flags(value), 'doc': _doc(value)})
        elif isinstance(value, (int, float, str)):
            entry['constants'].append((key, value))
    return entry


def __GameMain__():
    import stage2d_desktop
    for name in MODULES:
        try:
            __import__(name)
        except ImportError:
            pass
    out = [e for e in (_module_entry(stage2d_desktop, n) for n in MODULES) if e]
    with open(os.environ['STAGE2D_API_JSON'], 'w') as fh:
        json.dump(out, fh, indent=1, sort_keys=True)
    print('api: %d modules read' % len(out))


# ---------------------------------------------------------------- the pages
def arguments(flags):
    if flags & METH_NOARGS:
        return 'none'
    if flags & METH_O:
        return 'one object'
    if flags & METH_KEYWORDS:
        return 'positional and keyword'
    if flags & METH_VARARGS:
        return 'positional'
    return 'flags 0x%x' % flags


def method_kind(flags):
    if flags & METH_CLASS:
        return 'class method'
    if flags & METH_STATIC:
        return 'static method'
    return 'method'


def property_kind(p):
    if p['read'] and p['write']:
        return 'property'
    return 'read-only property' if p['read'] else 'write-only property'


def cell(text):
    if not text:
        return ''
    return ' '.join(text.split()).replace('|', '\\|')


def page_name(module):
    return module + '.md'


def render_module(m):
    lines = ['# Module `%s`' % m['name'], '']
    if m['doc']:
        lines += [cell(m['doc']), '']
    lines += ['[All modules](index.md)', '']
    if m['modules']:
        lines += ['Modules inside: ' + ', '.join('[`%s`](%s)' % (s, page_name(s)) for s in m['modules']), '']
    if m['functions']:
        lines += ['## Functions', '', '| function | kind | arguments | doc |', '|---|---|---|---|']
        for f in m['functions']:
            lines.append('| `%s` | %s | %s | %s |' % (f['name'], method_kind(f['flags']).replace('method', 'function'),
                                                   arguments(f['flags']), cell(f['doc'])))
        lines.append('')
    if m['constants']:
        lines += ['## Constants', '', '| constant | value |', '|---|---|']
        lines += ['| `%s` | `%r` |' % (name, value) for name, value in m['constants']]
        lines.append('')
    if m['types']:
        lines += ['## Types', '']
        lines += ['- [`%s`](#%s)' % (t['name'], t['name'].lower()) for t in m['types']]
        lines.append('')
    for t in m['types']:
        lines += ['### %s' % t['name'], '']
        lines += ['Bases: %s. Type flags: `0x%X`.' % (', '.join('`%s`' % b for b in t['bases']), t['flags']), '']
        if t['doc']:
            lines += [cell(t['doc']), '']
        members = [(p['name'], property_kind(p), '', p['doc']) for p in t['properties']]
        members += [(f['name'], method_kind(f['flags']), arguments(f['flags']), f['doc']) for f in t['methods']]
        members += [(name, 'constant `%r`' % value, '', None) for name, value in t['constants']]
        if members:
            lines += ['| member | kind | arguments | doc |', '|---|---|---|---|']
            lines += ['| `%s` | %s | %s | %s |' % (n, k, a, cell(d)) for n, k, a, d in members]
            lines.append('')
    return '\n'.join(lines)


def render_index(modules):
    lines = ['# Python API reference', '',
             'Generated from the live modules by `scripts/make_api_docs.py` (do not edit by hand:',
             'run `python3 scripts/make_api_docs.py build/bin/stage2d-run docs/api` after a change to',
             'the binding). Every module, type, base and member is read from the binding\'s tables',
             'at run time. Kinds: a method, class method or static method and the arguments its',
             'table row takes (none, one object, positional, positional and keyword); a property',
             '(read and write), read-only or write-only property; a constant.', '',
             '| module | types | functions | constants |', '|---|---|---|---|']
    for m in modules:
        lines.append('| [`%s`](%s) | %d | %d | %d |' % (m['name'], page_name(m['name']), len(m['types']),
                                                      len(m['functions']), len(m['constants'])))
    return '\n'.join(lines) + '\n'


def pages(modules):
    out = {'index.md': render_index(modules)}
    for m in modules:
        out[page_name(m['name'])] = render_module(m) + '\n'
    return out


# ---------------------------------------------------------------- outside the host
# The host's system archive has only the standard-library modules a game needs:
# what only the outside needs is imported there.
def read_live_modules(launcher):
    import shutil
    import subprocess
    import tempfile
    work = tempfile.mkdtemp(prefix='stage2d-api-')
    try:
        os.mkdir(os.path.join(work, 'game'))
        shutil.copy(os.path.abspath(__file__), os.path.join(work, 'game', 'game.py'))
        env = dict(os.environ, STAGE2D_API_JSON=os.path.join(work, 'api.json'))
        command = [launcher, '--scripts', os.path.join(work, 'game'), '--writable', os.path.join(work, 'w'),
                   '--frames', '32', '--fixed-dt', '0.05', '--size', '64x64', '--strict', '--log-level', 'warn']
        status = subprocess.call(command, env=env)
        if status != 0:
            sys.stderr.write('make_api_docs: %s exited with %d\n' % (launcher, status))
            return None
        with open(env['STAGE2D_API_JSON']) as fh:
            return json.load(fh)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def write_pages(out_dir, wanted):
    """Writes each page through a temporary file renamed over it; removes pages no module has."""
    import tempfile
    if not os.path.isdir(out_dir):
        os.makedirs(out_dir)
    for name, text in sorted(wanted.items()):
        fd, tmp = tempfile.mkstemp(dir=out_dir, prefix='.' + name + '.')
        with os.fdopen(fd, 'w') as fh:
            fh.write(text)
        os.chmod(tmp, 0o644)
        os.rename(tmp, os.path.join(out_dir, name))
    for name in os.listdir(out_dir):
        if name.endswith('.md') and name not in wanted:
            os.remove(os.path.join(out_dir, name))


def differences(out_dir, wanted):
    present = set(n for n in os.listdir(out_dir) if n.endswith('.md')) if os.path.isdir(out_dir) else set()
    stale = []
    for name in sorted(set(wanted) | present):
        path = os.path.join(out_dir, name)
        if name not in wanted:
            stale.append(name + ' (no such module any more)')
        elif name not in present:
            stale.append(name + ' (missing)')
        else:
            with open(path) as fh:
                if fh.read() != wanted[name]:
                    stale.append(name)
    return stale


def main(argv):
    args = [a for a in argv[1:] if a != '--check']
    if len(args) != 2:
        sys.stderr.write(__doc__)
        return 2
    launcher, out_dir = args
    modules = read_live_modules(launcher)
    if modules is None:
        return 1
    wanted = pages(modules)
    if '--check' in argv:
        stale = differences(out_dir, wanted)
        if stale:
            sys.stderr.write('%s is not what the live modules give: %s\nRefresh it with: python3 %s %s %s\n'
                             % (out_dir, ', '.join(stale), argv[0], launcher, out_dir))
            return 1
        return 0
    write_pages(out_dir, wanted)
    sys.stdout.write('%s: %d pages\n' % (out_dir, len(wanted)))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
