#!/usr/bin/env bash
# The format check on a small tree kept in a temporary folder, with the project's .clang-format:
# it must fail and name the file that differs, and neither the file that keeps the style nor one
# under tests/fixtures.
. "$(dirname "$0")/checkfixture.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/low" "$tree/tests/fixtures/low"
cp "$1/.clang-format" "$tree/"
printf 'int kept(int value)\n{\n    return value + 1;\n}\n' > "$tree/src/low/kept.cpp"
printf 'int differs(int value) {\n  return value+1;\n}\n' > "$tree/src/low/differs.cpp"
cp "$tree/src/low/differs.cpp" "$tree/tests/fixtures/low/fixture.cpp"
expect_failure bash "$1/scripts/check-format.sh" "$tree"
grep -qx 'src/low/differs.cpp: not formatted as .clang-format says' <<<"$out" \
  || fail "the file that differs was not named"
grep -qE 'kept.cpp|fixture.cpp' <<<"$out" && fail "a formatted file or a fixture was named"
echo "PASS"
