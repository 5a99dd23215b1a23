# File > "Settings", its "Networks" and "Overlays" tabs: the demo's network "Demo" chosen and a
# password typed into its row (shown as dots), then taken out again and the window cancelled;
# the selector open on the on-map controls' "Text Color" row; the demo's "Regions" overlay
# unticked leaves the map at its next paint, and OK keeps it off after a restart of the demo.
# It is ticked again at the end, so the next run shows it. Uses open_settings of 50-settings.sh,
# start_demo, place_main_window and wait_gone of check-demo.sh.
pages_settings_file="$demo/home/.config/Corvandel Client.xml"

# Opens File > Settings (open_settings of 50-settings.sh) on the tab of that index
# (0 General ... 4 Networks, 5 Overlays).
open_settings_tab() {
  open_settings || return 1
  pages_window=$settings_window
  # The first tab at the tab panel's top left, then the tab bar's Right key.
  xdotool mousemove --window "$pages_window" 55 27 click 1
  sleep 0.3
  local i
  for ((i = 0; i < $1; i++)); do
    xdotool key Right
    sleep 0.3
  done
}
# A click at a point of the settings window.
pages_click() {
  xdotool mousemove --window "$pages_window" "$1" "$2" click 1
  sleep 0.5
}
pages_gone() {
  sleep 1
  if xdotool search --onlyvisible --name '^Settings$' >/dev/null 2>&1; then fail "settings pages: $1 left the window open"; return 1; fi
}
# Scrolled to its end, the Overlays list shows the header "Regions" eleventh and its "Enabled"
# twelfth (list at 40, 52).
regions_enabled_y=452
# The value cell of a list's row: the list's left and top in the window, the row's place
# among the rows shown (32 points each).
value_cell_y() { echo $(($1 + 32 * $2 + 16)); }

# --- Networks: "Demo" chosen at the opening, a password typed into its row.
if open_settings_tab 4; then
  # Rows of "Connection Info" (list at 40, 86): header, Network Name, Alias, Address, Port, Password.
  pages_click 330 "$(value_cell_y 86 5)"
  xdotool type --delay 60 hunter2
  xdotool key Return
  sleep 0.5
  shot settings-pages-1-networks-password
  # Taken out again: the demo's network has no password.
  pages_click 330 "$(value_cell_y 86 5)"
  xdotool key ctrl+a BackSpace Return
  sleep 0.3
  if xdotool search --onlyvisible --name '^Settings$' >/dev/null 2>&1; then
    echo "settings pages: Return ended the edits and left the window open"
  else
    fail "settings pages: Return in a row's editor closed the window"
  fi
  pages_click 336 633 # Cancel
  pages_gone Cancel && echo "settings pages: the networks page was shown and cancelled"
fi

# --- Overlays: the selector on "Text Color", then "Regions" unticked and OK.
shot settings-pages-2-map-with-regions
if open_settings_tab 5; then
  # Rows (list at 40, 52): "Map Controls" and its eight rows; "Text Color" is the seventh.
  pages_click 330 "$(value_cell_y 52 7)"
  selector=$(timeout 10 xdotool search --sync --onlyvisible --name '^Color Selector$' | head -n 1) || true
  if [ -n "$selector" ]; then
    echo "settings pages: a click on \"Text Color\" opened the colour selector"
    xdotool windowmove "$selector" 520 60
    sleep 0.5
    shot settings-pages-3-overlays-selector
    xdotool windowactivate --sync "$selector" key Return 2>/dev/null || xdotool key Return
    sleep 0.5
  else
    fail "settings pages: no colour selector after a click on \"Text Color\""
  fi
  # The list scrolled to its end: the last five rows are the header "Regions" and its rows
  # "Enabled", "Order", "Override Color" and "Color".
  xdotool mousemove --window "$pages_window" 250 300
  for _ in $(seq 1 12); do xdotool click 5; sleep 0.05; done
  sleep 0.5
  shot settings-pages-4-overlays-scrolled
  pages_click 330 "$regions_enabled_y"
  sleep 0.5
  shot settings-pages-5-regions-unticked
  if grep -qi 'namestring="overlay_Regions.xml_enabled" valuestring="False"' "$pages_settings_file"; then
    echo "settings pages: unticking Regions stored overlay_Regions.xml_enabled False"
  else
    fail "settings pages: overlay_Regions.xml_enabled is not False after unticking"
  fi
  pages_click 428 633 # OK
  pages_gone OK
  sleep 1
  shot settings-pages-6-map-without-regions
fi

# --- A restart of the demo: the overlay stays off.
python3 "$here/close-window.py" "$main_window"
wait_gone "settings pages: restart"
if start_demo restarted; then
  place_main_window
  # As at the first start: the chat window, open with the group's first line, beside the map.
  chat=$(timeout 60 xdotool search --sync --onlyvisible --name '^Chat$' | head -n 1) || true
  if [ -n "$chat" ]; then xdotool windowmove "$chat" 905 0; fi
  sleep 2
  shot settings-pages-7-restarted-without-regions
  # Put back for the next run: ticked again, and OK.
  if open_settings_tab 5; then
    xdotool mousemove --window "$pages_window" 250 300
    for _ in $(seq 1 12); do xdotool click 5; sleep 0.05; done
    sleep 0.5
    pages_click 330 "$regions_enabled_y"
    pages_click 428 633
    pages_gone OK
  fi
  grep -qi 'namestring="overlay_Regions.xml_enabled" valuestring="True"' "$pages_settings_file" \
    || fail "settings pages: the Regions overlay was not ticked again"
fi
