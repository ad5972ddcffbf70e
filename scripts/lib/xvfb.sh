# Sourced by the test-server starters: starts a private Xvfb of their own.
#
# start_private_xvfb NAME [SCREEN]: starts an Xvfb with the arguments of scripts/lib/xvfb-arguments,
# which the tests' own servers take too (24-bit 1280 x 800 screen; Composite for the 32-bit ARGB
# visual, RANDR, XTEST for injected input; no reset when its last client leaves, which would close a
# client that connects at that moment), that picks a free display number itself (-displayfd) and
# writes it once it accepts connections. SCREEN (WIDTHxHEIGHTxDEPTH) takes the place of the
# arguments' screen: RandR can make the screen smaller than it starts, never larger. Registers its
# stop with on_exit. Sets xvfb_display to ":N", or leaves it empty and sets xvfb_error to why. NAME
# names its folder and its messages.
start_private_xvfb() {
  local name=$1 screen=${2:-} dir number="" i pid arguments
  xvfb_display=""
  xvfb_error=""
  dir=$(mktemp -d "${TMPDIR:-/tmp}/velmora-$name.XXXXXX")
  on_exit "rm -rf '$dir'"
  : >"$dir/display"
  mapfile -t arguments <scripts/lib/xvfb-arguments
  if [ -n "$screen" ]; then
    for ((i = 0; i + 2 < ${#arguments[@]}; i++)); do
      if [ "${arguments[i]}" = -screen ]; then arguments[i + 2]=$screen; fi
    done
  fi
  Xvfb -displayfd 9 "${arguments[@]}" 9>"$dir/display" >"$dir/log" 2>&1 </dev/null &
  pid=$!
  on_exit "stop_child $pid"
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
