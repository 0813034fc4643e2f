#!/usr/bin/env bash
# The format check on a small tree kept in a temporary folder, with the project's .clang-format:
# it must fail and name the file that differs, and neither the file that keeps the style nor one
# under tests/fixtures; and name a commit git blame is to look past that is not a whole commit id.
. "$(dirname "$0")/checkfixture.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/low" "$tree/tests/fixtures/low"
cp "$1/.clang-format" "$tree/"
printf 'int kept(int value)\n{\n    return value + 1;\n}\n' > "$tree/src/low/kept.cpp"
printf 'int differs(int value) {\n  return value+1;\n}\n' > "$tree/src/low/differs.cpp"
cp "$tree/src/low/differs.cpp" "$tree/tests/fixtures/low/fixture.cpp"
printf '# the reformat\n%s\na414a37a\n' "$(printf 'a%.0s' {1..40})" > "$tree/.git-blame-ignore-revs"
expect_failure bash "$1/scripts/check-format.sh" "$tree"
grep -qx 'src/low/differs.cpp: not formatted as .clang-format says' <<<"$out" \
  || fail "the file that differs was not named"
grep -qE 'kept.cpp|fixture.cpp' <<<"$out" && fail "a formatted file or a fixture was named"
grep -qx '.git-blame-ignore-revs: a414a37a is not a whole commit id' <<<"$out" \
  || fail "a shortened commit id for git blame was not named"
grep -qE 'aaaa|reformat' <<<"$out" && fail "a whole commit id or a comment for git blame was named"
echo "PASS"
