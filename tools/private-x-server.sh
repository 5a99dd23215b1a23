#!/usr/bin/env bash
# Runs a command on an X server of its own, an Xvfb of WIDTHxHEIGHT that ends with the command.
# The server takes a display that no other server holds itself (-displayfd: it takes the
# display's lock as it starts), so that tests started together never share one, as the look at
# the locks of xvfb-run -a may let them. It keeps running when its last client leaves
# (-noreset): by default an X server resets then and drops the connections that arrive while it
# resets, and test cases connect one after another.
#
# Usage: tools/private-x-server.sh WIDTHxHEIGHT COMMAND [ARGUMENT...]
set -euo pipefail
size=$1
shift
if ! command -v Xvfb >/dev/null; then
  echo "private-x-server: Xvfb is missing (Debian's package xvfb)" >&2
  exit 1
fi
named=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$named" 2>/dev/null &
server=$!
end_server() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -f "$named"
}
trap end_server EXIT
for _ in $(seq 400); do
  [ -s "$named" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "private-x-server: Xvfb ended as it started" >&2
    exit 1
  fi
  sleep 0.05
done
number=$(head -n 1 "$named")
if [ -z "$number" ]; then
  echo "private-x-server: Xvfb named no display within 20 s" >&2
  exit 1
fi
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
