#!/usr/bin/env python3
"""Fails when docs/ARCHITECTURE.md says of the code's structure what the code does not hold.

- The table under "Who uses whom" is the layer table of src/CMakeLists.txt, row for row: each
  folder in the same order, naming the same folders after it.
- The table under "Services" has one row per interface that src/ asks for with
  KXServices::get<I>() or provides with KXServices::provide<I>(): the header that declares it, the
  folders that ask for it and the files that provide it, exactly; an interface that is asked for
  and provided nowhere is a fault of its own.
- The tables under "Thread starts" and "Locks" name every thread that src/ and platform/ start and
  every lock they declare outside a function's own stack, each by the function or class that
  holds it and its file, and nothing else. A thread start is a QThread::create, std::thread,
  std::async, pthread_create, a QtConcurrent call, a start on a thread pool (the global one, one
  of one's own, or either through a pointer or a function), a new or made QThread or QThread
  object, or a class made from QThread; a lock is a mutex, read-write lock, semaphore or wait
  condition, however its initial value is written, or one made on the heap and held by name.

- Every setting the README's "Service addresses" list names (`Group/Key`) is one that src/ or
  platform/ spells: the whole key, the key up to a "_" it ends its fixed part with
  (`Site/BaseUrl_<edition>`), or, for `Group/...`, a key of the group.

Prints one line per disagreement and exits 1; exits 0 when the pages and the code agree.
Usage: check-architecture.py [<root>]   (the folder holding src/, docs/ and README.md)
"""

import functools
import os
import re
import subprocess
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
PAGE = os.path.join(ROOT, 'docs', 'ARCHITECTURE.md')
TABLE = os.path.join(ROOT, 'src', 'CMakeLists.txt')
SERVICE_CALL = re.compile(r'KXServices::(get|provide)<([A-Za-z_][A-Za-z0-9_:]*)>')
NAME = re.compile(r'`([^`]+)`')

faults = []


def short(interface):
    # The registry's namespaces ask for their own interfaces by the short name.
    return interface.split('::')[-1]


def page_table(lines, heading):
    """The rows of the first table after the heading, as lists of cells, without the header."""
    start = next((i for i, line in enumerate(lines) if re.match(r'#+\s+' + re.escape(heading) + r'\s*$', line)), None)
    if start is None:
        faults.append(f'docs/ARCHITECTURE.md: no section "{heading}"')
        return []
    rows = []
    in_table = False
    for line in lines[start + 1:]:
        if line.startswith('|'):
            in_table = True
            cells = [cell.strip() for cell in line.strip().strip('|').split('|')]
            if not all(re.fullmatch(r':?-+:?', cell) for cell in cells):
                rows.append(cells)
        elif in_table or line.startswith('#'):
            break
    return rows[1:]


def check_layers(lines):
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'layertable.awk')
    built = [line.split() for line in subprocess.run(['awk', '-f', script, TABLE], check=True,
                                                     capture_output=True, text=True).stdout.splitlines()]
    shown = [[NAME.findall(cell) for cell in row] for row in page_table(lines, 'Who uses whom')]
    shown = [(row[0][0] if row and row[0] else '?', sorted(row[1]) if len(row) > 1 else []) for row in shown]
    for position in range(max(len(built), len(shown))):
        want = (built[position][0], sorted(built[position][1:])) if position < len(built) else None
        have = shown[position] if position < len(shown) else None
        if want == have:
            continue
        if want is None:
            faults.append(f'docs/ARCHITECTURE.md: "Who uses whom" row {position + 1} ({have[0]}) is no layer of src/CMakeLists.txt')
        elif have is None:
            faults.append(f'docs/ARCHITECTURE.md: "Who uses whom" has no row {position + 1}; src/CMakeLists.txt has {want[0]} '
                          f'USES {" ".join(want[1]) or "nothing"}')
        else:
            faults.append(f'docs/ARCHITECTURE.md: "Who uses whom" row {position + 1} says {have[0]} uses '
                          f'{" ".join(have[1]) or "nothing"}; src/CMakeLists.txt has {want[0]} USES {" ".join(want[1]) or "nothing"}')


def code_services():
    asked, provided = {}, {}
    for folder, _, files in os.walk(os.path.join(ROOT, 'src')):
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.relpath(os.path.join(folder, name), ROOT)
            if path == os.path.join('src', 'common', 'kxservices.h'):
                continue
            with open(os.path.join(ROOT, path), encoding='utf-8', errors='replace') as source:
                for line in source:
                    for call, interface in SERVICE_CALL.findall(line.split('//', 1)[0]):
                        if call == 'get':
                            asked.setdefault(short(interface), set()).add(path.split(os.sep)[1])
                        else:
                            provided.setdefault(short(interface), set()).add(path)
    return asked, provided


def declares(path, interface):
    definition = re.compile(r'^\s*(class|struct)\s+(\w+\s+)?' + re.escape(short(interface)) + r'\b(?!.*;\s*$)')
    try:
        with open(os.path.join(ROOT, path), encoding='utf-8', errors='replace') as header:
            return any(definition.match(line) for line in header)
    except OSError:
        return False


def check_services(lines):
    asked, provided = code_services()
    rows = {}
    for row in page_table(lines, 'Services'):
        names = [NAME.findall(cell) for cell in row] + [[]] * 4
        if not names[0]:
            continue
        interface = names[0][0]
        rows[short(interface)] = interface
        if not declares(names[1][0] if names[1] else '', interface):
            faults.append(f'docs/ARCHITECTURE.md: "Services" says {interface} is declared in '
                          f'{names[1][0] if names[1] else "nothing"}, which does not declare it')
        want_asked, want_provided = asked.get(short(interface), set()), provided.get(short(interface), set())
        if not want_asked and not want_provided:
            faults.append(f'docs/ARCHITECTURE.md: "Services" names {interface}, which src/ neither asks for nor provides')
            continue
        if set(names[2]) != want_asked:
            faults.append(f'docs/ARCHITECTURE.md: "Services" says {interface} is asked for by {" ".join(sorted(names[2])) or "nobody"}; '
                          f'src/ asks in {" ".join(sorted(want_asked)) or "no folder"}')
        if set(names[3]) != want_provided:
            faults.append(f'docs/ARCHITECTURE.md: "Services" says {interface} is provided by {" ".join(sorted(names[3])) or "nobody"}; '
                          f'src/ provides it in {" ".join(sorted(want_provided)) or "no file"}')
    for interface in sorted(set(asked) | set(provided)):
        if interface not in rows:
            faults.append(f'docs/ARCHITECTURE.md: "Services" has no row for {interface}')
        if interface in asked and interface not in provided:
            faults.append(f'src/: {interface} is asked for in {" ".join(sorted(asked[interface]))} and provided nowhere')


LOCK_TYPES = ('QMutex|QRecursiveMutex|QReadWriteLock|QSemaphore|QWaitCondition|QBasicMutex|std::mutex|'
              'std::recursive_mutex|std::timed_mutex|std::recursive_timed_mutex|std::shared_mutex|'
              'std::shared_timed_mutex|std::condition_variable_any|std::condition_variable|'
              'std::counting_semaphore|std::binary_semaphore')
# A declaration statement of one or more locks (a parameter, reference or pointer is none), its
# initial value in parentheses, after "=" or, when the statement ends at "{", in braces.
LOCK_DECLARATION = re.compile(r'^(?:(?:static|mutable|inline|thread_local|constinit)\s+)*(?:' + LOCK_TYPES
                              + r')(?:<[^<>]*>)?\s+([\w:]+(?:\s*\[[^\]]*\])?(?:\s*,\s*\w+)*)\s*'
                              r'(?:\{\s*\}|\((?:[^()]|\([^()]*\))*\)|=.*)?$')
# A lock made on the heap and held by name: "auto done = std::make_shared<QSemaphore>();".
LOCK_MADE = re.compile(r'(?:^|[\s*&])(\w+)\s*(?:=|\{|\()\s*(?:new\s+|(?:std::)?make_(?:unique|shared)\s*<\s*)(?:'
                       + LOCK_TYPES + r')\b')
# The names a file gives a thread pool: variables, members, parameters and functions of pool type,
# and those set from the global pool or a new one; a start on any of them is a thread start.
POOL_DECLARATION = re.compile(r'\bQThreadPool\s*>?\s*(?:const\s*)?[*&]?\s*(?:const\s+)?([A-Za-z_]\w*)\b(?!\s*::)')
POOL_ASSIGNMENT = re.compile(r'\b([A-Za-z_]\w*)\s*(?:=|\{|\()\s*(?:QThreadPool::globalInstance\s*\(\s*\)|new\s+QThreadPool\b|'
                             r'(?:std::)?make_(?:unique|shared)\s*<\s*QThreadPool\s*>)')
THREAD_START = re.compile(r'QThread::create\s*\(|std::j?thread\b\s*(?:\w+\s*)?[({]|'
                          r'QtConcurrent::(?:run|map|mapped|mappedReduced|filter|filtered|filteredReduced|'
                          r'blocking\w+|task)\s*\(|'
                          r'QThreadPool::globalInstance\s*\(\s*\)\s*->\s*(?:start|tryStart)\s*\(|'
                          r'\bnew\s+(?:QThread|std::j?thread)\b(?!::)|\bmake_(?:unique|shared)\s*<\s*(?:QThread|std::j?thread)\s*>|'
                          r'\bstd::async\s*\(|\bpthread_create\s*\(|'
                          r'^(?:(?:static|thread_local|inline)\s+)*QThread\s+\w+\s*(?:;|$|\{|\()')
THREAD_BASE = re.compile(r'(?:^|[,:])\s*(?:(?:public|protected|private|virtual)\s+)*QThread\b(?!::)')
NOT_FUNCTIONS = {'if', 'for', 'while', 'switch', 'catch', 'return', 'sizeof', 'do', 'else', 'case', 'new',
                 'delete', 'throw', 'decltype', 'alignof', 'static_assert'}
FUNCTION_HEAD = re.compile(r'^[\w:<>,*&~\s]*?(?<![\w:])((?:[A-Za-z_]\w*(?:<[^()]*?>)?::)*~?[A-Za-z_]\w*)\s*\(')
CLASS_HEAD = re.compile(r'\b(?:class|struct|union)\s+(?:\w+\s+)*?((?:\w+::)*[A-Za-z_]\w*)\s*(?:final\s*)?'
                        r'(?::(?!:)(.*))?$')
# Macro calls that end without a semicolon (Q_LOGGING_CATEGORY, Q_DECLARE_METATYPE) before a declaration.
MACRO_CALLS = re.compile(r'^(?:[A-Z][A-Z0-9_]*\s*\((?:[^()]|\([^()]*\))*\)\s*)+')
ACCESS = re.compile(r'^(?:(?:public|protected|private)(?:\s+(?:slots|Q_SLOTS))?\s*:|(?:signals|Q_SIGNALS)\s*:|'
                    r'Q_OBJECT\b|Q_GADGET\b|\s)+')


def without_comments(text):
    """The source with comments removed and string and character literals emptied, lines kept."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            end = text.find('\n', i)
            i = n if end < 0 else end
        elif text.startswith('/*', i):
            end = text.find('*/', i + 2)
            end = n if end < 0 else end + 2
            out.append('\n' * text.count('\n', i, end))
            i = end
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')) \
                and re.match(r'R"([^(\s]*)\(', text[i:]):
            delimiter = re.match(r'R"([^(\s]*)\(', text[i:]).group(1)
            end = text.find(')' + delimiter + '"', i)
            end = n if end < 0 else end + len(delimiter) + 2
            out.append('""' + '\n' * text.count('\n', i, end))
            i = end
        elif c in '"\'' and not (c == "'" and 0 < i < n - 1 and text[i - 1].isalnum() and text[i + 1].isalnum()):
            end = i + 1
            while end < n and text[end] not in (c, '\n'):
                end += 2 if text[end] == '\\' else 1
            out.append(c + c)
            i = end + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


@functools.lru_cache(maxsize=None)
def source_text(path):
    """A file's text without comments, string contents and preprocessor lines; empty when unreadable."""
    try:
        with open(os.path.join(ROOT, path), encoding='utf-8', errors='replace') as source:
            text = without_comments(source.read())
    except OSError:
        return ''
    return '\n'.join('' if line.lstrip().startswith('#') else line for line in text.split('\n'))


def pool_start(path, text):
    """The pattern of a start on one of the thread pools the file or the project headers it
    includes name, or None when they name none."""
    if not re.search(r'(?:\.|->)\s*(?:start|tryStart)\s*\(', text):
        return None
    with open(os.path.join(ROOT, path), encoding='utf-8', errors='replace') as source:
        included = re.findall(r'^\s*#\s*include\s+"([^"]+)"', source.read(), re.M)
    texts = [text]
    for header in included:
        for base in (os.path.dirname(path), 'src', 'platform', ''):
            candidate = os.path.normpath(os.path.join(base, header))
            if os.path.isfile(os.path.join(ROOT, candidate)):
                texts.append(source_text(candidate))
                break
    names = set()
    for each in texts:
        names.update(POOL_DECLARATION.findall(each))
        names.update(POOL_ASSIGNMENT.findall(each))
    if not names:
        return None
    return re.compile(r'(?<![\w:])(?:' + '|'.join(sorted(map(re.escape, names))) + r')\s*(?:\(\s*\))?\s*'
                      r'(?:\.|->)\s*(?:start|tryStart)\s*\(')


def threads_and_locks(path):
    """The thread starts of one file as (holder, line) and its locks as (holder, name, line): the
    holder names the classes and functions around them (not the namespaces), empty at namespace
    scope, as "Outer::Inner::function"."""
    text = source_text(path)
    on_pool = pool_start(path, text)
    starts, locks, scopes = [], [], []
    begin, line = 0, 1
    # Just past the braces of a lock's initial value: ", other{}" declares another.
    after_lock = False

    def holder():
        return '::'.join(name for kind, name in scopes if kind in ('class', 'function'))

    def add_locks(names, where):
        for name in names:
            name = re.sub(r'\[.*', '', name).strip()
            if name and '::' not in name:  # else the definition of a static member declared in its class
                locks.append((holder(), name, where))

    for at, c in enumerate(text):
        if c == '\n':
            line += 1
        if c not in '{};':
            continue
        raw = text[begin:at]
        where = line - raw.lstrip().count('\n') if raw.strip() else line
        statement = MACRO_CALLS.sub('', ACCESS.sub('', ' '.join(raw.split())))
        begin = at + 1
        if THREAD_START.search(statement) or (on_pool and on_pool.search(statement)):
            starts.append((holder(), where))
        declared = LOCK_DECLARATION.match(statement)
        # At "{" a statement that declares a lock is one with its initial value in braces.
        braced = c == '{' and (declared or (after_lock and statement.startswith(','))) \
            and not statement.endswith(')')
        if declared and (c != '{' or braced):
            add_locks(declared.group(1).split(','), where)
        elif after_lock and statement.startswith(','):
            add_locks(re.findall(r',\s*([A-Za-z_]\w*)', statement), where)
        made = LOCK_MADE.search(statement)
        if made and c != '{':
            add_locks([made.group(1)], where)
        after_lock = False
        if c == '}':
            if scopes:
                after_lock = scopes.pop()[0] == 'lock'
            continue
        if c == ';':
            continue
        kind, name = 'block', ''
        head = CLASS_HEAD.search(statement)
        function = FUNCTION_HEAD.match(statement)
        if braced:
            kind = 'lock'
        elif re.match(r'(?:inline\s+)?namespace\b|extern\b|enum\b', statement):
            pass
        elif head and '(' not in statement and '=' not in statement:
            kind, name = 'class', head.group(1)
            if head.group(2) and THREAD_BASE.search(':' + head.group(2)):
                starts.append(('::'.join([holder(), name]).lstrip(':'), where))
        elif function and statement.count('(') == statement.count(')') \
                and function.group(1).split('::')[-1] not in NOT_FUNCTIONS and '=' not in statement[:function.start(1)]:
            kind, name = 'function', function.group(1)
        scopes.append((kind, name))
    return starts, locks


def code_threads_and_locks():
    starts, locks = {}, {}
    for top in ('src', 'platform'):
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for name in sorted(files):
                if not name.endswith(('.h', '.cpp')):
                    continue
                path = os.path.relpath(os.path.join(folder, name), ROOT)
                found_starts, found_locks = threads_and_locks(path)
                for holder, line in found_starts:
                    starts.setdefault((path, holder), line)
                for holder, lock, line in found_locks:
                    locks.setdefault((path, f'{holder}::{lock}' if holder else lock), line)
    return starts, locks


def named_rows(lines, heading):
    """The (name, file) of each row of a table: its first two cells' first names."""
    rows = []
    for row in page_table(lines, heading):
        names = [NAME.findall(cell) for cell in row] + [[]] * 2
        if names[0]:
            rows.append((names[0][0].replace('()', ''), names[1][0] if names[1] else ''))
    return rows


def check_threads(lines):
    starts, locks = code_threads_and_locks()
    for heading, found, what in (('Thread starts', starts, 'starts no thread there'),
                                 ('Locks', locks, 'declares no such lock')):
        shown = set()
        for name, path in named_rows(lines, heading):
            shown.add((path, name))
            if (path, name) not in found:
                faults.append(f'docs/ARCHITECTURE.md: "{heading}" names {name} in {path or "no file"}, which {what}')
        for (path, name), line in sorted(found.items()):
            if (path, name) in shown:
                continue
            if heading == 'Locks':
                faults.append(f'{path}:{line}: the lock {name} is not named under "Locks" of docs/ARCHITECTURE.md')
            else:
                faults.append(f'{path}:{line}: a thread started in {name or "the file scope"}, which "Thread starts" '
                              f'of docs/ARCHITECTURE.md does not name')


SETTING_NAME = re.compile(r'`([A-Za-z]\w*/(?:\.\.\.|[\w<>]+))`')
# String literals, character literals and comments, in the order they come, so that a key in a
# comment is no key and a quote character starts no string.
LITERAL_OR_COMMENT = re.compile(r'"((?:[^"\\\n]|\\.)*)"|\'(?:[^\'\\\n]|\\.)\'|//[^\n]*|/\*.*?\*/', re.S)
SETTING_KEY = re.compile(r'[A-Za-z]\w*/\w*')


def check_readme_services():
    try:
        with open(os.path.join(ROOT, 'README.md'), encoding='utf-8') as readme:
            lines = readme.read().splitlines()
    except OSError:
        return
    start = next((i for i, line in enumerate(lines) if re.match(r'#+\s+Service addresses\s*$', line)), None)
    if start is None:
        faults.append('README.md: no section "Service addresses"')
        return
    section = []
    for line in lines[start + 1:]:
        if line.startswith('#'):
            break
        section.append(line)
    spelled = set()
    for top in ('src', 'platform'):
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for name in files:
                if name.endswith(('.h', '.cpp')):
                    with open(os.path.join(folder, name), encoding='utf-8', errors='replace') as source:
                        spelled.update(literal for literal in LITERAL_OR_COMMENT.findall(source.read())
                                       if SETTING_KEY.fullmatch(literal))
    for key in dict.fromkeys(SETTING_NAME.findall('\n'.join(section))):
        if key.endswith('/...'):
            read = any(literal.startswith(key[:-3]) for literal in spelled)
        else:
            fixed = re.sub(r'<[^>]*>.*', '', key)
            read = fixed in spelled or any(literal.endswith('_') and fixed.startswith(literal) for literal in spelled)
        if not read:
            faults.append(f'README.md: "Service addresses" names the setting {key}, which nothing in src/ or platform/ reads')


def main():
    try:
        with open(PAGE, encoding='utf-8') as page:
            lines = page.read().splitlines()
    except OSError:
        print(f'check-architecture: no {PAGE}', file=sys.stderr)
        return 2
    check_layers(lines)
    check_services(lines)
    check_threads(lines)
    check_readme_services()
    for fault in faults:
        print(fault)
    if faults:
        print('check-architecture: docs/ARCHITECTURE.md or README.md and the code disagree', file=sys.stderr)
        return 1
    print('check-architecture: the layer, service, thread and lock tables of docs/ARCHITECTURE.md and the README\'s '
          'service addresses are the code\'s')
    return 0


if __name__ == '__main__':
    sys.exit(main())
