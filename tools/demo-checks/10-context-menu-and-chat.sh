# Sourced by tools/check-demo.sh while its first demo run is up (main_window, demo, out, shot
# and fail at hand).
#
# The map's context menu on a marker: a marker quick-added with Shift and a click, then
# "Delete Marker" picked in the real pop-up with the arrow keys and Return, is gone from the
# user's pack. The chat: a line typed into the chat window reaches the group server.

user_pack="$demo/home/Documents/Corvandel/Markers/user.xml"
demo_settings="$demo/home/.config/Corvandel Client.xml"
# Named afresh each run: the pack keeps what earlier runs of the demo left.
marker_name="Demo check camp $(date +%s)"

read -r map_x map_y map_w map_h <<<"$(window_box "$main_window")"
# A spot left of the middle and below it, away from the on-map controls and the own character.
spot_x=$((map_x + map_w / 2 - 140))
spot_y=$((map_y + map_h / 2 + 90))

# The keys go to the map: its window has the focus, and a click on the map gives it the
# keyboard within the window.
focus_map() {
  xdotool windowfocus --sync "$main_window" 2>/dev/null || true
  xdotool mousemove "$spot_x" "$spot_y" click 1
  sleep 0.3
}
centring_off() { grep -qi 'namestring="CenterOnPlayer" valuestring="False"' "$demo_settings"; }

# The view keeps the walking character centred; "c" lets it stand still, so that the marker
# stays under the pointer. The choice is stored, which says which way it went.
if ! centring_off; then
  focus_map
  xdotool key c
  for _ in $(seq 1 20); do centring_off && break; sleep 0.1; done
fi
centring_off || fail "context menu: the map still follows the character"

# Shift and a click open the quick add at the spot; Return adds the marker there.
focus_map
xdotool mousemove "$spot_x" "$spot_y" keydown shift click 1 keyup shift
sleep 0.5
xdotool type --delay 30 "$marker_name"
xdotool key Return
sleep 1
if grep -q "Name=\"$marker_name\"" "$user_pack" 2>/dev/null; then
  echo "context menu: the quick-added marker is in user.xml"
else
  fail "context menu: the quick add did not store \"$marker_name\" in user.xml"
fi

# Hovering the marker's icon, then the right button: the marker's menu. The pointer goes on
# into the menu, onto its first entry "Set Destination", as a user's hand does (the map feels
# the pointer leave), and the arrow keys go on from there: "Edit Marker", "Delete Marker".
xdotool mousemove $((spot_x + 1)) "$spot_y"
sleep 0.3
xdotool mousemove "$spot_x" "$spot_y"
sleep 0.5
xdotool click 3
sleep 0.8
shot context-menu-on-marker
xdotool mousemove $((spot_x + 40)) $((spot_y + 10))
sleep 0.5
xdotool key Down Down
sleep 0.3
shot context-menu-delete-marker
xdotool key Return
sleep 1
if grep -q "Name=\"$marker_name\"" "$user_pack" 2>/dev/null; then
  fail "context menu: \"Delete Marker\" left \"$marker_name\" in user.xml"
  xdotool key Escape
else
  echo "context menu: \"Delete Marker\" took the marker out of user.xml"
fi
shot context-menu-marker-deleted

# The demo follows its character again, as the next run expects.
if centring_off; then
  focus_map
  xdotool key c
  for _ in $(seq 1 20); do centring_off || break; sleep 0.1; done
  centring_off && fail "context menu: the map does not follow the character again"
fi

# The chat window (opened by the first line of the group) takes a line in its send box.
chat_window=$(xdotool search --onlyvisible --name '^Chat$' | head -n 1) || true
if [ -z "$chat_window" ]; then
  fail "chat: no chat window to type into"
else
  read -r chat_x chat_y chat_w chat_h <<<"$(window_box "$chat_window")"
  xdotool mousemove $((chat_x + chat_w / 2)) $((chat_y + chat_h - 12)) click 1
  sleep 0.3
  chat_line="Hello from the demo check"
  xdotool type --delay 30 "$chat_line"
  xdotool key Return
  sleep 1.5
  chat_hex=$(printf '%s' "$chat_line" | od -An -tx1 | tr -d ' \n')
  if grep -q "^recv [0-9]* 7 .*$chat_hex" "$demo/group-server.log"; then
    echo "chat: the group server received the typed line"
  else
    fail "chat: the typed line did not reach the group server"
  fi
  shot chat-line-sent
fi
