#!/usr/bin/env bash
# Fails when the parts of the key cell reach into one another: a friend declaration in a header
# of src/cell (the widget, its record, picture and runner and their hosts), or a data member of
# KXCellRecord outside its private part (the record's data is read and changed through its
# accessors only). Prints one line per fault.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"
record=src/cell/cellrecord.h
[ -f "$record" ] || { echo "check-cell-parts: no $record" >&2; exit 2; }

friends=$(grep -nE '^[[:space:]]*friend[[:space:]]' src/cell/*.h | cut -d: -f1,2 \
          | sed "s/\$/: a friend among the cell's parts/" || true)

# Data members at the class's own level while its access is not private: a declaration that
# ends in ";" and is not a function (an initialiser may call one).
data=$(awk '
  /^class KXCellRecord[[:space:]:]/ && !done { inside = 1; depth = 0; opened = 0; access = "private" }
  inside {
    text = $0
    sub(/\/\/.*/, "", text)
    if (depth == 1 && text ~ /^[[:space:]]*(public|protected|private)([[:space:]]+slots)?[[:space:]]*:/) {
      access = text; sub(/^[[:space:]]*/, "", access); sub(/[[:space:]:].*/, "", access)
    } else if (depth == 1 && text ~ /^[[:space:]]*signals[[:space:]]*:/) {
      access = "signals"
    } else if (depth == 1 && access != "private" && !continued && text ~ /;[[:space:]]*$/ \
               && text !~ /^[[:space:]]*(using|class|struct|enum|friend|typedef|Q_[A-Z_]+)[[:space:](;]/) {
      head = text; sub(/=.*/, "", head)
      if (head !~ /\(/)
        printf "%s:%d: a data member of the record outside its private part\n", FILENAME, FNR
    }
    if (text ~ /[(,][[:space:]]*$/) continued = 1
    else if (text ~ /;[[:space:]]*$/) continued = 0
    opens = gsub(/\{/, "{", text); closes = gsub(/\}/, "}", text)
    if (opens > 0) opened = 1
    depth += opens - closes
    if (opened && depth == 0) { inside = 0; done = 1 }
  }
' "$record")

if [ -n "$friends$data" ]; then
  printf '%s\n' "$friends" "$data" | sed '/^$/d'
  echo "check-cell-parts: the cell's parts reach into one another (see src/cell/cellrecord.h)" >&2
  exit 1
fi
echo "check-cell-parts: no friends among the cell's parts; the record's data is private"
