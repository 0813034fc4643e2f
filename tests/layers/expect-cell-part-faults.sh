#!/usr/bin/env bash
# The cell-parts check on a small tree with friends and public record data: it must fail and
# name each fault, and nothing that keeps to the rule.
. "$(dirname "$0")/checkfixture.sh"
expect_failure bash "$1/scripts/check-cell-parts.sh" "$2"
grep -qx "src/cell/cellrecord.h:27: a friend among the cell's parts" <<<"$out" || fail "the record's friend not found"
grep -qx "src/cell/cellrunner.h:6: a friend among the cell's parts" <<<"$out" || fail "the runner's friend not found"
grep -qx 'src/cell/cellrecord.h:20: a data member of the record outside its private part' <<<"$out" || fail "public field not found"
grep -qx 'src/cell/cellrecord.h:21: a data member of the record outside its private part' <<<"$out" || fail "public field with an initialiser not found"
[ "$(grep -c ': a ' <<<"$out")" -eq 4 ] || fail "declarations that keep to the rule were refused"
echo "PASS"
