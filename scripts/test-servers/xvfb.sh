# Sourced by scripts/with-test-servers: starts a private bare Xvfb for the tests labelled xvfb and
# exports its DISPLAY. There is no window manager, notification area or compositing manager on it
# (desktop.sh starts a display that has them): translucent pixels show over black, and layered
# windows are cut where they are transparent.
# When it cannot start, DISPLAY is unset (the tests never fall back to the user's own display),
# VELMORA_XVFB_ERROR says why, and the xvfb tests fail with it; the other tests run on.

# shellcheck source=scripts/lib/xvfb.sh
source scripts/lib/xvfb.sh

start_bare_xvfb() {
  unset DISPLAY
  start_private_xvfb xvfb
  if [ -z "$xvfb_display" ]; then
    export VELMORA_XVFB_ERROR="$xvfb_error"
    echo "xvfb.sh: $VELMORA_XVFB_ERROR" >&2
    return 0
  fi
  export DISPLAY="$xvfb_display"
  echo "xvfb.sh: Xvfb on $DISPLAY" >&2
}

start_bare_xvfb
