#!/usr/bin/env bash
# Installs what is missing, builds Kexora and starts it.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF >/dev/null
cmake --build build --parallel "$(nproc)" --target Kexora kxvirtualctl kxdevicemonitor

# With no keypad attached the application offers a virtual one.
if [ -z "${KEXORA_VIRTUAL_DEVICES:-}" ] && ! ls /dev/hidraw* >/dev/null 2>&1; then
  # The edition's default model, so the keypad is one this build supports.
  export KEXORA_VIRTUAL_DEVICES="Xamon49E:VIRTUAL0001"
  export KEXORA_VIRTUAL_CONTROL="${XDG_RUNTIME_DIR:-/tmp}/kexora-virtual-$(id -u).sock"
  echo "Virtual keypad $KEXORA_VIRTUAL_DEVICES (control socket $KEXORA_VIRTUAL_CONTROL, see README)"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Kexora under a virtual X server (xvfb-run)."
  exec xvfb-run -a ./build/bin/Kexora "$@"
fi
exec ./build/bin/Kexora "$@"
