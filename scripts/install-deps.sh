#!/usr/bin/env bash
# Installs the Debian packages Kexora builds, runs and tests with. Idempotent: only what is
# missing is installed, so a second run costs one dpkg query.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config lld
  # The formatter that scripts/check-format.sh holds the code to, by its major version.
  clang-format-14
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-svg-dev
  qt6-websockets-dev qt6-multimedia-dev qt6-5compat-dev qt6-webengine-dev qt6-webchannel-dev
  qt6-networkauth-dev qt6-image-formats-plugins qt6-l10n-tools qt6-tools-dev-tools qt6-translations-l10n
  libgl-dev libxkbcommon-dev
  libavformat-dev libavcodec-dev libavfilter-dev libswscale-dev libavutil-dev
  nlohmann-json3-dev libcpp-httplib-dev libssl-dev libcurl4-openssl-dev
  libhidapi-dev libudev-dev libarchive-dev libxtst-dev libx11-dev libpng-dev
  xvfb xauth nodejs fonts-dejavu-core xdg-utils trayer
  # A real window manager for the tests that check where windows stand once it has placed them.
  openbox
  fonts-noto-cjk fonts-noto-core fonts-comfortaa fonts-quicksand fonts-arphic-ukai fonts-arphic-uming
  pulseaudio-utils playerctl
  # The soundboard's players: Qt's GStreamer backend fails without the base plugins.
  gstreamer1.0-plugins-base
  pulseaudio dbus-daemon libglib2.0-bin libglib2.0-dev gsettings-desktop-schemas
  qtkeychain-qt6-dev openssl libqrencode-dev zbar-tools
  # A real desktop keyring for the secrets store's tests, its command-line client for checks, and
  # the prompter that shows its unlock prompt on the test's display.
  gnome-keyring libsecret-tools gcr
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# Some Node.js builds carry npm themselves; Debian's own comes as a package of its own.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

# The tests' peers (the plugin protocol client's WebSocket library), exactly as locked.
install_test_peers() {
  local tests_dir stamp sum
  tests_dir="$(cd "$(dirname "$0")/.." && pwd)/tests"
  stamp="$tests_dir/node_modules/.installed-lock.sha256"
  sum="$(sha256sum "$tests_dir/package-lock.json" | cut -d' ' -f1)"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$sum" ]; then
    return 0
  fi
  echo "Installing the test peers from tests/package-lock.json"
  (cd "$tests_dir" && npm ci --no-audit --no-fund --ignore-scripts)
  echo "$sum" > "$stamp"
}

if [ ${#missing[@]} -eq 0 ]; then
  install_test_peers
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    # Nothing can be installed from here: say what is missing and how root installs it.
    {
      echo "Missing packages: ${missing[*]}"
      echo "This user is not root and sudo is not installed, so they cannot be installed from here."
      echo "Install them as root, then run the command again:"
      echo "  su -c 'apt-get update && apt-get install --no-install-recommends ${missing[*]}'"
    } >&2
    exit 1
  fi
  SUDO="sudo"
fi

echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
install_test_peers
