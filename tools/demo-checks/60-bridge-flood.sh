# The position bridge on 127.0.0.1:12001 under a flood of local peers that never send a byte,
# while the demo's feeder walks the own character through it: every peer over the limit of 8
# is answered 503 at once, the program's descriptors stay bounded, the silent peers lose their
# places after the 2 s request deadline, and the walk goes on (the feeder never reconnects, and
# the group server keeps getting the own position).
flood_program=$(pgrep -f "^$build/bin/corvandel" | head -n 1) || true
if [ -z "$flood_program" ]; then
  fail "bridge flood: no running program found"
else
  positions_before=$(grep -c '^recv [0-9]* 4 ' "$demo/group-server.log" || true)
  connects_before=$(grep -c '^connected to' "$demo/position-feeder.log" || true)
  flood=$(python3 - "$flood_program" <<'PY'
import os, socket, sys, time
pid = sys.argv[1]
def descriptors():
    return len(os.listdir(f"/proc/{pid}/fd"))
before = descriptors()
peers = [socket.create_connection(("127.0.0.1", 12001), timeout=5) for _ in range(300)]
time.sleep(0.2)
during = descriptors()
refused = timed_out = 0
for peer in peers:
    peer.settimeout(5)
    try:
        answer = peer.recv(4096)
    except (socket.timeout, ConnectionError):
        answer = b""
    refused += answer.startswith(b"HTTP/1.1 503 ")
    timed_out += answer.startswith(b"HTTP/1.1 408 ")
time.sleep(3)
after = descriptors()
for peer in peers:
    peer.close()
print(before, during, after, refused, timed_out)
PY
  ) || true
  read -r fd_before fd_during fd_after refused timed_out <<<"$flood"
  echo "bridge flood: descriptors $fd_before before, $fd_during during, $fd_after after the deadline;" \
    "of 300 silent peers $refused refused at once, $timed_out served and closed at the deadline"
  # The feeder holds one of the 8 places; the 7 others are served, and freed again 2 s later.
  if [ $((${refused:-0} + ${timed_out:-0})) -ne 300 ]; then fail "bridge flood: not every silent peer was answered 503 or 408"; fi
  if [ "${refused:-0}" -lt 250 ]; then fail "bridge flood: only ${refused:-0} of 300 silent peers were refused at once"; fi
  if [ "${fd_during:-99999}" -gt $((fd_before + 16)) ]; then fail "bridge flood: the program held $fd_during descriptors (from $fd_before)"; fi
  if [ "${fd_after:-99999}" -gt $((fd_before + 4)) ]; then fail "bridge flood: the silent peers kept their places past the deadline"; fi
  sleep 3
  shot bridge-after-flood
  positions_after=$(grep -c '^recv [0-9]* 4 ' "$demo/group-server.log" || true)
  connects_after=$(grep -c '^connected to' "$demo/position-feeder.log" || true)
  if [ "$connects_after" != "$connects_before" ]; then fail "bridge flood: the feeder lost its connection"; fi
  if [ "$positions_after" -le "$positions_before" ]; then fail "bridge flood: no own position reached the group server after the flood"; fi
fi
