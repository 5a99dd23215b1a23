# Sourced by the checks that move the map with Find > Coordinates (not a check itself: not
# named *.sh).
# go_to_ok: OK (Return) in the "Go To..." window, then a wait for the window to close; OK first
# switches the map to the chosen facet, which loads its pictures. False, and the window closed
# with Escape, when it stayed open.
go_to_ok() {
  xdotool key Return
  for _ in $(seq 1 20); do
    xdotool search --onlyvisible --name '^Go To\.\.\.$' >/dev/null 2>&1 || break
    sleep 0.5
  done
  sleep 0.5
  if xdotool search --onlyvisible --name '^Go To\.\.\.$' >/dev/null 2>&1; then
    xdotool key Escape
    return 1
  fi
}
