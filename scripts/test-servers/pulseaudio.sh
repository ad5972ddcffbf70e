# Sourced by scripts/with-test-servers: starts a private PulseAudio server for the tests labelled
# pulse and exports PULSE_SERVER (its socket) and VELMORA_PULSE_SINK (its null sink, whose monitor is
# the default source). The server keeps nothing: no start-up script, no saved state, its own home,
# configuration and runtime folders. When it cannot start, VELMORA_PULSE_ERROR carries the server's
# own message, and the pulse tests fail with it; the other tests run on.

start_pulseaudio() {
  local dir pid i error
  export VELMORA_PULSE_SINK=velmora_test_sink
  if ! command -v pulseaudio >/dev/null 2>&1; then
    export VELMORA_PULSE_ERROR="pulseaudio.sh: pulseaudio is not installed (scripts/install-deps installs it)"
    echo "$VELMORA_PULSE_ERROR" >&2
    return 0
  fi
  dir=$(mktemp -d "${TMPDIR:-/tmp}/velmora-pulse.XXXXXX")
  on_exit "rm -rf '$dir'"
  mkdir -p "$dir/home" "$dir/runtime"
  chmod 700 "$dir/runtime"
  HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_STATE_HOME="$dir/home/.state" \
    XDG_RUNTIME_DIR="$dir/runtime" \
    pulseaudio --daemonize=no --system=no -n --exit-idle-time=-1 --use-pid-file=no \
    --disable-shm=yes --log-target=stderr \
    --load="module-null-sink sink_name=$VELMORA_PULSE_SINK" \
    --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
    >"$dir/log" 2>&1 </dev/null &
  pid=$!
  on_exit "stop_child $pid"
  # Bounded wait: 10 s for the server to answer.
  for ((i = 0; i < 100; i++)); do
    if PULSE_SERVER="unix:$dir/native" timeout 2 pactl info >/dev/null 2>&1; then
      export PULSE_SERVER="unix:$dir/native"
      echo "pulseaudio.sh: PulseAudio on $PULSE_SERVER (pid $pid)" >&2
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  # The server's errors, or else the last lines it wrote.
  error=$(grep '^E:' "$dir/log" | tail -n 3 | tr '\n' ' ' || true)
  if [ -z "$error" ]; then error=$(tail -n 3 "$dir/log" | tr '\n' ' ' || true); fi
  export VELMORA_PULSE_ERROR="PulseAudio did not start: ${error:-no message}"
  echo "pulseaudio.sh: $VELMORA_PULSE_ERROR" >&2
  return 0
}

start_pulseaudio
