#!/usr/bin/env bash
# Shows a window with opacity 50 % and stay-on-top under Xvfb and prints what xprop sees:
# _NET_WM_WINDOW_OPACITY (127/255 of 0xffffffff) and _NET_WM_STATE_ABOVE.
# Usage: tools/check-window-props.sh [build folder]
set -euo pipefail
build=${1:-build}
tool="$build/tools/corvandel_window_check"
cmake --build "$build" --target corvandel_window_check >/dev/null
xvfb-run -a bash -c '
  "$0" 8000 & pid=$!
  for _ in $(seq 50); do
    id=$(xwininfo -root -tree 2>/dev/null | awk "/\"Corvandel\"/ {print \$1; exit}")
    [ -n "$id" ] && break
    sleep 0.1
  done
  sleep 0.5
  xprop -id "$id" _NET_WM_WINDOW_OPACITY _NET_WM_STATE WM_NAME
  kill $pid
' "$tool"
