# The map's View menu from the "menu" control: its Current Facet submenu open; Rotate Map
# turning the map and back, and from a view held elsewhere keeping the place at its middle; Window Opacity >
# 50% making the main window half transparent, as xprop reads it (then back to 100%);
# Launch > Chat opening the chat window; and the "character" control's menu with the demo's
# walker checked. Everything is reached with the mouse on the pills and the menu's arrow keys.
#
# View is the fourth title. Its rows from its first entry: Center On Character, Next
# Character, a line and the walker, ... Current Facet, Window Opacity, Marker Opacity, Launch
# last; so Up from the first entry reaches Launch and three more the Current Facet.

# shellcheck source=/dev/null
source "$here/demo-checks/pill-keys.bash"
# shellcheck source=window-stacking.bash
source "$here/demo-checks/window-stacking.bash"
view_menu_keys() { pill_keys "${MENU_PILL_X:-50}" Down Down Down Down Right "$@"; }
view_close_menus() {
  xdotool key Escape Escape Escape Escape
  sleep 0.5
}
view_opacity() { xprop -id "$main_window" _NET_WM_WINDOW_OPACITY 2>/dev/null | sed -n 's/.* = \([0-9]*\)$/\1/p'; }

view_menu_keys Up Up Up Up Right
shot view-menu-current-facet
view_close_menus

# View > Rotate Map, eleven rows up from the first, past Launch, Marker Opacity, Window
# Opacity, Current Facet, Zoom Out, Zoom In, Clear Movement Trail, Show Extras, Keep On Top and
# Show Window Border (the rows above it hold as many characters as are tracked): the map turns
# when its turned picture has been read, off the window's thread, and the compass turns with it
# (north from straight up to the upper right); chosen again, the map turns back. The compass in
# the map's top right corner says which way the map shows.
view_settings="$demo/home/.config/Corvandel Client.xml"
read -r view_x view_y view_w view_h <<<"$(window_box "$main_window")"
view_compass() {
  # The chat window, which the group's lines open beside the map, may lie over its corner.
  local chat_window
  for chat_window in $(xdotool search --onlyvisible --name '^Chat$' 2>/dev/null); do
    xdotool windowmove "$chat_window" $((view_x + view_w + 10)) 0 2>/dev/null || true
  done
  import -window root "$out/view-compass.png" 2>/dev/null \
    && python3 "$here/compass-angle.py" "$out/view-compass.png" "$view_x" "$view_y" "$view_w"
}
# Waits up to 30 s for the compass to point within 10 degrees of $1; prints where it points.
view_wait_compass() {
  local angle=""
  for _ in $(seq 1 60); do
    angle=$(view_compass || true)
    if [ -n "$angle" ] && awk -v a="$angle" -v w="$1" 'BEGIN { exit !(a - w <= 10 && w - a <= 10) }'; then break; fi
    sleep 0.5
  done
  echo "$angle"
}
view_rotate() { view_menu_keys Up Up Up Up Up Up Up Up Up Up Up Return; }
view_start=""
for _ in $(seq 1 10); do
  view_start=$(view_compass || true)
  [ -n "$view_start" ] && break
  sleep 0.5
done
if [ -z "$view_start" ]; then
  fail "view: no compass found in the map's top right corner"
else
  view_was=0
  view_turned=45
  if awk -v a="$view_start" 'BEGIN { exit !(a > 22) }'; then view_was=45; view_turned=0; fi
  view_rotate
  view_now=$(view_wait_compass "$view_turned")
  shot view-rotate-map
  if [ "$view_now" != "" ] && awk -v a="$view_now" -v w="$view_turned" 'BEGIN { exit !(a - w <= 10 && w - a <= 10) }'; then
    echo "view: Rotate Map turned the compass from $view_start to $view_now degrees"
  else
    fail "view: after Rotate Map the compass points at '$view_now' degrees, not $view_turned"
  fi
  view_stored=False
  [ "$view_turned" = 45 ] && view_stored=True
  grep -qi "namestring=\"RotateMap\" valuestring=\"$view_stored\"" "$view_settings" \
    || fail "view: Rotate Map did not store RotateMap $view_stored"
  view_rotate
  view_now=$(view_wait_compass "$view_was")
  if [ "$view_now" != "" ] && awk -v a="$view_now" -v w="$view_was" 'BEGIN { exit !(a - w <= 10 && w - a <= 10) }'; then
    echo "view: Rotate Map again turned the compass back to $view_now degrees"
  else
    fail "view: after Rotate Map again the compass points at '$view_now' degrees, not $view_was"
  fi
fi

# Rotate Map from a view put elsewhere, by Find > Coordinates (which holds it there): the place
# at the middle of the map stays there. A square about the middle of the map after the turn,
# turned back by 45 degrees, shows what the square before it showed (turned the other way, or
# another place, it differs as much as two places of the map do). Then the map turned back and
# the view centred on the character again, as the checks after this one have it.
# shellcheck source=/dev/null
source "$here/demo-checks/go-to.bash"
# A square of side $2 about the middle of the map, as $out/$1.png.
view_middle() {
  import -window root "$out/$1-screen.png" 2>/dev/null
  convert "$out/$1-screen.png" -crop "$2x$2+$((view_x + view_w / 2 - $2 / 2))+$((view_y + view_h / 2 - $2 / 2))" \
    +repage "$out/$1.png"
}
# How much two pictures of the same size differ, from 0 (alike) to 1.
view_difference() { { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed -n 's/.*(\(.*\)).*/\1/p'; }
if [ -n "$view_start" ]; then
  pill_keys "${MENU_PILL_X:-50}" Down Down Right Down Return
  if [ -z "$(timeout 15 xdotool search --sync --onlyvisible --name '^Go To\.\.\.$' 2>/dev/null | head -n 1)" ]; then
    fail "view: no window \"Go To...\" to put the map elsewhere"
  else
    sleep 0.5
    xdotool type --delay 40 "2723"
    xdotool key Tab
    xdotool type --delay 40 "674"
    go_to_ok || fail "view: \"Go To...\" stayed open after OK"
    sleep 1
    view_middle view-middle-before 120
    view_rotate
    view_wait_compass "$view_turned" >/dev/null
    sleep 1
    view_middle view-middle-turned 240
    shot view-rotate-map-held
    # The flat map turned gives the turned one 45 degrees clockwise; the turned one flat, back.
    view_back=-45
    view_wrong=45
    if [ "$view_was" = 45 ]; then view_back=45; view_wrong=-45; fi
    for view_turn in -45 45; do
      convert "$out/view-middle-turned.png" -rotate "$view_turn" +repage -gravity center -crop 120x120+0+0 +repage \
        "$out/view-middle-turned$view_turn.png"
    done
    view_kept=$(view_difference "$out/view-middle-before.png" "$out/view-middle-turned$view_back.png")
    view_other=$(view_difference "$out/view-middle-before.png" "$out/view-middle-turned$view_wrong.png")
    if [ -n "$view_kept" ] && [ -n "$view_other" ] \
      && awk -v k="$view_kept" -v o="$view_other" 'BEGIN { exit !(k * 2 < o) }'; then
      echo "view: Rotate Map kept the middle of a held view (differences $view_kept turned back, $view_other not)"
    else
      fail "view: Rotate Map of a held view shows another middle (differences '$view_kept' turned back, '$view_other' not)"
    fi
    view_rotate
    view_wait_compass "$view_was" >/dev/null
    view_menu_keys Return # Center On Character
    sleep 1
  fi
fi

# Window Opacity > 50%: the sixth step from 100%. 127/255 of 0xffffffff.
view_menu_keys Up Up Up Right Down Down Down Down Down Return
sleep 1
opacity=$(view_opacity)
if [ "$opacity" = "$((0xffffffff * 127 / 255))" ]; then
  echo "view: Window Opacity > 50% set _NET_WM_WINDOW_OPACITY to $opacity"
else
  fail "view: after Window Opacity > 50% _NET_WM_WINDOW_OPACITY is '$opacity', not $((0xffffffff * 127 / 255))"
fi
shot view-window-opacity-50
view_menu_keys Up Up Up Right Return
sleep 1
opacity=$(view_opacity)
if [ -n "$opacity" ] && [ "$opacity" != "$((0xffffffff))" ]; then fail "view: Window Opacity > 100% left $opacity"; fi

# Launch > Chat, with the chat window that the group's lines opened closed first.
view_chat() { xdotool search --onlyvisible --name '^Chat$' 2>/dev/null | head -n 1; }
if [ -n "$(view_chat)" ]; then
  python3 "$here/close-window.py" "$(view_chat)" 2>/dev/null || true
  sleep 0.5
fi
if [ -n "$(view_chat)" ]; then fail "view: the chat window did not close"; fi
view_menu_keys Up Right Down Return
chat=$(timeout 10 xdotool search --sync --onlyvisible --name '^Chat$' 2>/dev/null | head -n 1) || true
if [ -n "$chat" ]; then
  echo "view: Launch > Chat opened the window titled Chat"
  expect_free "Chat" "$chat"
  xdotool windowmove "$chat" 905 0
  sleep 0.5
  shot view-launch-chat
  python3 "$here/close-window.py" "$chat" 2>/dev/null || true
  sleep 0.5
else
  fail "view: Launch > Chat opened no window titled Chat"
fi

# The "character" control, right of the "menu" control: the walker, checked.
pill_keys "${CHARACTER_PILL_X:-130}"
shot view-character-menu
view_close_menus
