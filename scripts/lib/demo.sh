# shellcheck shell=bash
# The demo of scripts/run where no X display answers, sourced by it: run_demo PROGRAM FOLDER
# SOUND_TOOL [OPTIONS...] runs PROGRAM on the virtual desktop for a few seconds with
# `--run-for 3 --screenshot FOLDER/velmora-screenshot.png` in front of the OPTIONS, its own settings
# folder (FOLDER/config) and, unless VELMORA_AUDIO is set, a demo sound that SOUND_TOOL writes.
# OPTIONS that the program refuses end it at once, in the program's own words, with no word of a
# demo that is not going to run.
run_demo() {
  local program=$1 demo=$2 sound_tool=$3
  shift 3
  local demo_options=(--run-for 3 --screenshot "$demo/velmora-screenshot.png")
  # Asked for its help as well, the program checks every option and runs nothing.
  if ! "$program" --help "${demo_options[@]}" "$@" >/dev/null 2>&1; then
    exec "$program" "${demo_options[@]}" "$@"
  fi
  # The demo's own settings folder, so that its choices (the sound file as the recording device)
  # never reach the settings of your own runs.
  mkdir -p "$demo/config"
  if [ -z "${VELMORA_AUDIO:-}" ]; then
    "$sound_tool" "$demo/demo-sound.wav"
    export VELMORA_AUDIO="file:$demo/demo-sound.wav"
  fi
  echo "run: no display: the spectrum of VELMORA_AUDIO=$VELMORA_AUDIO on the virtual desktop for a few seconds" >&2
  VELMORA_DISPLAY=headless XDG_CONFIG_HOME="$demo/config" exec "$program" "${demo_options[@]}" "$@"
}
