#!/usr/bin/env bash
# Installs what is missing, builds Kexora and starts it.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh
# A fresh folder is configured without the tests; one configured already keeps its choices (a
# folder with the tests stays one, so its test programs are built and current).
if [ -f build/CMakeCache.txt ]; then
  cmake -S . -B build >/dev/null
else
  cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build build --parallel "$(nproc)" --target Kexora kxvirtualctl kxdevicemonitor

# Only a keypad this edition supports counts, told by its USB ids (a touchpad, a keyboard or a
# headset has HID nodes too); without one the application gets a virtual keypad.
if [ -z "${KEXORA_VIRTUAL_DEVICES:-}" ]; then
  status=0
  attached="$(./build/bin/kxdevicemonitor --keypads)" || status=$?
  if [ "$status" -eq 0 ]; then
    sed -n 's/^keypad: /Attached keypad: /p' <<<"$attached"
    echo "No virtual keypad is made (KEXORA_VIRTUAL_DEVICES=Xamon49E ./run.sh adds one)."
  else
    if [ "$status" -eq 3 ]; then
      why="no keypad this edition supports is attached"
    else
      why="the attached keypads could not be told (kxdevicemonitor --keypads ended with status $status)"
    fi
    # The edition's default model, so the keypad is one this build supports.
    export KEXORA_VIRTUAL_DEVICES="Xamon49E:VIRTUAL0001"
    export KEXORA_VIRTUAL_CONTROL="${XDG_RUNTIME_DIR:-/tmp}/kexora-virtual-$(id -u).sock"
    echo "Virtual keypad $KEXORA_VIRTUAL_DEVICES: $why (control socket $KEXORA_VIRTUAL_CONTROL, see README)"
    sed -n 's/^not a keypad of this edition: /  not a keypad of this edition: /p' <<<"$attached"
  fi
else
  echo "Virtual keypads from KEXORA_VIRTUAL_DEVICES: $KEXORA_VIRTUAL_DEVICES"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Kexora under a virtual X server (xvfb-run)."
  exec xvfb-run -a ./build/bin/Kexora "$@"
fi
exec ./build/bin/Kexora "$@"
