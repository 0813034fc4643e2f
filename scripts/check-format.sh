#!/usr/bin/env bash
# Fails when a C++ file of src/, platform/, tools/ or tests/ is not written as .clang-format says.
# Prints one line per file that differs and exits 1; exits 0 when every file keeps the style.
# It also holds .git-blame-ignore-revs, the reformat's commit id that git blame looks past, to
# whole commit ids.
# The formatter is clang-format 14 by name (scripts/install-deps.sh installs it): another major
# version lays some lines out otherwise, and every machine must agree.
# Usage: check-format.sh [<root>]   (the folder holding .clang-format)
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
formatter=clang-format-14
[ -f "$root/.clang-format" ] || { echo "check-format: no $root/.clang-format" >&2; exit 2; }
if ! command -v "$formatter" >/dev/null 2>&1; then
  echo "check-format: $formatter is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
version=$("$formatter" --version | sed -nE 's/.*version ([0-9]+)\..*/\1/p')
if [ "$version" != 14 ]; then
  echo "check-format: $formatter is version ${version:-unknown}; the style is held with version 14" >&2
  exit 2
fi

cd "$root"
# The fixtures are the checks' own test data, laid out as each test needs; node_modules are the
# tests' peers.
mapfile -t files < <(find src platform tools tests \( -path tests/fixtures -o -name node_modules \) -prune \
                       -o -type f \( -name '*.h' -o -name '*.cpp' \) -print 2>/dev/null | sort)
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no C++ files under $root" >&2
  exit 2
fi
# Each file that differs once, in order. Every batch prints its own names at once, so the
# parallel batches do not mix their lines.
differing=$(printf '%s\0' "${files[@]}" \
  | xargs -0 -n 40 -P "$(nproc)" sh -c '"$0" --style=file --dry-run "$@" 2>&1 \
      | sed -nE "s/^([^:]+):[0-9]+:[0-9]+: (warning|error): code should be clang-formatted.*/\1/p" | sort -u' \
      "$formatter" \
  | sort -u)
# The commits git blame looks past (the one-time reformat): git stops on a line that is not a
# whole commit id, so each is one, and a commit of this history when the history is here.
revs_faults=""
if [ -f .git-blame-ignore-revs ]; then
  whole_history=""
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1 \
      && [ "$(git rev-parse --show-toplevel)" = "$(pwd -P)" ] \
      && [ "$(git rev-parse --is-shallow-repository)" = false ]; then
    whole_history=yes
  fi
  while IFS= read -r rev || [ -n "$rev" ]; do
    rev="${rev%%#*}"
    rev="${rev//[[:space:]]/}"
    [ -z "$rev" ] && continue
    if ! [[ "$rev" =~ ^[0-9a-f]{40}$ ]]; then
      revs_faults+=".git-blame-ignore-revs: $rev is not a whole commit id"$'\n'
    elif [ -n "$whole_history" ] && ! git cat-file -e "$rev^{commit}" 2>/dev/null; then
      revs_faults+=".git-blame-ignore-revs: $rev is no commit of this history"$'\n'
    fi
  done < .git-blame-ignore-revs
fi
if [ -n "$revs_faults" ]; then
  printf '%s' "$revs_faults"
fi
if [ -n "$differing" ]; then
  printf '%s: not formatted as .clang-format says\n' $differing
  echo "check-format: $(wc -l <<<"$differing") of ${#files[@]} files differ from .clang-format;" \
       "format them with: $formatter -i --style=file FILE..." >&2
  exit 1
fi
[ -n "$revs_faults" ] && exit 1
echo "check-format: ${#files[@]} files are formatted as .clang-format says"
