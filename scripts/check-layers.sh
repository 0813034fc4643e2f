#!/usr/bin/env bash
# Fails when a source file includes a folder its layer may not use. The layers are the table of
# kexora_layer() lines in src/CMakeLists.txt: a folder under src/ may include itself, the folders
# it names after USES and, in turn, what those use; the device library under platform/ includes
# nothing of src/. Prints one line per offending include. Then the doors: the layers that hold key
# cells reach the plugin system only through their services.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
table="$root/src/CMakeLists.txt"
[ -f "$table" ] || { echo "check-layers: no $table" >&2; exit 2; }

# One line per layer: "<folder> <used folder>...".
layers=$(awk -f "$(dirname "$0")/layertable.awk" "$table")
if [ -z "$layers" ]; then
  echo "check-layers: no kexora_layer() lines in $table" >&2
  exit 2
fi

# The files to look at: every source and header under src/<folder>/ and platform/.
files=$(cd "$root" && find src platform -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

cd "$root"
failed=0
# shellcheck disable=SC2086
printf '%s\n' $files | awk -v layers="$layers" '
  BEGIN {
    n = split(layers, lines, "\n")
    for (i = 1; i <= n; i++) {
      m = split(lines[i], word, " ")
      known[word[1]] = 1
      uses[word[1]] = ""
      for (j = 2; j <= m; j++) uses[word[1]] = uses[word[1]] " " word[j]
    }
    # What each layer may reach: the closure of its uses.
    for (name in known) {
      delete seen; todo = uses[name]; reach[name] = " "
      while (todo != "") {
        split(todo, queue, " "); todo = ""
        for (k in queue) {
          u = queue[k]
          if (u == "" || (u in seen)) continue
          seen[u] = 1; reach[name] = reach[name] u " "; todo = todo " " uses[u]
        }
      }
    }
    bad = 0
  }
  {
    file = $0
    split(file, part, "/")
    top = part[1]; folder = part[2]
    if (top == "src" && !(folder in known)) {
      printf "%s: src/%s has no line in the layer table of src/CMakeLists.txt\n", file, folder
      bad = 1; undeclared[folder] = 1
    }
    line = 0
    while ((getline text < file) > 0) {
      line++
      if (text !~ /^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]/) continue
      target = text
      sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]/, "", target)
      sub(/[">].*$/, "", target)
      if (target !~ /\//) continue
      split(target, step, "/")
      into = step[1]
      if (into == ".." ) {
        printf "%s:%d: includes %s: name the folder instead of climbing out of it\n", file, line, target
        bad = 1; continue
      }
      if (!(into in known) && system("test -d src/" into) != 0) continue
      if (top == "platform") {
        printf "%s:%d: includes %s: the device library under platform/ does not see src/\n", file, line, target
        bad = 1; continue
      }
      if (into == folder) continue
      if (index(reach[folder], " " into " ") == 0) {
        printf "%s:%d: includes %s: layer %s may not use %s\n", file, line, target, folder, into
        bad = 1
      }
    }
    close(file)
  }
  END { exit bad }
' && echo "check-layers: every include follows the layer table" || {
  echo "check-layers: includes against the layer order (see the table in src/CMakeLists.txt)" >&2
  failed=1
}

# The layers that hold key cells reach the plugin system only through the services the assembly
# provides (the cells and views through CellPluginSystem, the canvas through its plugin services):
# whether a plugin system runs is the window's choice. So no file of theirs calls the plugin
# server or manager by its class (its instance or other static functions); the one exception is
# the cells' door itself, whose default answers from the running server.
door_folders="cell device canvas"
door_file="src/cell/cellpluginsystem.cpp"
reaches=""
for folder in $door_folders; do
  [ -d "src/$folder" ] || continue
  found=$(grep -rnE --include='*.cpp' --include='*.h' '(^|[^&A-Za-z0-9_])KXPlugin(Server|Manager)::[A-Za-z_]+[[:space:]]*\(' "src/$folder" \
            | grep -v "^$door_file:" || true)
  [ -n "$found" ] && reaches="$reaches$found"$'\n'
done
if [ -n "$reaches" ]; then
  printf '%s' "$reaches" | sed -E 's/^([^:]+:[0-9]+):.*/\1: reaches the plugin system by its class: ask CellPluginSystem or the canvas'"'"'s plugin services/'
  echo "check-layers: cells, views and the canvas reach the plugin system only through their services" >&2
  failed=1
else
  echo "check-layers: cells, views and the canvas reach the plugin system through their services"
fi
exit "$failed"
