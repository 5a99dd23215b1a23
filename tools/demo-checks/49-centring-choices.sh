# What the user puts the map on stays there while the own character (Wanderer) walks.
#
# Find > User / Marker, "Brenna" searched and her row double-clicked: ten seconds later the map's
# Users submenu still does not show "Center On Character" ticked, which its entry tells by what
# it stores when chosen (it goes to the opposite of its tick: unticked, it switches centring on;
# ticked then, off), so nothing has brought the view back to the character and Brenna is still
# the one followed (the shots show her ticked in the submenu). Find > Coordinates to 1234, 800
# on Malas: ten seconds later the map still shows the same picture of Malas. The key c then
# centres on the character again, as the other checks expect.

# shellcheck source=/dev/null
source "$here/demo-checks/pill-keys.bash"
# shellcheck source=/dev/null
source "$here/demo-checks/go-to.bash"
cc_settings="$demo/home/.config/Corvandel Client.xml"
cc_menu() { pill_keys "${MENU_PILL_X:-50}" "$@"; }
# The stored value of the settings key $1, empty when absent. (The checks run under set -e.)
cc_stored() {
  { grep -oi "namestring=\"$1\" valuestring=\"[^\"]*\"" "$cc_settings" 2>/dev/null || true; } \
    | head -n 1 | sed 's/.*valuestring="//; s/"$//'
}
cc_activate() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null || true; }

read -r _ _ cc_w cc_h <<<"$(window_box "$main_window")"
# Left of the middle, clear of the on-map controls and of the group in the middle of the view.
cc_bare_x=60
cc_bare_y=$((cc_h / 2))

# The keys go to the map: its window active, a click on a bare spot of it.
cc_focus_map() {
  cc_activate "$main_window"
  xdotool mousemove --window "$main_window" "$cc_bare_x" "$cc_bare_y" click 1
  sleep 0.3
}
# A right click at ($1, $2) of the main window, the pointer on into the menu onto its first
# entry as a hand goes, then one key a step.
cc_context_menu() {
  local x=$1 y=$2 step
  shift 2
  cc_activate "$main_window"
  xdotool mousemove --window "$main_window" $((x + 1)) "$y"
  sleep 0.3
  xdotool mousemove --window "$main_window" "$x" "$y"
  sleep 0.5
  xdotool click 3
  sleep 0.8
  xdotool mousemove --window "$main_window" $((x + 40)) $((y + 10))
  sleep 0.5
  for step in "$@"; do
    xdotool key "$step"
    sleep 0.3
  done
  sleep 0.7
}
# Waits up to 3 s for the stored "CenterOnPlayer" to read $1; false when it does not.
cc_centring_stored() {
  local _
  for _ in $(seq 1 30); do
    [ "$(cc_stored CenterOnPlayer)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
# Centring on the character, whatever the view does now: c switches it on (stored "True"), or
# off when it was on (stored "False"), and then once more on.
cc_centre_on_character() {
  local before
  before=$(cc_stored CenterOnPlayer)
  cc_focus_map
  xdotool key c
  if [ "$before" = True ]; then
    cc_centring_stored False || true
  else
    cc_centring_stored True || true
  fi
  if [ "$(cc_stored CenterOnPlayer)" = False ]; then
    xdotool key c
  fi
  cc_centring_stored True || fail "centring: c does not centre on the character again"
}
# Opens the window titled exactly $1 (a pattern) from the main menu, walked by the keys after
# it, and makes it active; prints its id, or nothing when it did not come.
cc_open() {
  local title=$1 window
  shift
  cc_menu "$@"
  window=$(timeout 15 xdotool search --sync --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] || return 0
  cc_activate "$window"
  sleep 0.5
  echo "$window"
}
# The own positions the group server has received so far: they grow while Wanderer walks.
cc_positions() { grep -c '^recv [0-9]* 4 ' "$demo/group-server.log" 2>/dev/null || true; }
# Waits ten seconds, in which the own character must walk (or the wait proves nothing).
cc_ten_walking_seconds() {
  local before
  before=$(cc_positions)
  sleep 10
  [ "$(cc_positions)" -gt "$before" ] || fail "centring: the own character did not walk during the 10 s of $1"
}
# A crop of the middle of the map: half its width and height.
cc_middle_shot() {
  import -window "$main_window" "$out/$1.png" && echo "screenshot $out/$1.png"
  convert "$out/$1.png" -crop "$((cc_w / 2))x$((cc_h / 2))+$((cc_w / 4))+$((cc_h / 4))" +repage "$out/$1-middle.png"
}

cc_centre_on_character

# --- Find > User / Marker: Brenna ---
cc_find=$(cc_open 'Find\.\.\.' Down Down Right Return)
if [ -z "$cc_find" ]; then
  fail "centring: no window \"Find...\""
else
  sleep 0.5
  # The search box, then the users list's first row under its heading.
  xdotool mousemove --window "$cc_find" 150 29 click 1
  xdotool type --delay 40 "Brenna"
  xdotool key Return
  sleep 1
  xdotool mousemove --window "$cc_find" 80 140 click --repeat 2 --delay 120 1
  sleep 1
  shot centring-1-find-brenna
  xdotool key Escape
  sleep 0.5
  if xdotool search --onlyvisible --name '^Find\.\.\.$' >/dev/null 2>&1; then fail "centring: \"Find...\" stayed open"; fi
fi
cc_ten_walking_seconds "following Brenna"
shot centring-2-following-brenna-10s
cc_context_menu "$cc_bare_x" "$cc_bare_y" Up Right
shot centring-3-users-submenu
xdotool key Escape Escape
sleep 0.5

# Users > Center On Character, twice: True, then False, when it was unticked.
cc_ticks_right=1
for cc_expected in True False; do
  cc_context_menu "$cc_bare_x" "$cc_bare_y" Up Right Up Up Return
  if ! cc_centring_stored "$cc_expected"; then
    fail "centring: Users > Center On Character stored '$(cc_stored CenterOnPlayer)', not $cc_expected: it was ticked 10 s after following Brenna"
    cc_ticks_right=0
    break
  fi
done
[ "$cc_ticks_right" = 1 ] && echo "centring: 10 s after following Brenna the Users submenu shows Center On Character unticked"
cc_centre_on_character

# --- Find > Coordinates: 1234, 800 on Malas ---
cc_goto=$(cc_open 'Go To\.\.\.' Down Down Right Down Return)
if [ -z "$cc_goto" ]; then
  fail "centring: no window \"Go To...\""
else
  xdotool type --delay 40 "1234"
  xdotool key Tab
  xdotool type --delay 40 "800"
  # From the Y field to the facet: the sextant fields and the two direction boxes.
  xdotool key Tab Tab Tab Tab Tab Tab Tab
  xdotool type --delay 40 "M"
  sleep 0.3
  shot centring-4-goto-malas-typed
  if ! go_to_ok; then
    fail "centring: \"Go To...\" stayed open after OK"
  else
    sleep 0.5
    cc_middle_shot centring-5-malas
    cc_ten_walking_seconds "Go To's view of Malas"
    cc_middle_shot centring-6-malas-10s
    cc_changed=$(compare -metric AE -fuzz 10% "$out/centring-5-malas-middle.png" "$out/centring-6-malas-10s-middle.png" null: 2>&1 || true)
    cc_changed=${cc_changed%% *}
    # The own character's marker may walk through the middle (it is drawn on every facet).
    cc_allowed=$((cc_w * cc_h / 4 / 20))
    if [ -n "$cc_changed" ] && [ "${cc_changed%.*}" -le "$cc_allowed" ] 2>/dev/null; then
      echo "centring: after 10 s Go To's view of Malas is still shown ($cc_changed pixels changed)"
    else
      fail "centring: Go To's view of Malas did not stay for 10 s ($cc_changed of $((cc_w * cc_h / 4)) pixels changed)"
    fi
  fi
fi
cc_centre_on_character
shot centring-7-back-on-character
