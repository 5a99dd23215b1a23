#!/usr/bin/env bash
# Screenshots of the updater window (offering, downloading, refused) under Xvfb, against our
# update service on loopback.
#   tools/updater-screens.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=${1:-build}
out=${2:-$build/screens/updater}
here=$(cd "$(dirname "$0")" && pwd)
cmake --build "$build" --target updater_screens -j 6 >/dev/null
mkdir -p "$out"
ready=$(mktemp)
python3 "$here/update-service/update-service.py" >"$ready" &
service=$!
trap 'kill $service 2>/dev/null; wait $service 2>/dev/null; rm -f "$ready"' EXIT
for _ in $(seq 100); do
  grep -q '"ready"' "$ready" && break
  sleep 0.1
done
line=$(grep -m1 '"ready"' "$ready") || { echo "the update service did not start" >&2; exit 1; }
port=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["port"])' "$line")
ca=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["ca"])' "$line")
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$build/tools/updater_screens" \
  --base "https://127.0.0.1:$port/updater" --ca "$ca" --out "$out"
echo "Screenshots in $out"
