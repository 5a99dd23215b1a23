# Sourced by the checks that open the map's pill menus (not a check of its own: check-demo.sh
# sources only *.sh).
# Clicks the map's pill at ($1, $2) of the main window and walks into its menu: one key a step.
pill_menu() {
  local x=$1 y=$2
  shift 2
  # After a window closed the map's controls wake with the pointer's first move over the map.
  xdotool windowfocus "$main_window" 2>/dev/null || true
  xdotool mousemove --window "$main_window" 450 300
  sleep 0.5
  xdotool mousemove --window "$main_window" "$x" "$y"
  sleep 0.5
  xdotool click 1
  sleep 0.8
  local step
  for step in "$@"; do
    xdotool key "$step"
    sleep 0.3
  done
}
