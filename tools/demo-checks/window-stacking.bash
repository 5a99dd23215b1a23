# Sourced by the checks of the windows the program opens over its main window (not a check of
# its own: check-demo.sh sources only *.sh). Under the window manager a window that names the
# main window in WM_TRANSIENT_FOR is kept above it; an ordinary window can go behind it.

# The window that WINDOW's WM_TRANSIENT_FOR names, as a number; empty when it names none.
transient_for() {
  local owner
  owner=$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-fA-F]*\).*/\1/p')
  if [ -n "$owner" ]; then echo $((owner)); fi
}

# expect_standing NAME WINDOW over|free: WINDOW stands over the main window (the manager keeps
# it above), or is an ordinary window that does not.
expect_standing() {
  local owner over=no
  owner=$(transient_for "$2")
  if [ "$owner" = "$((main_window))" ]; then over=yes; fi
  case "$3:$over" in
    over:yes) echo "$1: WM_TRANSIENT_FOR names the main window" ;;
    free:no) echo "$1: an ordinary window, not kept over the main window" ;;
    over:no) fail "$1: WM_TRANSIENT_FOR is '${owner:-not set}', not the main window $((main_window))" ;;
    free:yes) fail "$1: WM_TRANSIENT_FOR names the main window, though it is an ordinary window" ;;
  esac
}
expect_over_main() { expect_standing "$1" "$2" over; }
expect_free() { expect_standing "$1" "$2" free; }

# The place of WINDOW in the window manager's stacking order, 0 at the bottom; empty when it
# is not listed.
stacking_place() {
  local id place=0
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/.*# //' | tr ',' ' '); do
    if [ "$((id))" -eq "$1" ]; then
      echo "$place"
      return
    fi
    place=$((place + 1))
  done
}

# expect_stacked_above NAME WINDOW: WINDOW lies above the main window in the stacking order.
expect_stacked_above() {
  local above below
  above=$(stacking_place "$(($2))")
  below=$(stacking_place "$((main_window))")
  if [ -n "$above" ] && [ -n "$below" ] && [ "$above" -gt "$below" ]; then
    echo "$1: above the main window in the stacking order"
  else
    fail "$1: stacked at '${above:-unlisted}', the main window at '${below:-unlisted}'"
  fi
}
