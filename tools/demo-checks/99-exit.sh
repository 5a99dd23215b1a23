# File > Exit, the last check: the program ends with exit code 0, its settings saved, and no
# demo process is left (the close that would follow finds the program gone).
settings_file="$demo/home/.config/Corvandel Client.xml"
touch "$out/before-exit.stamp"
sleep 1
# File, then down its entries to the last: Check for Updates, Settings, About, Discord,
# Web Site, Donate, Exit.
xdotool mousemove --window "$main_window" 50 22 click 1
sleep 0.8
xdotool key Down Right Down Down Down Down Down Down Down
sleep 0.3
shot main-menu-9-exit
xdotool key Return
exit_status=0
timeout 30 tail --pid="$demo_pid" -f /dev/null || true
wait "$demo_pid" || exit_status=$?
if [ "$exit_status" -eq 0 ]; then echo "File > Exit: the demo ended with code 0"; else fail "File > Exit: the demo ended with code $exit_status"; fi
if [ -n "$(find "$settings_file" -newer "$out/before-exit.stamp" 2>/dev/null)" ]; then
  echo "File > Exit: the settings were saved"
else
  fail "File > Exit: the settings file was not written at the quit"
fi
left=$(leftovers)
if [ -n "$left" ]; then fail "File > Exit: demo processes left: $left"; else echo "File > Exit: no demo process left"; fi
