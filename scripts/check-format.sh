#!/usr/bin/env bash
# Fails when a C++ file of src/, platform/, tools/ or tests/ is not written as .clang-format says.
# Prints one line per file that differs and exits 1; exits 0 when every file keeps the style.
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
if [ -n "$differing" ]; then
  printf '%s: not formatted as .clang-format says\n' $differing
  echo "check-format: $(wc -l <<<"$differing") of ${#files[@]} files differ from .clang-format;" \
       "format them with: $formatter -i --style=file FILE..." >&2
  exit 1
fi
echo "check-format: ${#files[@]} files are formatted as .clang-format says"
