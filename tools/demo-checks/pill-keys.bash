# Sourced by the checks that drive the map's pills (not a check itself: not named *.sh).
# Opens the pill at ($1, 22) of the main window and presses the keys that follow, one a step.
pill_keys() {
  local x=$1
  shift
  # After a window closed the map's controls wake with the pointer's first move over the map.
  xdotool windowfocus "$main_window" 2>/dev/null || true
  xdotool mousemove --window "$main_window" 450 300
  sleep 0.5
  xdotool mousemove --window "$main_window" "$x" 22
  sleep 0.5
  xdotool click 1
  sleep 0.8
  local step
  for step in "$@"; do
    xdotool key "$step"
    sleep 0.3
  done
}
