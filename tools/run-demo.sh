#!/usr/bin/env bash
# Runs the program on the demo profile (build/demo/) with a group beside it: the group server of
# ours in its demo mode on a free loopback port (two members who walk and chat), and the
# position feeder walking the own character through the loopback position API. Both are
# stopped when the program ends, also on Ctrl+C or when this script is stopped.
#
#   tools/run-demo.sh BUILD_DIR DEMO_DIR
set -euo pipefail
build_dir=$1
demo=$2
tools="$build_dir/tools"

# The program's position bridge listens on 127.0.0.1 port 12001 (RUN_DEMO_BRIDGE_PORT moves
# only this check, for its test). When another program holds the port, the feeder would walk
# the character there and the demo's own character never: say so and start nothing.
bridge_port=${RUN_DEMO_BRIDGE_PORT:-12001}
if timeout 2 bash -c "exec 3<>/dev/tcp/127.0.0.1/$bridge_port" 2>/dev/null; then
  echo "run-demo: another program listens on 127.0.0.1:$bridge_port, the port the program takes" \
    "position reports on; stop it and run the demo again" >&2
  exit 1
fi
mkdir -p "$demo"

# Everything runs in the background, so a signal reaches this script at once (it does not
# wait for a foreground program to end first) and it stops each of them by its id.
program_pid=""
server_pid=""
feeder_pid=""
stop_helpers() {
  trap - EXIT INT TERM HUP
  for pid in $program_pid $feeder_pid $server_pid; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in $program_pid $feeder_pid $server_pid; do
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_helpers EXIT
trap 'stop_helpers; exit 130' INT
trap 'stop_helpers; exit 143' TERM HUP

# The server prints "listening 127.0.0.1 PORT" first; its log stays beside the profile. It reads
# no commands here.
server_log="$demo/group-server.log"
"$tools/group-server" --demo --network Demo --port 0 </dev/null >"$server_log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^listening 127\.0\.0\.1 \([0-9]*\)$/\1/p' "$server_log" | head -n 1)
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "run-demo: the group server did not start; see $server_log" >&2
  exit 1
fi

bash "$(dirname "$0")/prepare-demo.sh" "$build_dir" "$demo" "$port"

# The feeder waits for the program's loopback API and walks Trammel, where the group walks. It
# also writes the walk as the Enhanced Client's position log in the "logs" folder of the demo's
# own Enhanced Client (prepare-demo.sh makes it and points the setting ECPath at it), so that
# while a window "UOSA - Wanderer" is open the program lists that Enhanced Client too, and
# following it offers the travel menu "Go". It writes nowhere outside the demo's folder.
"$tools/corvandel_position_feeder" --name Wanderer --facet 1 --ec-log "$demo/Enhanced Client/logs/corvandelpos.log" \
  </dev/null >"$demo/position-feeder.log" 2>&1 &
feeder_pid=$!

cd "$demo"
HOME="$demo/home" XDG_CONFIG_HOME="$demo/home/.config" XDG_DATA_HOME="$demo/home/.local/share" \
  XDG_CACHE_HOME="$demo/home/.cache" "$build_dir/bin/corvandel" &
program_pid=$!
status=0
wait "$program_pid" || status=$?
program_pid=""
exit "$status"
