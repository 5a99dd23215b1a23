# The travel menu "Go": with the demo's Enhanced Client present (a stand-in window "UOSA -
# Wanderer" that records its keys, while the position feeder writes the client's position log)
# and followed through the "character" pill, the "menu" pill offers "Go"; its window entry is
# chosen, then Felucca > Moongates > Britain types "/s Fel Britain Moongate" and Enter into the
# client's window, on the us layout and again on the fr one. Everything is reached with the
# mouse on the pills and the menus' arrow keys.

# shellcheck source=pill-menu.bash
source "$here/demo-checks/pill-menu.bash"
# The "menu" pill at the map's top left; "Go" is its last title, reached by Up from the first.
go_menu() { pill_menu 50 22 Down Up "$@"; }
# The "character" pill beside it.
character_menu() { pill_menu 200 22 "$@"; }

go_record="$out/go-standin-keys.txt"
python3 "$here/standin-game-window.py" enhanced Wanderer "$go_record" &
go_standin_pid=$!
if ! timeout 30 xdotool search --sync --onlyvisible --name '^UOSA - Wanderer$' >/dev/null 2>&1; then
  fail "go: no stand-in Enhanced Client window"
fi
# The program looks for game clients every 5 s; the Enhanced Client is listed after the bridge's
# walker, as the last "Wanderer": Up from the top reaches "Next Character", a second Up the
# entry above it.
sleep 7
character_menu
shot go-1-characters
xdotool key Up Up Return
sleep 1.5

# The window entry first: no window is chosen yet, so the menu lists the windows only.
go_menu Right
shot go-2-windows
xdotool key Return
sleep 1
go_menu Right Down Right Down Right
shot go-3-felucca-moongates
# "Britain", the first entry, is chosen with Enter, held a while as a user does: the phrase
# waits for the key to be let go, so its own closing Enter reaches the game.
xdotool keydown Return
sleep 0.3
xdotool keyup Return
sleep 1.5
shot go-4-typed
if [ "$(cat "$go_record" 2>/dev/null || true)" = "/s Fel Britain Moongate" ] && [ "$(wc -l <"$go_record" || true)" -eq 1 ]; then
  echo "go: Felucca > Moongates > Britain typed \"/s Fel Britain Moongate\" and Enter into the Enhanced Client"
else
  fail "go: the stand-in received '$(tr '\n' '|' <"$go_record" 2>/dev/null || true)' instead of '/s Fel Britain Moongate|'"
fi

# The same on a French layout, whose "/" is the shifted ":" key: the phrase arrives whole.
if setxkbmap fr 2>/dev/null; then
  : >"$go_record"
  go_menu Right Down Right Down Right
  xdotool key Return
  sleep 1.5
  shot go-5-typed-french
  if [ "$(cat "$go_record" 2>/dev/null || true)" = "/s Fel Britain Moongate" ] && [ "$(wc -l <"$go_record" || true)" -eq 1 ]; then
    echo "go: on the fr layout Felucca > Moongates > Britain typed \"/s Fel Britain Moongate\" and Enter"
  else
    fail "go: on the fr layout the stand-in received '$(tr '\n' '|' <"$go_record" 2>/dev/null || true)' instead of '/s Fel Britain Moongate|'"
  fi
  setxkbmap us
else
  fail "go: setxkbmap is missing or refused the fr layout"
fi

# The bridge's walker is followed again before the client's window goes.
character_menu Down Return
sleep 1
kill "$go_standin_pid" 2>/dev/null || true
wait "$go_standin_pid" 2>/dev/null || true
