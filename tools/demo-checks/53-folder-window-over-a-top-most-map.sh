# With View > Keep On Top on, Settings > General > Resource Path's "..." opens "Select Resource
# Path" above the top-most main window, whole (a screenshot), not hidden under it; Escape closes
# it and Settings, and Keep On Top goes off again.
# Uses view_menu_keys of 40-view-menu.sh and open_settings of 50-settings.sh.
# shellcheck source=window-stacking.bash
source "$here/demo-checks/window-stacking.bash"

# View > Keep On Top, nine rows up from View's first entry (past Launch, Marker Opacity, Window
# Opacity, Current Facet, Zoom Out, Zoom In, Clear Movement Trail and Show Extras).
folder_keep_on_top() {
  view_menu_keys Up Up Up Up Up Up Up Up Up Return
  sleep 1
}
folder_main_above() { xprop -id "$main_window" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE; }

folder_keep_on_top
if ! folder_main_above; then
  fail "folder window: View > Keep On Top did not keep the main window on top"
elif open_settings; then
  # The General page's "..." beside the resource path (left 418, top 52, 39 by 22).
  xdotool mousemove --window "$settings_window" 437 63 click 1
  folder_window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Select Resource Path$' | head -n 1) || true
  if [ -z "$folder_window" ]; then
    fail "folder window: the resource path's \"...\" opened no window \"Select Resource Path\""
  else
    sleep 0.8
    expect_stacked_above "folder window over the top-most main window" "$folder_window"
    shot settings-folder-window-over-a-top-most-map
    xdotool windowactivate --sync "$folder_window" key Escape 2>/dev/null || xdotool key Escape
    sleep 0.8
    if xdotool search --onlyvisible --name '^Select Resource Path$' >/dev/null 2>&1; then
      fail "folder window: Escape left it open"
    fi
  fi
  xdotool windowactivate --sync "$settings_window" key Escape 2>/dev/null || true
  sleep 0.8
  if xdotool search --onlyvisible --name '^Settings$' >/dev/null 2>&1; then fail "folder window: Settings stayed open"; fi
fi
if folder_main_above; then
  folder_keep_on_top
  if folder_main_above; then fail "folder window: View > Keep On Top did not go off again"; fi
fi
