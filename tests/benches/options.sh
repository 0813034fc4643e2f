#!/usr/bin/env bash
# The small programs beside the application take only the options they know and whole numbers
# where they ask for numbers (usage on standard error, exit status 2), and a benchmark stopped
# with a signal leaves no throw-away home behind.
#   options.sh <kxcomposebench> <kxpluginbench> <kxhandoverbench> <kxbuiltinmedia>
set -u
compose=$1 plugin=$2 handover=$3 media=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch/tmp QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$TMPDIR" "$scratch/work" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cd "$scratch/work" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Refused before anything is made: status 2, usage on standard error, nothing on standard output.
refused() {
    local out err status
    out=$("$@" 2>"$scratch/err"); status=$?
    err=$(cat "$scratch/err")
    [ "$status" -eq 2 ] || fail "$* ended with $status, not 2"
    grep -qi 'usage' <<<"$err" || fail "$* said no usage on standard error"
    [ -z "$out" ] || fail "$* wrote to standard output: $out"
}
refused "$compose" --rounds abc Xamon49E
refused "$compose" --rounds
refused "$compose" --frobnicate
refused "$plugin" abc
refused "$plugin" 5
refused "$plugin" --frobnicate
refused "$plugin" --idle --coldstart
refused "$plugin" --coldstart 2x
refused "$handover" --runs abc
refused "$handover" --frobnicate
refused "$handover" extra
refused "$media" --frobnicate
refused "$media"
[ -z "$(ls -A "$TMPDIR")" ] || fail "a refused run left $(ls -A "$TMPDIR")"

# Help is an answer, not a folder to fill.
help=$("$media" --help 2>/dev/null); status=$?
[ "$status" -eq 0 ] || fail "kxbuiltinmedia --help ended with $status"
grep -q 'usage' <<<"$help" || fail "kxbuiltinmedia --help printed no usage"
[ -z "$(ls -A "$scratch/work")" ] || fail "kxbuiltinmedia made $(ls -A "$scratch/work")"

# Stopped mid-run, a benchmark ends by the signal and takes its home with it.
stopped() {
    local signal=$1 name=$2; shift 2
    "$@" >/dev/null 2>&1 &
    local pid=$! waited=0
    # Until its home holds what the run puts there.
    until [ -n "$(find "$TMPDIR" -mindepth 2 -path "$TMPDIR/$name-*" -print -quit 2>/dev/null)" ]; do
        kill -0 "$pid" 2>/dev/null || { fail "$name ended before it was stopped"; return; }
        [ "$waited" -lt 1200 ] || { fail "$name made no home"; kill -KILL "$pid"; return; }
        sleep 0.05; waited=$((waited + 1))
    done
    kill "-$signal" "$pid"
    wait "$pid"; local status=$?
    [ "$status" -gt 128 ] || fail "$name stopped with SIG$signal ended with $status"
    [ -z "$(ls -A "$TMPDIR")" ] || fail "$name stopped with SIG$signal left $(ls -A "$TMPDIR")"
    rm -rf "${TMPDIR:?}"/*
}
stopped TERM kxcomposebench "$compose" --rounds 100000 Xamon49E
stopped INT kxpluginbench "$plugin" 100000

[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
