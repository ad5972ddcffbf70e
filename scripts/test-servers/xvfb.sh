# Sourced by scripts/with-test-servers: starts a private Xvfb for the tests labelled xvfb and
# exports its DISPLAY. 24-bit screen; Composite gives the 32-bit (ARGB) visual that windows with
# per-pixel alpha need (there is no compositing manager: their translucent pixels show over black,
# and layered windows are cut where they are transparent).
# Xvfb picks a free display number itself (-displayfd) and writes it once it accepts connections.
# When it cannot start, DISPLAY is unset (the tests never fall back to the user's own display),
# VELMORA_XVFB_ERROR says why, and the xvfb tests fail with it; the other tests run on.

start_xvfb() {
  local dir number="" i
  unset DISPLAY
  dir=$(mktemp -d "${TMPDIR:-/tmp}/velmora-xvfb.XXXXXX")
  on_exit "rm -rf '$dir'"
  : >"$dir/display"
  Xvfb -displayfd 9 -screen 0 1280x800x24 -nolisten tcp \
    +extension RANDR +extension Composite +extension XTEST \
    9>"$dir/display" >"$dir/log" 2>&1 </dev/null &
  local pid=$!
  on_exit "kill $pid 2>/dev/null; wait $pid 2>/dev/null"
  # Bounded wait: 20 s for the display number, then for a client to connect.
  for ((i = 0; i < 200; i++)); do
    number=$(head -n 1 "$dir/display" 2>/dev/null || true)
    [ -n "$number" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if [ -z "$number" ]; then
    export VELMORA_XVFB_ERROR="Xvfb did not start: $(tail -n 3 "$dir/log" 2>/dev/null | tr '\n' ' ')"
    echo "xvfb.sh: $VELMORA_XVFB_ERROR" >&2
    return 0
  fi
  for ((i = 0; i < 100; i++)); do
    if DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1; then
      export DISPLAY=":$number"
      echo "xvfb.sh: Xvfb on $DISPLAY (pid $pid)" >&2
      return 0
    fi
    sleep 0.1
  done
  export VELMORA_XVFB_ERROR="Xvfb on :$number does not answer"
  echo "xvfb.sh: $VELMORA_XVFB_ERROR" >&2
  return 0
}

start_xvfb
