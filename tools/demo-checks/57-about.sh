# File > "About" opens the about box, whose "Close" button closes it; File > "Check for Updates"
# tells that this build names no update service (the demo's build is configured with none).
# Reached with the mouse on the map's "menu" pill and the menu's arrow keys.

# main_menu (tools/demo-checks/30-main-menu.sh, sourced before this one) opens the "menu"
# control's menu and walks into it with one key per step.
declare -f main_menu >/dev/null || fail "no main_menu: 30-main-menu.sh was not sourced first"

# File's entries: Network, Check for Updates, Settings, About (lines are skipped).
main_menu Down Right Down Down Down Return
about_window=$(timeout 15 xdotool search --sync --onlyvisible --name '^About Corvandel$' | head -n 1) || true
if [ -z "$about_window" ]; then
  fail "File > About opened no \"About Corvandel\" window"
else
  sleep 0.8
  shot about-1-window
  # The "Close" button: 210, 351, 100 by 25 in the window.
  xdotool mousemove --window "$about_window" 260 363
  sleep 0.3
  xdotool click 1
  sleep 0.8
  if xdotool search --onlyvisible --name '^About Corvandel$' >/dev/null 2>&1; then
    fail "\"Close\" left the about window open"
    xdotool key Escape
    sleep 0.5
  fi
fi

# The message box bears the program's name, as the main window does: one more such window.
named_windows() { { xdotool search --onlyvisible --name '^Corvandel$' 2>/dev/null || true; } | wc -l; }
before=$(named_windows)
main_menu Down Right Down Return
sleep 1.5
shot about-2-check-for-updates
if [ "$(named_windows)" -gt "$before" ]; then
  echo "File > Check for Updates showed its message"
else
  fail "File > Check for Updates showed no message box"
fi
# The message box has the focus: its OK.
xdotool key Return
sleep 0.8
if [ "$(named_windows)" -gt "$before" ]; then fail "the update message stayed open"; fi
