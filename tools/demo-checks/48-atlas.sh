# View > Launch > Atlas: an ordinary window beside the main one (it does not stand over it),
# the atlas of the map's facet with the own character's dot; the
# pointer over the picture writes its tile and sextant text into the strip; dragging the strip
# by 100 pixels moves the window by 100 pixels.

# main_menu (the menu pill's menu, walked by key names) comes from 30-main-menu.sh, sourced
# before this check in the same shell.

# shellcheck source=window-stacking.bash
source "$here/demo-checks/window-stacking.bash"
# View (the fourth title) > Launch (its last row) > Atlas (the first of Launch).
main_menu Down Down Down Down Right Up Right Return
atlas=$(timeout 15 xdotool search --sync --onlyvisible --name '^Atlas$' 2>/dev/null | head -n 1 || true)
if [ -z "$atlas" ]; then
  fail "no window \"Atlas\""
else
  expect_free "Atlas" "$atlas"
  # Room on its right for the drag: the window manager keeps a window on the screen.
  xdotool windowmove "$atlas" 40 60
  sleep 1
  xdotool mousemove --window "$atlas" 300 300
  sleep 0.5
  shot atlas-1-readout
  read -r before_x before_y _ _ <<<"$(window_box "$atlas")"
  # Screen coordinates: the window moves under the pointer while it is dragged.
  press_x=$((before_x + 400))
  press_y=$((before_y + 12))
  xdotool mousemove "$press_x" "$press_y" mousedown 1
  sleep 0.2
  for step in 20 40 60 80 100; do
    xdotool mousemove $((press_x + step)) "$press_y"
    sleep 0.1
  done
  xdotool mouseup 1
  sleep 0.5
  read -r after_x after_y _ _ <<<"$(window_box "$atlas")"
  if [ $((after_x - before_x)) -ne 100 ] || [ "$after_y" -ne "$before_y" ]; then
    fail "the atlas moved from $before_x,$before_y to $after_x,$after_y, not by 100 px to the right"
  else
    echo "the strip dragged by 100 px moved the atlas by 100 px"
  fi
  shot atlas-2-dragged
  xdotool windowclose "$atlas" 2>/dev/null || xdotool key --window "$atlas" alt+F4
  sleep 0.5
fi
