# Sourced by tools/check-demo.sh while its first demo run is up (main_window, demo, out, shot
# and fail at hand; main_menu from 30-main-menu.sh).
#
# The marker windows through the map's menus: Markers > "Import / Export Marker Files" reads a
# file of the sample towns (shifted a little, so the imported markers stand beside the towns)
# into its preview, lists the "Towns" category for export and imports the file; Markers >
# "Import ZID" turns pasted lines into markers; the context menu's "Create HTML Link" shows the
# anchor of a marker. Each import must reach the user's pack.

mie_pack="$demo/home/Documents/Corvandel/Markers/user.xml"
# shellcheck source=window-stacking.bash
source "$here/demo-checks/window-stacking.bash"
mie_towns_pack="$demo/home/Documents/Corvandel/Markers/Towns.xml"
mie_file="$demo/sample-towns.txt"
mie_stamp=$(date +%s)

# The export file form of the sample towns: "4", then icon, x, y, facet, name, category.
python3 - "$mie_towns_pack" "$mie_file" "$mie_stamp" <<'PY'
import sys, xml.etree.ElementTree as ET
pack, out, stamp = sys.argv[1:4]
with open(out, 'w', encoding='utf-8', newline='') as f:
    f.write('4\r\n')
    for m in ET.parse(pack).getroot().iter('Marker'):
        f.write('\t'.join([m.get('Icon', ''), str(int(m.get('X')) + 40), str(int(m.get('Y')) + 40),
                           m.get('Facet', '0'), 'Imported ' + m.get('Name', '') + ' ' + stamp, 'Towns']) + '\r\n')
PY

# Waits for the window titled exactly $1; its id, or empty.
mie_window() { timeout 15 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1 || true; }
# A click at window point ($2, $3) of window $1.
mie_click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.4; }

# Markers > Import / Export Marker Files (after Select, Add New, Add Bulk, Clear Temporary).
main_menu Down Down Down Right Down Down Down Down Return
inout=$(mie_window "Import/Export Markers")
if [ -z "$inout" ]; then
  fail "markers: no \"Import/Export Markers\" window"
else
  expect_over_main "Import/Export Markers" "$inout"
  # ". . ." opens the file dialog, whose name field has the keyboard.
  mie_click "$inout" 525 56
  sleep 1.5
  xdotool type --delay 20 "$mie_file"
  xdotool key Return
  sleep 2
  # The export category: the pop-up's list, "T" for Towns, Return.
  mie_click "$inout" 142 301
  sleep 0.5
  xdotool key T Return
  sleep 1
  shot marker-import-export-1-filled
  # Import under the category the file's name gave.
  mie_click "$inout" 433 218
  sleep 1
  shot marker-import-export-2-imported
  xdotool key Escape
  sleep 0.8
  if xdotool search --onlyvisible --name '^Import/Export Markers$' >/dev/null 2>&1; then
    fail "markers: \"Import/Export Markers\" stayed open"
  fi
  if grep -q "Name=\"Imported .* $mie_stamp\"" "$mie_pack" 2>/dev/null; then
    echo "markers: the imported towns are in user.xml"
  else
    fail "markers: the import did not store the towns in user.xml"
  fi
  xdotool mousemove --window "$main_window" 450 300
  sleep 1
  shot marker-import-export-3-map
fi

# Markers > Import ZID: pasted lines of two places beside the walking character, a category,
# an icon, OK; the new category shows on the map at once.
main_menu Down Down Down Right Down Down Down Down Down Return
zid=$(mie_window "ZID Import")
if [ -z "$zid" ]; then
  fail "markers: no \"ZID Import\" window"
else
  expect_over_main "ZID Import" "$zid"
  mie_click "$zid" 170 80
  xdotool type --delay 15 "1 1080 1040 0 [ZID Camp $mie_stamp]"
  xdotool key Return
  xdotool type --delay 15 "2 1160 1060 0 [ZID Well & <Spring> $mie_stamp]"
  mie_click "$zid" 228 185
  xdotool type --delay 30 "ZID Demo"
  mie_click "$zid" 228 221
  shot marker-zid-import-1-filled
  mie_click "$zid" 60 345
  sleep 1
  if xdotool search --onlyvisible --name '^ZID Import$' >/dev/null 2>&1; then
    fail "markers: \"ZID Import\" stayed open after OK"
    shot marker-zid-import-2-still-open
    xdotool key Escape
  fi
  if grep -q "ZID Well &amp; &lt;Spring&gt; $mie_stamp" "$mie_pack" 2>/dev/null; then
    echo "markers: the pasted lines are in user.xml"
  else
    fail "markers: the pasted lines did not reach user.xml"
  fi
  xdotool mousemove --window "$main_window" 450 300
  sleep 1
  shot marker-zid-import-2-map
fi

# "Create HTML Link" on a marker: one quick-added (Shift and a click) beside the map's middle,
# with the view standing still ("c"), then the marker's context menu: Set Destination, Edit
# Marker, Delete Marker, Copy Coordinates, Create HTML Link.
mie_settings="$demo/home/.config/Corvandel Client.xml"
mie_still() { grep -qi 'namestring="CenterOnPlayer" valuestring="False"' "$mie_settings"; }
read -r mie_x mie_y mie_w mie_h <<<"$(window_box "$main_window")"
mie_spot_x=$((mie_x + mie_w / 2 + 120))
mie_spot_y=$((mie_y + mie_h / 2 - 80))
mie_focus_map() { xdotool windowfocus --sync "$main_window" 2>/dev/null || true; xdotool mousemove "$mie_spot_x" "$mie_spot_y" click 1; sleep 0.3; }
mie_was_moving=0
if ! mie_still; then
  mie_was_moving=1
  mie_focus_map
  xdotool key c
  for _ in $(seq 1 20); do mie_still && break; sleep 0.1; done
fi
mie_focus_map
xdotool mousemove "$mie_spot_x" "$mie_spot_y" keydown shift click 1 keyup shift
sleep 0.5
xdotool type --delay 30 "Town Gate & <Link> $mie_stamp"
xdotool key Return
sleep 1
xdotool mousemove $((mie_spot_x + 1)) "$mie_spot_y"
sleep 0.3
xdotool mousemove "$mie_spot_x" "$mie_spot_y"
sleep 0.5
xdotool click 3
sleep 0.8
xdotool mousemove $((mie_spot_x + 40)) $((mie_spot_y + 10))
sleep 0.5
xdotool key Down Down Down Down Return
link=$(mie_window "Marker to HTML")
if [ -z "$link" ]; then
  fail "markers: no \"Marker to HTML\" window from the context menu"
  xdotool key Escape
else
  expect_free "Marker to HTML" "$link"
  sleep 0.5
  shot marker-to-html
  # "Copy" puts the anchor on the clipboard and closes the window.
  mie_click "$link" 206 230
  sleep 0.5
  if xdotool search --onlyvisible --name '^Marker to HTML$' >/dev/null 2>&1; then
    fail "markers: \"Marker to HTML\" stayed open after Copy"
  fi
fi
if [ "$mie_was_moving" = 1 ] && mie_still; then
  mie_focus_map
  xdotool key c
  sleep 0.5
fi
