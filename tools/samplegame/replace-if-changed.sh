#!/usr/bin/env bash
# Puts a newly made sample game installation in place of the one before, unless they hold the
# same files with the same content: then the one before stays, dates and all. A rebuild of the
# program remakes the installation, and new dates alone would tell the demo's profile that its
# map files changed and ask to redraw every map.
#
#   replace-if-changed.sh <new folder> <folder>
set -euo pipefail
made=$1
kept=$2
if [ -d "$kept" ] && diff -r -q -x made "$made" "$kept" >/dev/null 2>&1; then
  rm -rf "$made"
else
  rm -rf "$kept"
  mv "$made" "$kept"
fi
