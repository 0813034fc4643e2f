#!/usr/bin/env bash
# Installs what is missing, builds Kexora and every test, and runs the tests with CTest.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh
# Every include keeps to the layer order (the table in src/CMakeLists.txt) and the cells' door to
# the plugin system; the code map's layer, service, thread and lock tables are the code's.
bash scripts/check-layers.sh
python3 scripts/check-architecture.py
# Every C++ file is written as .clang-format says.
bash scripts/check-format.sh
cmake -S . -B build -G Ninja -DBUILD_TESTING=ON
# A build that stops says how much room the disk had: a full disk stops it without a word of
# its own.
if ! cmake --build build --parallel "$(nproc)"; then
  df -h . "${TMPDIR:-/tmp}" >&2 || true
  exit 1
fi

cd build
jobs=$(nproc)
# Widget tests run offscreen (set per test); web views need a display, given by xvfb-run.
if command -v xvfb-run >/dev/null 2>&1 && [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$jobs" "$@"
fi
exec ctest --output-on-failure -j "$jobs" "$@"
