#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need, when any is missing.
# Works as root or, for a desktop user, through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-websockets-dev qt6-multimedia-dev
  libgl-dev libgtest-dev libgmock-dev libbenchmark-dev libssl-dev libjpeg-dev libjpeg-turbo-progs
  clang libclang-rt-14-dev libjpeg62-turbo-dev
  libxml2-utils xvfb xauth x11-utils
  fonts-crosextra-carlito
  espeak-ng lame
  gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
if ! { "${sudo_cmd[@]}" apt-get update -qq && "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log"; rm -f "$log"; echo "Package installation failed." >&2; exit 1
fi
rm -f "$log"
