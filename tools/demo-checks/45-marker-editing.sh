# Sourced by tools/check-demo.sh while its first demo run is up (main_window, demo, out, shot
# and fail at hand).
#
# Marker editing through the running program: Markers > "Add New" with the category box
# completing what is typed, OK storing the marker in the user's pack; the map's context menu
# "Edit Marker" on a marker, changed in one go; Markers > "Add Bulk" with an incomplete row
# refused and marked, then the rows stored.

user_pack="$demo/home/Documents/Corvandel/Markers/user.xml"
# shellcheck source=window-stacking.bash
source "$here/demo-checks/window-stacking.bash"
stamp=$(date +%s)
added_name="Demo added camp $stamp"
edited_name="Demo edited camp $stamp"
bulk_name="Demo bulk camp $stamp"

# The main menu is opened with main_menu of 30-main-menu.sh, sourced before this check.
wait_window() {
  timeout 15 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}
in_pack() { grep -q "Name=\"$1\"" "$user_pack" 2>/dev/null; }

# ---- Markers > Add New: description, a category completed from one letter, the first icon.
main_menu Down Down Down Right Down Return
dialog=$(wait_window "Add/Edit Marker") || true
if [ -z "$dialog" ]; then
  fail "Add New: no \"Add/Edit Marker\" window"
else
  expect_over_main "Add/Edit Marker" "$dialog"
  sleep 0.5
  xdotool type --delay 30 "$added_name"
  # Description, X, Y, four sextant fields and two hemispheres, the facet: then the category.
  xdotool key --delay 80 Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
  xdotool type --delay 80 "t" # Towns, completed with "owns" selected
  sleep 0.5
  shot marker-editing-1-add-completing
  xdotool key ctrl+a
  xdotool type --delay 30 "Demo Camps $stamp"
  xdotool key Tab
  sleep 0.3
  xdotool key Down
  sleep 0.3
  shot marker-editing-2-add-filled
  xdotool key Return
  sleep 1
  if xdotool search --onlyvisible --name "^Add/Edit Marker\$" >/dev/null 2>&1; then
    fail "Add New: OK left the dialog open"
    shot marker-editing-2b-add-refused
    xdotool key Escape Escape
  fi
  if in_pack "$added_name"; then echo "Add New: the marker is in user.xml"; else fail "Add New: \"$added_name\" not in user.xml"; fi
  xdotool mousemove --window "$main_window" 450 300
  sleep 1
  shot marker-editing-3-added-on-map
fi

# ---- The context menu's "Edit Marker" on a marker quick-added left of the middle.
read -r map_x map_y map_w map_h <<<"$(window_box "$main_window")"
spot_x=$((map_x + map_w / 2 - 140))
spot_y=$((map_y + map_h / 2 + 90))
quick_name="Demo quick camp $stamp"
xdotool windowfocus --sync "$main_window" 2>/dev/null || true
xdotool mousemove "$spot_x" "$spot_y" click 1
sleep 0.3
xdotool key c # the view stands still, so the marker stays under the pointer
sleep 0.5
xdotool mousemove "$spot_x" "$spot_y" keydown shift click 1 keyup shift
sleep 0.5
xdotool type --delay 30 "$quick_name"
xdotool key Return
sleep 1
xdotool mousemove $((spot_x + 1)) "$spot_y"
sleep 0.3
xdotool mousemove "$spot_x" "$spot_y"
sleep 0.5
xdotool click 3
sleep 0.8
xdotool mousemove $((spot_x + 40)) $((spot_y + 10))
sleep 0.5
xdotool key Down Return
dialog=$(wait_window "Add/Edit Marker") || true
if [ -z "$dialog" ]; then
  fail "Edit Marker: no \"Add/Edit Marker\" window"
  xdotool key Escape
else
  sleep 0.5
  shot marker-editing-4-edit-mode
  xdotool key ctrl+a
  xdotool type --delay 30 "$edited_name"
  xdotool key Return
  sleep 1
  if in_pack "$edited_name" && ! in_pack "$quick_name"; then
    echo "Edit Marker: the marker was replaced in user.xml"
  else
    fail "Edit Marker: user.xml does not hold \"$edited_name\" in place of \"$quick_name\""
  fi
fi
xdotool windowfocus --sync "$main_window" 2>/dev/null || true
xdotool mousemove "$spot_x" "$spot_y" click 1
xdotool key c # follow the character again, as the next checks expect
sleep 0.5

# ---- Markers > Add Bulk: one complete row, one without a name; OK marks it; "-" removes it.
main_menu Down Down Down Right Down Down Return
bulk=$(wait_window "Add Bulk Markers") || true
if [ -z "$bulk" ]; then
  fail "Add Bulk: no \"Add Bulk Markers\" window"
else
  expect_over_main "Add Bulk Markers" "$bulk"
  sleep 0.5
  read -r bx by bw bh <<<"$(window_box "$bulk")"
  plus_x=$((bx + 52)); plus_y=$((by + bh - 24))
  minus_x=$((bx + 117))
  xdotool mousemove "$plus_x" "$plus_y" click 1
  sleep 0.5
  xdotool type --delay 30 "$bulk_name"
  # Name > the facet pop-up (dismissed) > degrees and minutes, the hemisphere pop-ups dismissed;
  # the last Tab appends a second row and opens its name.
  xdotool key Tab; sleep 0.5; xdotool key Escape; sleep 0.3
  xdotool type "12"; xdotool key Tab; sleep 0.3
  xdotool type "30"; xdotool key Tab; sleep 0.5; xdotool key Escape; sleep 0.3
  xdotool type "45"; xdotool key Tab; sleep 0.3
  xdotool type "05"; xdotool key Tab; sleep 0.5; xdotool key Escape; sleep 0.5
  xdotool key Return # ends the second row's empty name edit
  # The category box and the icon pop-up.
  xdotool mousemove $((bx + 220)) $((by + 27)) click 1
  sleep 0.3
  xdotool type --delay 30 "Demo Bulk $stamp"
  xdotool key Tab
  sleep 0.3
  xdotool key Down
  sleep 0.3
  xdotool key Return # OK: the second row has no name
  sleep 0.8
  # The first row selected beside the red second one.
  xdotool mousemove $((bx + 60)) $((by + 16 + 22 + 22 + 40 + 12)) click 1
  sleep 0.5
  shot marker-editing-5-bulk-red-and-selected
  if in_pack "$bulk_name"; then fail "Add Bulk: an incomplete row was stored"; fi
  # The red row goes.
  xdotool mousemove $((bx + 60)) $((by + 16 + 22 + 22 + 40 + 12 + 24)) click 1
  sleep 0.3
  xdotool mousemove "$minus_x" "$plus_y" click 1
  sleep 0.3
  xdotool mousemove $((bx + bw - 60)) $((by + bh - 22)) click 1 # OK
  sleep 1
  if xdotool search --onlyvisible --name "^Add Bulk Markers\$" >/dev/null 2>&1; then
    fail "Add Bulk: OK left the window open"
    shot marker-editing-6b-bulk-refused
    xdotool key Escape
  fi
  if in_pack "$bulk_name"; then echo "Add Bulk: the row is in user.xml"; else fail "Add Bulk: \"$bulk_name\" not in user.xml"; fi
  shot marker-editing-6-bulk-stored
fi
