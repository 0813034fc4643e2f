# Writes a zip package for a test: makepackage.py OUT ENTRY...
# Each ENTRY is "name=text" (the text as the entry's content), "name@path" (a file's bytes),
# "name#size" (that many zero bytes, which compress to almost nothing) or "name%size" (that
# many random bytes, which do not compress).
import os
import sys
import zipfile

out = sys.argv[1]
with zipfile.ZipFile(out, 'w', compression=zipfile.ZIP_DEFLATED) as package:
    for entry in sys.argv[2:]:
        for mark in ('=', '@', '#', '%'):
            if mark in entry:
                name, value = entry.split(mark, 1)
                break
        if mark == '=':
            package.writestr(name, value)
        elif mark == '@':
            package.write(value, name)
        else:
            size = int(value)
            with package.open(name, 'w', force_zip64=size > 0x7fffffff) as member:
                chunk = 1 << 20
                left = size
                while left > 0:
                    n = min(chunk, left)
                    member.write(bytes(n) if mark == '#' else os.urandom(n))
                    left -= n
