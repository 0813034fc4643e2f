#!/usr/bin/env bash
# The layer check on a small tree with one fault of each kind: it must fail and name each fault,
# and nothing that keeps to the order or goes through the cells' door.
. "$(dirname "$0")/checkfixture.sh"
expect_failure bash "$1/scripts/check-layers.sh" "$2"
grep -qx 'src/mid/upward.cpp:2: includes high/high.h: layer mid may not use high' <<<"$out" || fail "upward include not found"
grep -qx 'platform/lib/lib.cpp:2: includes low/low.h: the device library under platform/ does not see src/' <<<"$out" || fail "platform include not found"
grep -q '^src/stray/stray.h: src/stray has no line in the layer table' <<<"$out" || fail "undeclared folder not found"
grep -q 'high/high.cpp' <<<"$out" && fail "an include two layers down was refused"
[ "$(grep -cE '^[^ ]+:[0-9]+: includes ' <<<"$out")" -eq 2 ] || fail "other includes were refused"
grep -qx 'src/cell/reach.cpp:3: reaches the plugin system by its class: ask CellPluginSystem or the canvas'"'"'s plugin services' <<<"$out" \
  || fail "a cell calling the plugin server by its class was not found"
grep -q '^src/cell/reach.cpp:4: reaches the plugin system' <<<"$out" || fail "a cell calling the plugin manager by its class was not found"
grep -qE '^src/cell/(reach.cpp:2|cellpluginsystem.cpp)' <<<"$out" && fail "a member pointer or the cells' door was refused"
echo "PASS"
