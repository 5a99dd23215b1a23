# The map's main menus from the "menu" control (the pill at the top left of the map): the root,
# File > Network with the demo's network checked, Find, Markers; Markers > Add New and Select
# open their windows; File > Network > Disconnect ends the link, as the group server's log
# shows. Everything is reached with the mouse on the pill and the menu's arrow keys.

# Opens the "menu" control's menu and walks into it: one key name per step.
main_menu() {
  # After a window closed the map's controls wake with the pointer's first move over the map.
  xdotool windowfocus "$main_window" 2>/dev/null || true
  xdotool mousemove --window "$main_window" 450 300
  sleep 0.5
  xdotool mousemove --window "$main_window" 50 22
  sleep 0.5
  xdotool click 1
  sleep 0.8
  local step
  for step in "$@"; do
    xdotool key "$step"
    sleep 0.3
  done
}
close_menus() {
  xdotool key Escape Escape Escape Escape
  sleep 0.5
}
# Waits for the window titled exactly $1, shoots it as $2 and closes it with Escape.
shoot_window() {
  local window
  window=$(timeout 15 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1) || true
  if [ -z "$window" ]; then
    fail "no window \"$1\""
    return
  fi
  sleep 0.5
  shot "$2"
  xdotool key Escape
  sleep 0.5
  if xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; then fail "\"$1\" stayed open"; fi
}

main_menu
shot main-menu-1-root
close_menus

# File (the first title), its first entry Network, its first entry the network.
main_menu Down Right Right
shot main-menu-2-file-network
close_menus

main_menu Down Down Right
shot main-menu-3-find
close_menus

main_menu Down Down Down Right
shot main-menu-4-markers
close_menus

# Markers > Add New (after Select and a line).
main_menu Down Down Down Right Down Return
shoot_window "Add/Edit Marker" main-menu-5-add-new

# Markers > Select.
main_menu Down Down Down Right Return
shoot_window "Select Markers" main-menu-6-select

# File > Network > Disconnect (after the network and a line).
main_menu Down Right Right Down
shot main-menu-7-disconnect
xdotool key Return
sleep 1
if grep -q "^left [0-9]* Wanderer$" "$demo/group-server.log"; then
  echo "the group server saw the user leave"
else
  fail "no \"left ... Wanderer\" in the group server's log after Disconnect"
fi
shot main-menu-8-disconnected
