#!/usr/bin/env python3
"""Fails when docs/ARCHITECTURE.md says of the code's structure what the code does not hold.

- The table under "Who uses whom" is the layer table of src/CMakeLists.txt, row for row: each
  folder in the same order, naming the same folders after it.
- The table under "Services" has one row per interface that src/ asks for with
  KXServices::get<I>() or provides with KXServices::provide<I>(): the header that declares it, the
  folders that ask for it and the files that provide it, exactly; an interface that is asked for
  and provided nowhere is a fault of its own.

Prints one line per disagreement and exits 1; exits 0 when the page and the code agree.
Usage: check-architecture.py [<root>]   (the folder holding src/ and docs/)
"""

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


def main():
    try:
        with open(PAGE, encoding='utf-8') as page:
            lines = page.read().splitlines()
    except OSError:
        print(f'check-architecture: no {PAGE}', file=sys.stderr)
        return 2
    check_layers(lines)
    check_services(lines)
    for fault in faults:
        print(fault)
    if faults:
        print('check-architecture: docs/ARCHITECTURE.md and the code disagree', file=sys.stderr)
        return 1
    print('check-architecture: the layer and service tables of docs/ARCHITECTURE.md are the code\'s')
    return 0


if __name__ == '__main__':
    sys.exit(main())
