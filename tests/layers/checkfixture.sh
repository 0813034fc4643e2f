# Sourced by the checks' own tests. `expect_failure COMMAND...` runs a check on its fixture tree,
# prints what it said (kept in `out`) and stops the test unless the check failed with status 1.
set -uo pipefail
fail() { echo "FAIL: $*"; exit 1; }
expect_failure() {
  out=$("$@" 2>&1)
  local rc=$?
  printf '%s\n' "$out"
  [ "$rc" -eq 1 ] || fail "exit status $rc, expected 1"
}
