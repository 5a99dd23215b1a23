#!/usr/bin/env bash
# The updater window reached from the running program: a build of its own configured with our
# update service (tools/update-service, its CA kept so the build can trust it) on a fixed
# loopback port, run as `make run` does under Xvfb. The start-up check offers the newer build
# first (shot, closed with Escape); then File > "Check for Updates" through the map's menu, the
# offer (shot), "Download" with Enter and the refused file (shot: the build names no publisher),
# Escape, and the program closed by its close box.
#
#   tools/updater-demo.sh [BUILD_DIR [OUT_DIR]]     (BUILD_DIR: build-updates)
#
# Run it in a private network namespace, so that the fixed ports collide with nobody's:
#   unshare -n bash -c 'ip link set lo up; bash tools/updater-demo.sh build-updates build/screens/updater-demo'
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
build=${1:-build-updates}
out=${2:-$build/screens/updater-demo}
port=${UPDATER_DEMO_PORT:-18443}

for tool in xvfb-run xdotool import python3 openssl cmake; do
  command -v "$tool" >/dev/null || { echo "updater-demo: $tool is missing (tools/install-deps.sh)" >&2; exit 2; }
done

if [ -z "${UPDATER_DEMO_INSIDE:-}" ]; then
  mkdir -p "$build" "$out"
  build=$(cd "$build" && pwd)
  out=$(cd "$out" && pwd)
  service_dir="$build/update-service"
  mkdir -p "$service_dir"
  service_log="$service_dir/service.log"
  python3 "$here/update-service/update-service.py" --port "$port" --ca-dir "$service_dir/ca" >"$service_log" 2>&1 &
  service_pid=$!
  trap 'kill $service_pid 2>/dev/null || true; wait $service_pid 2>/dev/null || true' EXIT
  for _ in $(seq 1 300); do
    grep -q '"ready"' "$service_log" && break
    kill -0 "$service_pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q '"ready"' "$service_log" || { echo "updater-demo: the update service did not start; see $service_log" >&2; exit 1; }

  # The "newer" manifests offer build 170 (the running build is 162), its installer on the
  # same service.
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCORVANDEL_UPDATE_SERVICE=https://127.0.0.1:$port/updater/newer" \
    "-DCORVANDEL_UPDATE_SERVICE_CA=$service_dir/ca/ca.pem" >/dev/null
  cmake --build "$build" --target demo -j "${JOBS:-6}"
  status=0
  UPDATER_DEMO_INSIDE=1 UPDATER_DEMO_SERVICE_LOG="$service_log" xvfb-run -a -s "-screen 0 1280x900x24 -nolisten tcp" bash "$0" "$build" "$out" || status=$?
  echo "update service's requests:"
  grep '"request"' "$service_log" || true
  exit "$status"
fi

# --- Under Xvfb ---
export QT_QPA_PLATFORM=xcb
demo="$build/demo"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
shot() { import -window root "$out/$1.png" && echo "screenshot $out/$1.png"; }
# Waits for the updater window (its title) and gives it the keyboard.
updater_window() {
  local window
  window=$(timeout "$1" xdotool search --sync --onlyvisible --name '^Update Information$' | head -n 1) || true
  [ -n "$window" ] && xdotool windowfocus "$window" 2>/dev/null || true
  echo "$window"
}
updater_open() { xdotool search --onlyvisible --name '^Update Information$' >/dev/null 2>&1; }

bash "$here/run-demo.sh" "$build" "$demo" >"$out/run-demo.log" 2>&1 &
demo_pid=$!
trap 'kill $demo_pid 2>/dev/null || true; wait $demo_pid 2>/dev/null || true' EXIT

# The start-up check (the setting UpdateCheck is on) finds the newer build before the map opens.
window=$(updater_window 300)
if [ -z "$window" ]; then
  fail "the start-up check opened no \"Update Information\" window"
else
  sleep 1
  shot updater-at-startup
  xdotool key Escape
  sleep 1
  if updater_open; then fail "Escape left the start-up updater window open"; fi
fi

main_window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Corvandel [0-9]' | head -n 1) || true
if [ -z "$main_window" ]; then
  fail "no main window"
else
  xdotool windowsize "$main_window" 900 650
  # The demo's members chat within a minute; the chat window opens over the map's top left,
  # where the menu pill is, and is put beside the map as tools/check-demo.sh does.
  chat=$(timeout 60 xdotool search --sync --onlyvisible --name '^Chat$' | head -n 1) || true
  [ -n "$chat" ] && xdotool windowmove "$chat" 905 0
  sleep 2
  # shellcheck source=demo-checks/pill-keys.bash
  source "$here/demo-checks/pill-keys.bash"
  # The "menu" pill; File's entries: Network, Check for Updates (lines are skipped).
  pill_keys 50 Down Right Down Return
  window=$(updater_window 30)
  if [ -z "$window" ]; then
    fail "File > Check for Updates opened no \"Update Information\" window"
    shot updater-from-menu-missing
  else
    sleep 1
    shot updater-from-menu
    # "Download" is the default button. The file arrives and is refused: no publisher is named.
    xdotool key Return
    # The service sees the installer asked for; the window then tells the refusal.
    asked=""
    for _ in $(seq 1 20); do
      sleep 0.5
      if grep -q '"path": "/updater/files/sized/Corvandel-3.0.6.exe"' "$UPDATER_DEMO_SERVICE_LOG"; then
        asked=yes
        break
      fi
    done
    [ -n "$asked" ] || fail "\"Download\" asked the update service for no installer"
    sleep 1
    shot updater-download-refused
    xdotool key Escape
    sleep 1
    if updater_open; then fail "Escape left the updater window open"; fi
  fi
  python3 "$here/close-window.py" "$main_window"
fi

for _ in $(seq 1 100); do
  kill -0 "$demo_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$demo_pid" 2>/dev/null; then fail "the demo still runs after its main window closed"; fi
echo "$failures failure(s)"
[ "$failures" -eq 0 ]
