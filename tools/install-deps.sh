#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need, when any is missing.
# Works as root or, for a desktop user, through sudo. Then installs the npm packages that the
# WebSocket peer tests use into the build folder (the first argument, default "build"), so that
# the tests themselves need no network.
set -euo pipefail

build_dir=${1:-build}

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-websockets-dev qt6-multimedia-dev
  libgl-dev libgtest-dev libgmock-dev libbenchmark-dev libssl-dev libjpeg-dev libjpeg-turbo-progs
  osslsigncode
  clang lld libclang-rt-14-dev libjpeg62-turbo-dev
  libxml2-utils xvfb xauth x11-utils libxcb1-dev xdotool imagemagick
  libxcb-xtest0-dev libxcb-keysyms1-dev libxcb-xkb-dev x11-xkb-utils openbox wine
  fluxbox metacity icewm xfwm4 kwin-x11 kwin-style-breeze dbus-daemon mutter xwayland qt6-wayland
  fonts-crosextra-carlito fonts-urw-base35
  espeak-ng lame
  gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  nodejs chromium
  python3 openssl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# A Node.js from another source may bring its own npm, which Debian's npm package conflicts with.
if ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi

install_npm_packages() {
  local ws_version=8.23.0
  local installed="$build_dir/node_modules/ws/package.json"
  if [ -f "$installed" ] && grep -q "\"version\": \"$ws_version\"" "$installed"; then return 0; fi
  mkdir -p "$build_dir"
  local log; log=$(mktemp)
  if ! npm install --prefix "$build_dir" --no-save --no-package-lock --no-audit --no-fund "ws@$ws_version" >"$log" 2>&1; then
    cat "$log"; rm -f "$log"; echo "npm package installation failed." >&2; exit 1
  fi
  rm -f "$log"
}

if [ ${#missing[@]} -eq 0 ]; then install_npm_packages; exit 0; fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
if ! { "${sudo_cmd[@]}" apt-get update -qq && "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log"; rm -f "$log"; echo "Package installation failed." >&2; exit 1
fi
rm -f "$log"
install_npm_packages
