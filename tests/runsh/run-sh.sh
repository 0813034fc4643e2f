#!/usr/bin/env bash
# ./run.sh on a small tree of its own: the real run.sh beside a CMake project that makes stand-ins
# of the programs it builds and starts, so it runs in a moment and starts nothing real.
#   run-sh.sh <source root> moved-tree | runtime-folder
set -u
root=$1 what=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch/tmp DISPLAY=:none
mkdir -p "$TMPDIR"
unset XDG_RUNTIME_DIR WAYLAND_DISPLAY KEXORA_VIRTUAL_DEVICES KEXORA_VIRTUAL_CONTROL
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# A tree with run.sh, an installer that has nothing to install and a project whose three targets
# are programs that say what they were given: the application its folder and runtime folder, the
# keypad check that no keypad is attached.
make_tree() {
  local tree=$1
  mkdir -p "$tree/scripts"
  cp "$root/run.sh" "$tree/run.sh"
  printf '#!/bin/sh\nexit 0\n' > "$tree/scripts/install-deps.sh"
  cat > "$tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(runtree NONE)
option(BUILD_TESTING "" ON)
set(bin "${CMAKE_BINARY_DIR}/bin")
file(MAKE_DIRECTORY "${bin}")
file(WRITE "${bin}/Kexora" "#!/bin/sh\necho \"program: ${CMAKE_SOURCE_DIR}\"\necho \"runtime: $XDG_RUNTIME_DIR\"\necho \"control: $KEXORA_VIRTUAL_CONTROL\"\n")
file(WRITE "${bin}/kxdevicemonitor" "#!/bin/sh\nexit 3\n")
file(WRITE "${bin}/kxvirtualctl" "#!/bin/sh\nexit 0\n")
file(CHMOD "${bin}/Kexora" "${bin}/kxdevicemonitor" "${bin}/kxvirtualctl"
     PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
add_custom_target(Kexora)
add_custom_target(kxvirtualctl)
add_custom_target(kxdevicemonitor)
CMAKE
}

# Runs the tree's run.sh; its output in $out, its status in $status.
run() {
  out=$(bash "$1/run.sh" 2>&1)
  status=$?
}

case $what in
moved-tree)
  # A build folder run.sh made is made afresh in a copy of the tree, keeping its test choice.
  make_tree "$scratch/first"
  run "$scratch/first"
  [ "$status" -eq 0 ] || fail "run.sh in a fresh tree ended with $status: $out"
  grep -qx "program: $scratch/first" <<<"$out" || fail "the fresh tree's program did not start: $out"
  cmake -S "$scratch/first" -B "$scratch/first/build" -DBUILD_TESTING=ON >/dev/null
  cp -a "$scratch/first" "$scratch/copy"
  run "$scratch/copy"
  [ "$status" -eq 0 ] || fail "run.sh in a copied tree ended with $status: $out"
  grep -q "making it afresh" <<<"$out" || fail "run.sh did not say it made the build folder afresh: $out"
  grep -qx "program: $scratch/copy" <<<"$out" || fail "the copy's own program did not start: $out"
  grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$scratch/copy" "$scratch/copy/build/CMakeCache.txt" \
    || fail "the copy's build folder is not configured for the copy"
  grep -qx "BUILD_TESTING:BOOL=ON" "$scratch/copy/build/CMakeCache.txt" || fail "the test choice was lost"
  # Run again there, it is the tree's own and stays.
  touch "$scratch/copy/build/kept"
  run "$scratch/copy"
  [ "$status" -eq 0 ] && [ -f "$scratch/copy/build/kept" ] || fail "a build folder of this tree was made again: $out"

  # One configured by hand is left alone, and run.sh says what to do.
  make_tree "$scratch/own"
  cmake -S "$scratch/own" -B "$scratch/own/build" -G Ninja >/dev/null
  mv "$scratch/own" "$scratch/moved"
  touch "$scratch/moved/build/kept"
  run "$scratch/moved"
  [ "$status" -ne 0 ] || fail "run.sh went on with a build folder of another tree: $out"
  grep -qF "rm -rf build && ./run.sh" <<<"$out" || fail "run.sh did not say what to do: $out"
  grep -qF "$scratch/own" <<<"$out" || fail "run.sh did not name the tree the folder was made for: $out"
  grep -q "CMakeCache.txt directory" <<<"$out" && fail "CMake's own refusal came first: $out"
  [ -f "$scratch/moved/build/kept" ] || fail "a build folder run.sh did not make was removed"
  ;;
runtime-folder)
  # Without a runtime folder the programs get this user's own private one, the one the
  # application falls back to by itself; the virtual keypad's control socket lies in it.
  make_tree "$scratch/tree"
  own="$TMPDIR/kexora-$(id -u)"
  run "$scratch/tree"
  [ "$status" -eq 0 ] || fail "run.sh ended with $status: $out"
  grep -qx "runtime: $own" <<<"$out" || fail "the program was not given $own: $out"
  [ "$(stat -c '%a %u' "$own")" = "700 $(id -u)" ] || fail "$own is not this user's private folder"
  grep -qx "control: $own/kexora-virtual-$(id -u).sock" <<<"$out" || fail "the control socket is not in $own: $out"
  # One that is too open is narrowed; a link in its place is not followed.
  chmod 755 "$own"
  run "$scratch/tree"
  [ "$(stat -c '%a' "$own")" = 700 ] || fail "a too open runtime folder was not narrowed"
  rm -rf "$own"
  mkdir "$scratch/elsewhere"
  ln -s "$scratch/elsewhere" "$own"
  run "$scratch/tree"
  [ "$status" -eq 0 ] || fail "run.sh ended with $status beside a link: $out"
  given=$(sed -n 's/^runtime: //p' <<<"$out")
  { [ -n "$given" ] && [ "$given" != "$own" ] && [ -d "$given" ] && [ ! -L "$given" ]; } \
    || fail "a link was taken as the runtime folder: $out"
  [ "$(stat -c '%a' "$given" 2>/dev/null)" = 700 ] || fail "the fresh runtime folder $given is not private"
  # One the session gives is kept.
  mkdir -m 700 "$scratch/session"
  out=$(XDG_RUNTIME_DIR=$scratch/session bash "$scratch/tree/run.sh" 2>&1)
  grep -qx "runtime: $scratch/session" <<<"$out" || fail "the session's runtime folder was replaced: $out"
  ;;
*)
  echo "usage: run-sh.sh <source root> moved-tree|runtime-folder" >&2
  exit 2
  ;;
esac
[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
