# Sourced by scripts/with-test-servers: starts a desktop as a user has one, for the tests labelled
# desktop, and exports its display as VELMORA_DESKTOP_DISPLAY (DISPLAY itself stays the bare
# display of xvfb.sh). On a private Xvfb of its own run a window manager (openbox), a compositing
# manager (xcompmgr) and a notification area of the XEmbed kind (trayer, docked at the bottom
# right, 24 pixels high, so that the work area is the screen less its strip). Each keeps its
# settings in a folder of the run's own.
# When something cannot start, VELMORA_DESKTOP_ERROR says what, and the desktop tests fail with it;
# the other tests run on.

# shellcheck source=scripts/lib/xvfb.sh
source scripts/lib/xvfb.sh

# desktop_program NAME COMMAND...: starts a program of the desktop on its display, its output in
# the run's folder, stopped at the end.
desktop_program() {
  local name=$1 pid
  shift
  DISPLAY="$VELMORA_DESKTOP_DISPLAY" HOME="$desktop_dir/home" XDG_CONFIG_HOME="$desktop_dir/home/.config" \
    XDG_CACHE_HOME="$desktop_dir/home/.cache" XDG_DATA_HOME="$desktop_dir/home/.local/share" \
    "$@" >"$desktop_dir/$name.log" 2>&1 </dev/null &
  pid=$!
  on_exit "kill $pid 2>/dev/null; wait $pid 2>/dev/null"
}

# desktop_ready: the window manager has announced itself, the notification area's strip has made
# the work area smaller than the screen, and the compositing manager's window is there.
desktop_ready() {
  local display=$VELMORA_DESKTOP_DISPLAY
  DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || return 1
  DISPLAY=$display xprop -root _NET_WORKAREA 2>/dev/null | grep -Eq '= 0, 0, 1280, 7[0-9][0-9],' || return 1
  DISPLAY=$display xwininfo -root -children 2>/dev/null | grep -q '"xcompmgr"' || return 1
}

start_desktop() {
  local i missing=() program
  unset VELMORA_DESKTOP_DISPLAY
  for program in openbox xcompmgr trayer xprop xwininfo; do
    command -v "$program" >/dev/null 2>&1 || missing+=("$program")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    export VELMORA_DESKTOP_ERROR="desktop.sh: ${missing[*]} not installed (scripts/install-deps installs them)"
    echo "$VELMORA_DESKTOP_ERROR" >&2
    return 0
  fi
  start_private_xvfb desktop
  if [ -z "$xvfb_display" ]; then
    export VELMORA_DESKTOP_ERROR="$xvfb_error"
    echo "desktop.sh: $VELMORA_DESKTOP_ERROR" >&2
    return 0
  fi
  export VELMORA_DESKTOP_DISPLAY="$xvfb_display"
  desktop_dir=$(mktemp -d "${TMPDIR:-/tmp}/velmora-desktop.XXXXXX")
  on_exit "rm -rf '$desktop_dir'"
  mkdir -p "$desktop_dir/home"
  desktop_program openbox openbox
  desktop_program xcompmgr xcompmgr
  # The notification area starts again whenever it ends: a test ends it, as a user's ends, and the
  # tests after it need one.
  # shellcheck disable=SC2016
  desktop_program trayer bash -c 'trap "kill \$child 2>/dev/null; exit 0" TERM
    while :; do trayer "$@" & child=$!; wait "$child"; sleep 0.2; done' trayer \
    --edge bottom --align right --widthtype pixel --width 160 --height 24 \
    --SetDockType true --SetPartialStrut true --transparent false
  # Bounded wait: 60 s for all three (a loaded machine starts them slowly).
  for ((i = 0; i < 600; i++)); do
    if desktop_ready; then
      echo "desktop.sh: desktop (openbox, xcompmgr, trayer) on $VELMORA_DESKTOP_DISPLAY" >&2
      return 0
    fi
    sleep 0.1
  done
  export VELMORA_DESKTOP_ERROR="the desktop on $VELMORA_DESKTOP_DISPLAY is not ready after 60 s: $(tail -q -n 2 "$desktop_dir"/*.log | tr '\n' ' ')"
  echo "desktop.sh: $VELMORA_DESKTOP_ERROR" >&2
}

start_desktop
