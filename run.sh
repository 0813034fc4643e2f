#!/usr/bin/env bash
# Installs what is missing, builds Kexora and starts it.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

# Qt warns at every start of every program without a runtime folder, and sockets belong in one:
# without one the programs get the private folder the application falls back to by itself. Its
# name can be guessed, so whoever made it first owns it: it is taken only when it is this user's
# own real folder, and a fresh one is made otherwise.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  runtime="${TMPDIR:-/tmp}/kexora-$(id -u)"
  if ! mkdir -m 700 "$runtime" 2>/dev/null && { [ -L "$runtime" ] || [ ! -d "$runtime" ] || [ ! -O "$runtime" ]; }; then
    echo "$runtime is not this user's own folder; the runtime folder is a fresh one."
    runtime="$(mktemp -d)"
  fi
  chmod 700 "$runtime"
  export XDG_RUNTIME_DIR="$runtime"
fi

# The build folder this script makes carries this mark, so that it may make it again.
made_here=build/.made-by-run
# A build folder keeps the source folder it was configured for, and CMake refuses it in a tree
# copied or moved elsewhere without a word of what to do.
if [ -f build/CMakeCache.txt ]; then
  cached() { sed -n "s/^$1:[A-Z]*=//p" build/CMakeCache.txt | head -n 1; }
  source_was="$(cached CMAKE_HOME_DIRECTORY)"
  folder_was="$(cached CMAKE_CACHEFILE_DIR)"
  here="$(pwd -P)"
  if [ "$(realpath -m "${source_was:-.}")" != "$here" ] || [ "$(realpath -m "${folder_was:-build}")" != "$(realpath -m build)" ]; then
    if [ ! -f "$made_here" ]; then
      {
        echo "build/ was configured for the tree in ${source_was:-another folder}, not for this one ($here):"
        echo "the tree was copied or moved, and CMake cannot use that build folder here."
        echo "./run.sh did not make it, so it is left as it is. Remove it and run ./run.sh again:"
        echo "  rm -rf build && ./run.sh"
        echo "or configure a build folder for this tree with the options you gave it before."
      } >&2
      exit 1
    fi
    # Made afresh, it keeps whether it builds the tests.
    testing="$(cached BUILD_TESTING)"
    echo "build/ was made by ./run.sh for the tree in $source_was; making it afresh for this one ($here)."
    rm -rf build
  fi
fi
# A fresh folder is configured without the tests; one configured already keeps its choices (a
# folder with the tests stays one, so its test programs are built and current).
if [ -f build/CMakeCache.txt ]; then
  cmake -S . -B build >/dev/null
else
  cmake -S . -B build -G Ninja -DBUILD_TESTING="${testing:-OFF}" >/dev/null
  touch "$made_here"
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
    export KEXORA_VIRTUAL_CONTROL="$XDG_RUNTIME_DIR/kexora-virtual-$(id -u).sock"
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
