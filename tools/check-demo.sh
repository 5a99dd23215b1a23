#!/usr/bin/env bash
# Checks the demo on a private X server with a window manager (openbox, as a desktop has one):
# runs it as `make run` does (tools/run-demo.sh), takes screenshots some seconds apart (the own
# character walking with its trail, the group's two members, their chat in the chat window),
# raises the panic alarm with the global hot key held through xdotool and looks for the call in
# the group server's log, then closes the program and checks that no demo process is left; a
# second run is ended with Ctrl+C (SIGINT to the whole process group, as a terminal sends it)
# and checked the same way.
#
#   tools/check-demo.sh [BUILD_DIR [SCREENSHOT_DIR [DEMO_DIR]]]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
out=${2:-$build/demo-screens}
demo=${3:-$build/demo}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
# The searches of the checks survive windows that go while they look (tools/demo-bin/xdotool).
case ":$PATH:" in *":$here/demo-bin:"*) ;; *) export PATH="$here/demo-bin:$PATH" ;; esac

# xdotool, openbox and xprop come with tools/install-deps.sh; the screenshots need ImageMagick's import.
for tool in xvfb-run xdotool openbox xprop xwininfo import python3; do
  command -v "$tool" >/dev/null || { echo "check-demo: $tool is missing (apt-get install xvfb xdotool openbox x11-utils imagemagick python3)" >&2; exit 2; }
done

if [ -z "${CHECK_DEMO_INSIDE:-}" ]; then
  exec env CHECK_DEMO_INSIDE=1 xvfb-run -a -s "-screen 0 1280x900x24 -nolisten tcp" bash "$0" "$build" "$out" "$demo"
fi
export QT_QPA_PLATFORM=xcb

# The window manager first: it frames, places, stacks and focuses the windows, as on a desktop.
# It ends with this script.
openbox --sm-disable >"$out/openbox.log" 2>&1 &
window_manager_pid=$!
trap 'kill "$window_manager_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "check-demo: openbox did not start (see $out/openbox.log)" >&2
  exit 2
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
shot() { import -window root "$out/$1.png" && echo "screenshot $out/$1.png"; }
# The demo's processes, looked for by their programs' paths (only looked for, never signalled).
leftovers() { pgrep -f "$build/(bin/corvandel|tools/group-server|tools/corvandel_position_feeder)" || true; }

# The demo in a process group of its own, with SIGINT handled as in a terminal's foreground
# (a shell starts its background jobs with SIGINT ignored, and the demo could not trap it).
start_demo() {
  python3 -c 'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL); os.setsid(); os.execvp(sys.argv[1], sys.argv[1:])' \
    bash "$here/run-demo.sh" "$build" "$demo" >"$out/run-demo-$1.log" 2>&1 &
  demo_pid=$!
  main_window=$(timeout 300 xdotool search --sync --onlyvisible --name '^Corvandel [0-9]' | head -n 1) || true
  [ -n "$main_window" ] || { fail "no main window"; return 1; }
}

# Where window $1's content stands on the screen and its size, as "x y width height". (xdotool's
# getwindowgeometry counts a window manager's frame in twice.)
window_box() {
  xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ {x = $2} /Absolute upper-left Y/ {y = $2}
    /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {printf "%d %d %d %d\n", x, y, w, h}'
}

# The main window at the screen's top left, 900 by 650: the chat window goes right of it. The
# window manager would put it where it stood when the program last closed.
place_main_window() {
  xdotool windowsize "$main_window" 900 650
  xdotool windowmove "$main_window" 0 0
  sleep 0.5
}

wait_gone() {
  for _ in $(seq 1 100); do
    kill -0 "$demo_pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 0.5
  if kill -0 "$demo_pid" 2>/dev/null; then fail "$1: the demo script still runs"; fi
  local left; left=$(leftovers)
  if [ -n "$left" ]; then fail "$1: demo processes left: $left"; else echo "$1: no demo process left"; fi
}

# A stored frame far larger than the screen (WindowX and WindowY 50, WindowW and WindowH
# 32767): the profile is laid out first and the frame written into its settings, as the program
# would have stored it, so that run 1 starts with it.
store_huge_frame() {
  bash "$here/prepare-demo.sh" "$build" "$demo"
  python3 - "$demo/home/.config/Corvandel Client.xml" <<'PY'
import os, sys
import xml.etree.ElementTree as tree
path = sys.argv[1]
document = tree.parse(path)
root = document.getroot()
wanted = {"windowx": "50", "windowy": "50", "windoww": "32767", "windowh": "32767", "windowmax": "False"}
for setting in list(root):
    if setting.get("namestring", "").lower() in wanted:
        root.remove(setting)
for key, value in wanted.items():
    tree.SubElement(root, "setting", namestring=key, valuestring=value)
document.write(path + ".tmp", encoding="UTF-8", xml_declaration=True)
os.replace(path + ".tmp", path)
PY
}

# The whole main window, the window manager's frame included, on the 1280 by 900 screen.
check_window_on_screen() {
  local x y w h extents left right top bottom
  read -r x y w h <<<"$(window_box "$main_window")"
  extents=$(xprop -id "$main_window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
  if [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] && [ $((x + w + right)) -le 1280 ] \
    && [ $((y + h + bottom)) -le 900 ]; then
    echo "window place: a stored 32767 by 32767 gives $w x $h at $x, $y, frame $extents, wholly on the screen"
  else
    fail "window place: a stored 32767 by 32767 gives $w x $h at $x, $y with frame $extents, past the 1280 x 900 screen"
  fi
}

# --- Run 1: walking, the group, chat, panic, closed by its close box ---
store_huge_frame
start_demo closed
echo "main window $main_window"
sleep 3
check_window_on_screen
shot demo-0-huge-stored-frame
place_main_window
# The demo's members say something every 20 to 45 s; the chat window opens with the first line
# and is put beside the map. It opens by itself, so the window that has the keyboard (the map
# here, the game on a player's desktop) keeps it, and the chat window asks for attention.
keyboard_before=$(xdotool getactivewindow 2>/dev/null || true)
chat=$(timeout 60 xdotool search --sync --onlyvisible --name '^Chat$' | head -n 1) || true
if [ -n "$chat" ]; then
  sleep 1
  keyboard_after=$(xdotool getactivewindow 2>/dev/null || true)
  if [ "$keyboard_after" = "$chat" ] || [ "$keyboard_after" != "$keyboard_before" ]; then
    fail "chat: the chat window of the first line took the keyboard"
  else
    echo "chat: the chat window of the first line left the keyboard where it was"
  fi
  if xprop -id "$chat" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_DEMANDS_ATTENTION; then
    echo "chat: the chat window asks for attention"
  else
    fail "chat: the chat window of the first line does not ask for attention"
  fi
  xdotool windowmove "$chat" 905 0
else
  fail "no chat window"
fi
sleep 2
shot demo-1-walking
sleep 8
shot demo-2-walked-on
sleep 20
shot demo-3-chat

# The panic chord held for a moment, whatever window has the focus.
xdotool keydown shift+ctrl+alt+z
sleep 0.3
xdotool keyup shift+ctrl+alt+z
sleep 1
shot demo-4-panic
call=$(printf '\001PANIC!\000Wanderer' | od -An -tx1 | tr -d ' \n')
if grep -q "^recv [0-9]* 7 $call\$" "$demo/group-server.log"; then
  echo "the group server received the panic call"
else
  fail "the group server did not receive the panic call"
fi

# Each window's or command's own check, in name order, while run 1's demo is up: each file is
# sourced with main_window, demo, out, build, shot and fail at hand, reaches its window through
# the program's menus and leaves only the main window open.
# DEMO_CHECKS (a name pattern, e.g. "50-*") runs only the checks it matches.
for check in "$here"/demo-checks/${DEMO_CHECKS:-*}.sh; do
  [ -f "$check" ] || continue
  echo "--- $(basename "$check")"
  # shellcheck source=/dev/null
  source "$check"
done

# A check may have ended the program itself (File > Exit); the close box is for one still up.
if kill -0 "$demo_pid" 2>/dev/null; then
  python3 "$here/close-window.py" "$main_window"
  wait_gone "closed"
fi

# --- Run 2: Ctrl+C ---
start_demo interrupted
sleep 3
kill -INT -- "-$demo_pid"
wait_gone "Ctrl+C"

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
