#!/usr/bin/env bash
# Builds Kexora and every test once more as a Debug build under AddressSanitizer and
# UndefinedBehaviorSanitizer (folder build-asan) and runs the tests there. Any sanitizer report
# fails its test. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

cmake -S . -B build-asan -G Ninja -DBUILD_TESTING=ON -DCMAKE_BUILD_TYPE=Debug -DKEXORA_SANITIZE=ON
cmake --build build-asan --parallel "$(nproc)"

# Leak reports are off by default: most come from Qt plugins and system libraries loaded at run
# time (scripts/lsan.supp lists the known ones); KEXORA_DETECT_LEAKS=1 turns them on. The web
# engine frees with its own allocator, which AddressSanitizer takes for a size mismatch.
leaks=${KEXORA_DETECT_LEAKS:-0}
# Fatal signals go to our own crash handler, which writes the crash report.
export ASAN_OPTIONS="detect_leaks=$leaks:new_delete_type_mismatch=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:allow_user_segv_handler=1:abort_on_error=0:halt_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

cd build-asan
jobs=$(nproc)
# Everything runs two to three times slower here, so a test bound to a time-out gets a second
# try; a sanitizer report stops the test at once and fails every try.
retry=(--repeat until-pass:2)
# The tests that start the web engine run in the normal build only: Chromium brings its own
# allocator and threads, which the sanitizers misread, and its pages load too slowly here to
# meet the tests' waits. Those tests carry the label "webengine" (a first line naming a web view or the web engine).
skip=(-LE webengine)
if command -v xvfb-run >/dev/null 2>&1 && [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$jobs" "${retry[@]}" "${skip[@]}" "$@"
fi
exec ctest --output-on-failure -j "$jobs" "${retry[@]}" "${skip[@]}" "$@"
