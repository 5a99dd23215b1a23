#!/usr/bin/env bash
# Lays out the demo profile: a home of its own with a Documents folder, so that the program's
# preferences, resource folder and application data all live under build/demo/.
set -euo pipefail
build_dir=$1
demo=$2
mkdir -p "$demo/home/Documents" "$demo/home/.config" "$demo/home/.local/share" "$demo/home/.cache"
# A new user's resource folder: the default resource set, copied once; what the demo changed
# since is kept.
if [ ! -e "$demo/home/Documents/Corvandel" ] && [ -d "$build_dir/resources/Corvandel" ]; then
  cp -R "$build_dir/resources/Corvandel" "$demo/home/Documents/Corvandel"
fi
