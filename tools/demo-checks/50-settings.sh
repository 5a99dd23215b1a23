# File > "Settings": the window titled "Settings", kept over the main window (WM_TRANSIENT_FOR,
# and above it in the stacking order after a click on the map), a screenshot of each of its
# seven pages (the tab bar's Right key from its first tab), Escape closes it without touching
# the settings file; then a new display name saved with Enter reaches the group server when
# File > Network > "Demo" connects again; the demo's own name is put back the same way, so the
# next run finds it.
# Uses main_menu of 30-main-menu.sh.
settings_file="$demo/home/.config/Corvandel Client.xml"
# shellcheck source=window-stacking.bash
source "$here/demo-checks/window-stacking.bash"

open_settings() {
  main_menu Down Right Down Down Return
  settings_window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Settings$' | head -n 1) || true
  [ -n "$settings_window" ] || { fail "settings: File > Settings opened no window \"Settings\""; return 1; }
  sleep 0.8
  # The display name's field: its place in the window (left 248, top 86).
  xdotool mousemove --window "$settings_window" 300 96 click 1
  sleep 0.3
}

before=$(md5sum "$settings_file" | cut -d' ' -f1)
# A click on the map beside the settings window (left of it, or right of it when it lies at the
# left) gives the main window the focus: the settings window stays above it.
click_map_beside_settings() {
  local x y w h sx sy sw sh
  read -r x y w h <<<"$(window_box "$main_window")"
  read -r sx sy sw sh <<<"$(window_box "$settings_window")"
  local click_x=$(((x + sx) / 2))
  if [ "$((sx - x))" -lt 120 ]; then click_x=$(((sx + sw + x + w) / 2)); fi
  xdotool mousemove "$click_x" $((y + h - 120)) click 1
  sleep 1
}

if open_settings; then
  echo "settings: File > Settings opened the window"
  expect_over_main "settings" "$settings_window"
  click_map_beside_settings
  expect_stacked_above "settings after a click on the map" "$settings_window"
  shot settings-0-above-the-map
  # The first tab, "General", at the tab panel's top left.
  xdotool mousemove --window "$settings_window" 55 27 click 1
  sleep 0.3
  page=1
  for name in general updates performance client networks overlays markers; do
    shot "settings-$page-$name"
    xdotool key Right
    sleep 0.4
    page=$((page + 1))
  done
  xdotool key Escape
  sleep 0.8
  if xdotool search --onlyvisible --name '^Settings$' >/dev/null 2>&1; then fail "settings: Escape left the window open"; fi
  if [ "$(md5sum "$settings_file" | cut -d' ' -f1)" = "$before" ]; then
    echo "settings: Escape closed the window and the settings file is unchanged"
  else
    fail "settings: the settings file changed after Escape"
  fi
fi

if open_settings; then
  xdotool key ctrl+a
  xdotool type --delay 50 Settler
  sleep 0.3
  shot settings-8-name-typed
  xdotool key Return
  # OK saves every option before the window goes: on a busy machine that takes a while.
  for _ in $(seq 1 25); do
    xdotool search --onlyvisible --name "^Settings$" >/dev/null 2>&1 || break
    sleep 0.2
  done
  if xdotool search --onlyvisible --name "^Settings$" >/dev/null 2>&1; then shot settings-ok-left-open; fail "settings: OK left the window open"; fi
  if grep -q 'valuestring="Settler"' "$settings_file"; then echo "settings: OK saved the display name"; else fail "settings: the new display name is not in the settings file"; fi
  # File > Network > the demo's network.
  main_menu Down Right Right Return
  sleep 2
  if grep -q "^login [0-9]* Settler\$" "$demo/group-server.log"; then
    echo "settings: the group server saw the new display name"
  else
    fail "settings: no \"login ... Settler\" in the group server's log"
  fi
  shot settings-9-reconnected
fi

# The demo's name back, for the next run's checks.
if open_settings; then
  xdotool key ctrl+a
  xdotool type --delay 50 Wanderer
  xdotool key Return
  for _ in $(seq 1 25); do
    grep -q 'valuestring="Wanderer"' "$settings_file" && break
    sleep 0.2
  done
  grep -q 'valuestring="Wanderer"' "$settings_file" || fail "settings: the demo's display name was not put back"
fi
