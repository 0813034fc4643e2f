#!/usr/bin/env bash
# Runs one test on an X server of its own, so the input it simulates reaches only its own
# windows: not another test's running beside it, nor the desktop of whoever runs the tests.
set -euo pipefail

dir=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT

# The server picks a free display number itself and writes it to descriptor 3.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$dir/display" 2>"$dir/server.log" &
server=$!
# Up to 30 s: on a loaded machine the server takes a while to start.
for _ in $(seq 1 300); do
  if [ -s "$dir/display" ]; then
    break
  fi
  if ! kill -0 "$server" 2>/dev/null; then
    cat "$dir/server.log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ ! -s "$dir/display" ]; then
  echo "the private X server did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$dir/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
"$@"
