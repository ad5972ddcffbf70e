# shellcheck shell=bash
# Sourced by the test-server starters: starts a desktop as a user has one on a private Xvfb of its
# own: a window manager (openbox), a compositing manager (xcompmgr) and a notification area of the
# XEmbed kind (trayer, docked at the bottom right, 24 pixels high, so that the work area is the
# screen less its strip). Each keeps its settings in a folder of the desktop's own.

# shellcheck source=scripts/lib/xvfb.sh
source scripts/lib/xvfb.sh

# desktop_program NAME COMMAND...: starts a program of the desktop on its display, its output in
# the desktop's folder, stopped at the end.
desktop_program() {
  local name=$1 pid
  shift
  DISPLAY="$desktop_display" HOME="$desktop_dir/home" XDG_CONFIG_HOME="$desktop_dir/home/.config" \
    XDG_CACHE_HOME="$desktop_dir/home/.cache" XDG_DATA_HOME="$desktop_dir/home/.local/share" \
    "$@" >"$desktop_dir/$name.log" 2>&1 </dev/null &
  pid=$!
  desktop_program_pid=$pid
  on_exit "stop_child $pid"
}

# desktop_ready: the window manager has announced itself, the notification area's strip has made
# the work area smaller than the screen (as wide, less high), and the compositing manager's window
# is there.
desktop_ready() {
  local width height
  read -r width height < <(DISPLAY=$desktop_display xdotool getdisplaygeometry 2>/dev/null) || return 1
  DISPLAY=$desktop_display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || return 1
  DISPLAY=$desktop_display xprop -root _NET_WORKAREA 2>/dev/null |
    awk -v w="$width" -v h="$height" -F '= ' '{ split($2, a, ", "); exit !(a[1] == 0 && a[2] == 0 && a[3] == w && a[4] < h) }' ||
    return 1
  DISPLAY=$desktop_display xwininfo -root -children 2>/dev/null | grep -q '"xcompmgr"' || return 1
}

# start_private_desktop NAME [SCREEN]: starts the desktop on a private Xvfb (start_private_xvfb
# NAME SCREEN). Sets desktop_display to ":N", or leaves it empty and sets desktop_error to what
# could not start.
start_private_desktop() {
  local name=$1 screen=${2:-} i missing=() program
  desktop_display=""
  desktop_error=""
  for program in openbox xcompmgr trayer xprop xwininfo; do
    command -v "$program" >/dev/null 2>&1 || missing+=("$program")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    desktop_error="desktop: ${missing[*]} not installed (scripts/install-deps installs them)"
    return 0
  fi
  start_private_xvfb "$name" "$screen"
  if [ -z "$xvfb_display" ]; then
    desktop_error="$xvfb_error"
    return 0
  fi
  desktop_display="$xvfb_display"
  desktop_dir=$(mktemp -d "${TMPDIR:-/tmp}/velmora-$name-desktop.XXXXXX")
  on_exit "rm -rf '$desktop_dir'"
  mkdir -p "$desktop_dir/home"
  desktop_program openbox openbox
  # The others start once the window manager has announced itself: a notification area that maps
  # its strip while the window manager is still starting can be left unmanaged, its strip ignored.
  # Bounded wait: 60 s in all for the desktop (a loaded machine starts it slowly).
  for ((i = 0; i < 600; i++)); do
    DISPLAY=$desktop_display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  desktop_program xcompmgr xcompmgr
  # The notification area starts again whenever it ends: a test ends it, as a user's ends, and the
  # tests after it need one.
  # shellcheck disable=SC2016
  desktop_program trayer bash -c 'trap "kill \$child 2>/dev/null; exit 0" TERM
    while :; do trayer "$@" & child=$!; wait "$child"; sleep 0.2; done' trayer \
    --edge bottom --align right --widthtype pixel --width 160 --height 24 \
    --SetDockType true --SetPartialStrut true --transparent false
  local trayer_loop=$desktop_program_pid waited=0
  for ((; i < 600; i++)); do
    desktop_ready && return 0
    # On a loaded machine the window manager can announce itself some time before it manages
    # windows: a strip mapped meanwhile stays unmanaged at the screen's corner, its strut ignored.
    # After 5 s without the smaller work area the notification area starts again (its loop above
    # starts it anew), as often as it takes.
    if ((++waited % 50 == 0)); then pkill -x -P "$trayer_loop" trayer 2>/dev/null || true; fi
    sleep 0.1
  done
  desktop_error="the desktop on $desktop_display is not ready after 60 s: $(tail -q -n 2 "$desktop_dir"/*.log | tr '\n' ' ')"
  desktop_display=""
}
