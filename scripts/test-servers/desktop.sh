# Sourced by scripts/with-test-servers: starts a desktop as a user has one, for the tests labelled
# desktop, and exports its display as VELMORA_DESKTOP_DISPLAY (DISPLAY itself stays the bare
# display of xvfb.sh): openbox, xcompmgr and trayer on a private Xvfb of its own
# (scripts/lib/desktop.sh).
# When something cannot start, VELMORA_DESKTOP_ERROR says what, and the desktop tests fail with it;
# the other tests run on.

# shellcheck source=scripts/lib/desktop.sh
source scripts/lib/desktop.sh

start_desktop() {
  unset VELMORA_DESKTOP_DISPLAY
  start_private_desktop desktop
  if [ -z "$desktop_display" ]; then
    export VELMORA_DESKTOP_ERROR="$desktop_error"
    echo "desktop.sh: $VELMORA_DESKTOP_ERROR" >&2
    return 0
  fi
  export VELMORA_DESKTOP_DISPLAY="$desktop_display"
  echo "desktop.sh: desktop (openbox, xcompmgr, trayer) on $VELMORA_DESKTOP_DISPLAY" >&2
}

start_desktop
