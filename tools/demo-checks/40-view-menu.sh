# The map's View menu from the "menu" control: its Current Facet submenu open; Window Opacity >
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
