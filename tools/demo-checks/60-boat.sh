# The boat window "Doderizov", opened from the map's View > Launch: its title, a screenshot over
# the map with one button under the pointer, and "Stop" typed as "/s Stop" and Enter into an
# Enhanced Client chosen in its list (a stand-in window that records its keys), on the us layout
# and on us,ru with the Russian layout in force; once that window has closed, Stop opens a notice.
# The View menu offers "Doderizov" while an Enhanced Client is followed: the stand-in's
# character reports a place through the Enhanced Client's position log, the client timer lists
# it after the walker, and the "character" control's "Next Character" follows it (and the
# walker again at the end).
# shellcheck source=window-stacking.bash
source "$here/demo-checks/window-stacking.bash"
boat_window() { xdotool search --onlyvisible --name '^Doderizov$' 2>/dev/null | head -n 1; }
# The map's own menus pop up from the "Menu" pill at the map's top left (50, 22).
open_boat_from_view_menu() {
  xdotool windowactivate --sync "$main_window" 2>/dev/null || true
  xdotool mousemove --window "$main_window" "${MENU_PILL_X:-50}" "${MENU_PILL_Y:-22}" click 1
  sleep 1
  # View is the fourth title; Launch is the last entry of View and Doderizov the last of
  # Launch, reached by Up from the first entry (Home and End do not move in a menu).
  xdotool key --delay 300 Down Down Down Down Right Up Right Up Return
  timeout 10 xdotool search --sync --onlyvisible --name '^Doderizov$' 2>/dev/null | head -n 1 || true
}

boat_record="$out/boat-standin-keys.txt"
python3 "$here/standin-game-window.py" enhanced Pilot "$boat_record" &
boat_standin_pid=$!
if ! timeout 10 xdotool search --sync --onlyvisible --name '^UOSA - Pilot$' >/dev/null 2>&1; then
  fail "boat: no stand-in game window"
fi

# The "character" control's last entry, "Next Character", reached by Up.
boat_next_character() {
  xdotool windowactivate --sync "$main_window" 2>/dev/null || true
  xdotool mousemove --window "$main_window" 450 300
  sleep 0.5
  xdotool mousemove --window "$main_window" "${CHARACTER_PILL_X:-130}" "${MENU_PILL_Y:-22}" click 1
  sleep 1
  xdotool key --delay 300 Up Return
  sleep 1
}
boat_logs="$demo/Enhanced Client/logs" # the demo's own Enhanced Client
mkdir -p "$boat_logs"
printf '[12:00][Chat]XY:  v2,1,1450,1650,100,0,0,x,Pilot\n' >"$boat_logs/corvandelpos.log"
sleep 7 # the client timer's 5 s
boat_next_character

boat=$(open_boat_from_view_menu)
if [ -z "$boat" ]; then
  fail "boat: View > Launch > Doderizov opened no window titled Doderizov"
else
  echo "boat: View > Launch > Doderizov opened the window titled Doderizov"
  expect_over_main "Doderizov" "$boat"
  xdotool windowmove "$boat" 300 120
  sleep 0.5
  # The list at (20, 14) 90 by 20: open it and find the stand-in's row by its name.
  xdotool mousemove --window "$boat" 60 24 click 1
  sleep 0.5
  xdotool type --delay 100 Pilot
  xdotool key Return
  sleep 0.5
  # "Stop": the middle button of the second row, 30 by 30 at (50, 76).
  xdotool mousemove --window "$boat" 65 91
  sleep 0.6
  shot demo-boat-over-map
  xdotool click 1
  sleep 1.5
  if [ "$(cat "$boat_record" 2>/dev/null || true)" = "/s Stop" ] && [ "$(wc -l <"$boat_record" || true)" -eq 1 ]; then
    echo "boat: Stop typed \"/s Stop\" and Enter into the chosen Enhanced Client"
  else
    fail "boat: the stand-in received '$(tr '\n' '|' <"$boat_record" 2>/dev/null || true)' instead of '/s Stop|'"
  fi
  # With two layouts and the Russian one in force, Stop types with the US one, and the Russian
  # one is in force again afterwards.
  if setxkbmap -layout us,ru 2>/dev/null && [ "$(python3 "$here/xkb-group.py" 1)" = 1 ]; then
    : >"$boat_record"
    xdotool windowactivate --sync "$boat" 2>/dev/null || true
    xdotool mousemove --window "$boat" 65 91
    sleep 0.6
    xdotool click 1
    sleep 1.5
    shot demo-boat-typed-us-ru
    group_after=$(python3 "$here/xkb-group.py")
    if [ "$(cat "$boat_record" 2>/dev/null || true)" = "/s Stop" ] && [ "$(wc -l <"$boat_record" || true)" -eq 1 ] &&
      [ "$group_after" = 1 ]; then
      echo "boat: on us,ru with the Russian layout in force Stop typed \"/s Stop\" and Enter, and the Russian layout is back"
    else
      fail "boat: on us,ru with the Russian layout in force the stand-in received '$(tr '\n' '|' <"$boat_record" 2>/dev/null || true)' instead of '/s Stop|', group $group_after afterwards"
    fi
    python3 "$here/xkb-group.py" 0 >/dev/null
    setxkbmap us
  else
    fail "boat: setxkbmap is missing or refused the us,ru layouts"
  fi
  # The player closes the game and presses Stop again: nothing can be typed, and a notice over
  # the main window says why.
  kill "$boat_standin_pid" 2>/dev/null || true
  wait "$boat_standin_pid" 2>/dev/null || true
  sleep 0.5
  xdotool windowactivate --sync "$boat" 2>/dev/null || true
  xdotool mousemove --window "$boat" 65 91
  sleep 0.6
  xdotool click 1
  notice=$(timeout 5 xdotool search --sync --onlyvisible --name '^Corvandel$' 2>/dev/null | head -n 1 || true)
  if [ -n "$notice" ]; then
    echo "boat: with the game window closed, Stop opened the notice titled Corvandel"
    sleep 0.5
    shot demo-boat-game-closed
    xdotool windowactivate --sync "$notice" key Return 2>/dev/null || true
    sleep 0.5
    if xdotool search --onlyvisible --name '^Corvandel$' >/dev/null 2>&1; then
      fail "boat: Return did not close the notice"
    fi
  else
    fail "boat: with the game window closed, Stop told nothing"
  fi
  python3 "$here/close-window.py" "$(boat_window)" 2>/dev/null || true
  sleep 0.5
  if [ -n "$(boat_window)" ]; then fail "boat: the boat window did not close"; fi
fi
boat_next_character
rm -f "$boat_logs/corvandelpos.log"
kill "$boat_standin_pid" 2>/dev/null || true
wait "$boat_standin_pid" 2>/dev/null || true
