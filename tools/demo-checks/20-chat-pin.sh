# The chat window's "Pin" (the small map button at its bottom left) puts the window above all
# others, which X shows as _NET_WM_STATE_ABOVE, and a second press takes it back. The chat
# window is open since the demo's first chat line.
chat_pin_window() { xdotool search --onlyvisible --name '^Chat$' 2>/dev/null | head -n 1; }
chat_is_above() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE; }
# Presses the button with the pointer: it lies 32 by 28 at the window's bottom left.
press_chat_pin() {
  local window=$1 height
  height=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p')
  xdotool mousemove --window "$window" 16 $((height - 14)) click 1
  sleep 1
}

chat_pin=$(chat_pin_window)
if [ -z "$chat_pin" ]; then
  fail "chat pin: no chat window"
elif chat_is_above "$chat_pin"; then
  fail "chat pin: the chat window is above the others before the pin"
else
  press_chat_pin "$chat_pin"
  chat_pin=$(chat_pin_window) # a window shown anew may come back as another X window
  if [ -n "$chat_pin" ] && chat_is_above "$chat_pin"; then
    echo "chat pin: the chat window stays above the others"
  else
    fail "chat pin: the press did not set _NET_WM_STATE_ABOVE"
  fi
  shot demo-chat-pinned
  press_chat_pin "$chat_pin"
  chat_pin=$(chat_pin_window)
  if [ -n "$chat_pin" ] && ! chat_is_above "$chat_pin"; then
    echo "chat pin: a second press takes the chat window back among the others"
  else
    fail "chat pin: the second press left _NET_WM_STATE_ABOVE set"
  fi
fi
