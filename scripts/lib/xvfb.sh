# Sourced by the test-server starters: starts a private Xvfb of their own.
#
# start_private_xvfb NAME: starts an Xvfb (24-bit 1280 x 800 screen; Composite for the 32-bit ARGB
# visual, RANDR, XTEST for injected input) that picks a free display number itself (-displayfd) and
# writes it once it accepts connections. Registers its stop with on_exit. Sets xvfb_display to
# ":N", or leaves it empty and sets xvfb_error to why. NAME names its folder and its messages.
start_private_xvfb() {
  local name=$1 dir number="" i pid
  xvfb_display=""
  xvfb_error=""
  dir=$(mktemp -d "${TMPDIR:-/tmp}/velmora-$name.XXXXXX")
  on_exit "rm -rf '$dir'"
  : >"$dir/display"
  Xvfb -displayfd 9 -screen 0 1280x800x24 -nolisten tcp \
    +extension RANDR +extension Composite +extension XTEST \
    9>"$dir/display" >"$dir/log" 2>&1 </dev/null &
  pid=$!
  on_exit "kill $pid 2>/dev/null; wait $pid 2>/dev/null"
  # Bounded wait: 20 s for the display number, then 10 s for a client to connect.
  for ((i = 0; i < 200; i++)); do
    number=$(head -n 1 "$dir/display" 2>/dev/null || true)
    [ -n "$number" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if [ -z "$number" ]; then
    xvfb_error="Xvfb did not start: $(tail -n 3 "$dir/log" 2>/dev/null | tr '\n' ' ')"
    return 0
  fi
  for ((i = 0; i < 100; i++)); do
    if DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1; then
      xvfb_display=":$number"
      return 0
    fi
    sleep 0.1
  done
  xvfb_error="Xvfb on :$number does not answer"
}
