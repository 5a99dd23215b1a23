# Sourced by the checks that drive the pills of the map's top row (not a check itself: not
# named *.sh): pill_keys X KEY… is pill_menu at (X, 22).
# shellcheck source=pill-menu.bash
source "$here/demo-checks/pill-menu.bash"
pill_keys() {
  local x=$1
  shift
  pill_menu "$x" 22 "$@"
}
