# shellcheck shell=bash
# Sourced by the scripts that start servers: what they stop when they end.
#   on_exit COMMAND...   registers a command; the registered commands run once, last registered
#                        first, however the script ends (run_exit_commands, which the sourcing
#                        script sets as its EXIT trap).
#   stop_child PID       the stop command of a server started in the background here: ends it and
#                        waits for it. One that has ended already is left alone: its process number
#                        may be another program's by now (another test run's server, say).
exit_commands=()
on_exit() { exit_commands+=("$*"); }
stop_child() {
  local parent
  parent=$(awk '{ print $4 }' "/proc/$1/stat" 2>/dev/null || true)
  if [ "$parent" = "$$" ]; then kill "$1" 2>/dev/null || true; fi
  wait "$1" 2>/dev/null || true
}
run_exit_commands() {
  local i
  for ((i = ${#exit_commands[@]} - 1; i >= 0; i--)); do
    eval "${exit_commands[i]}" || true
  done
  exit_commands=()
}
