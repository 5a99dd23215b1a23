# Find > User / Marker and Find > Coordinates, reached through the map's main menu with the
# mouse on the "menu" pill and the arrow keys. The find window lists the demo group's members
# with their health bars, and its Markers page the town typed; the go-to window's OK moves the
# map (shots before and after). The demo joins its network again first: the main menu's check
# left it.

# main_menu (the menu pill's menu, walked by key names) comes from 30-main-menu.sh, sourced
# before this check in the same shell.
# shellcheck source=/dev/null
source "$here/demo-checks/go-to.bash"
# The visible window titled exactly $1, waited for; empty when none came.
# shellcheck source=window-stacking.bash
source "$here/demo-checks/window-stacking.bash"
window_titled() {
  timeout 15 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true
}

# File > Network > Demo: the group again, and time for its members to report.
main_menu Down Right Right Return
sleep 4

# Find > User / Marker.
main_menu Down Down Right Return
find_window=$(window_titled 'Find\.\.\.')
if [ -z "$find_window" ]; then
  fail "no window \"Find...\""
else
  expect_over_main "Find..." "$find_window"
  sleep 1
  shot find-1-users
  # The "Markers" segment, right of the middle of the switch under the search box.
  xdotool mousemove --window "$find_window" 194 80 click 1
  sleep 0.5
  xdotool mousemove --window "$find_window" 150 29 click 1
  xdotool type --delay 40 "Harrowmere"
  xdotool key Return
  sleep 1
  shot find-2-markers-harrowmere
  xdotool key Escape
  sleep 0.5
  if xdotool search --onlyvisible --name '^Find\.\.\.$' >/dev/null 2>&1; then fail "\"Find...\" stayed open"; fi
fi

# Find > Coordinates: tiles typed, OK by Return.
shot goto-1-map-before
main_menu Down Down Right Down Return
goto_window=$(window_titled 'Go To\.\.\.')
if [ -z "$goto_window" ]; then
  fail "no window \"Go To...\""
else
  expect_over_main "Go To..." "$goto_window"
  sleep 0.5
  xdotool type --delay 40 "2723"
  xdotool key Tab
  xdotool type --delay 40 "674"
  sleep 0.3
  shot goto-2-typed
  go_to_ok || fail "\"Go To...\" stayed open after OK"
  shot goto-3-map-after
fi
