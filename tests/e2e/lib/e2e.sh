# shellcheck shell=bash
# The plumbing every end-to-end script shares: the programs run in a tmux server of the script's
# own, keys go in with send-keys and the panes are read back with capture-pane.
#
# A script starts with
#   set -euo pipefail
#   source "$(dirname "$0")/lib/e2e.sh"
# and is run as `bash script BUILD_DIR SOURCE_DIR`. Sourcing skips the whole script when tmux is
# missing, and leaves these set:
#   e2e_name          the script's name, for its messages
#   build             the build folder, absolute
#   work              a private temporary folder, removed at exit with the tmux server
#   failures          the checks that failed so far; e2e_finish turns it into the exit status
#   e2e_pane          the pane screen, wait_for and keys use when given none
#   e2e_wait_seconds  how long wait_for waits for a text to show, and wait_gone for it to go (10
#                     unless the script says)
# Helpers that read the machine folder (run_state, expect_run_state) take it from $home.

e2e_name=$(basename "$0" .sh)
build=${1:?build folder}
if ! command -v tmux >/dev/null 2>&1; then
  echo "$e2e_name: tmux is not installed; skipped"
  exit 0
fi
build=$(cd "$build" && pwd)
failures=0
e2e_pane=""
e2e_wait_seconds=10

work=$(mktemp -d)
e2e_socket="ks-e2e-$e2e_name-$$"
tmx() { tmux -L "$e2e_socket" -f /dev/null "$@"; }
e2e_desktop_pid=""
e2e_cleanup() {
  tmx kill-server 2>/dev/null || true
  [ -n "$e2e_desktop_pid" ] && kill "$e2e_desktop_pid" 2>/dev/null
  rm -rf "$work"
}
trap e2e_cleanup EXIT

# The absolute path of a built program, or nothing (status 1) when it is not built. Programs are
# at the top of the build folder; programs/ is where older builds put them.
e2e_built() {
  local candidate
  for candidate in "$build/$1" "$build/programs/$1"; do
    if [ -x "$candidate" ] && [ -f "$candidate" ]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}
# The same, and the script stops when the program is not built: use as var=$(e2e_program NAME).
e2e_program() {
  e2e_built "$1" && return 0
  echo "$e2e_name: $1 is not built in $build" >&2
  exit 1
}

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A session of 80 x 25 running COMMAND; its first window becomes the default pane.
e2e_session() {
  local session=$1 command=$2
  tmx new-session -d -s "$session" -x 80 -y 25 "$command"
  e2e_pane="$session:0"
}
# A session running a clean shell: nothing from this environment but HOME and PATH, the machine
# folder HOME as KESTRUNE_HOME and PROMPT as the prompt (it may show $?, the last status).
e2e_shell() {
  local session=$1 machine=$2 prompt=$3 q_home q_path q_machine q_prompt
  printf -v q_home %q "$HOME"
  printf -v q_path %q "$PATH"
  printf -v q_machine %q "$machine"
  printf -v q_prompt %q "$prompt"
  e2e_session "$session" \
    "env -i HOME=$q_home PATH=$q_path TERM=screen KESTRUNE_HOME=$q_machine PS1=$q_prompt bash --norc --noprofile"
}

# A desktop of its own for the scripts of the desktop windows (Xvfb, 1920 x 1080), DISPLAY set to
# it; it ends with the script. Skips the whole script where Xvfb, xdotool or xwd is missing.
e2e_desktop() {
  local tool number
  for tool in Xvfb xdotool xwd; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$e2e_name: $tool is not installed; skipped"; exit 0; }
  done
  exec 7< <(Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp 2>/dev/null & echo "pid $!")
  read -r _ e2e_desktop_pid <&7
  read -r number <&7 || true
  export DISPLAY=":$number"
}

keys() { tmx send-keys -t "$e2e_pane" "$@"; }
screen() { tmx capture-pane -p -t "${1:-$e2e_pane}"; }
# One row of the default pane (from 1), without trailing blanks.
row() { screen | sed -n "$1p" | sed 's/ *$//'; }

# Waits until the pane shows the text (grep options first, such as -E); polls ten times a second.
wait_for() {
  local mode=-F
  if [ "$1" = -E ]; then
    mode=-E
    shift
  fi
  local text=$1 pane=${2:-$e2e_pane}
  for _ in $(seq $((e2e_wait_seconds * 10))); do
    screen "$pane" | grep -q $mode -- "$text" && return 0
    sleep 0.1
  done
  fail "never saw '$text' on $pane; the screen was:"
  screen "$pane" | grep -v "^$" >&2
  return 0
}
# Waits until the pane no longer shows the text (a message that stands for a while and goes).
wait_gone() {
  local text=$1 pane=${2:-$e2e_pane}
  for _ in $(seq $((e2e_wait_seconds * 10))); do
    screen "$pane" | grep -qF -- "$text" || return 0
    sleep 0.1
  done
  fail "'$text' never went from $pane"
  return 0
}
expect_absent() {
  if screen | grep -qF -- "$1"; then fail "'$1' is on the screen"; fi
}
# The row shows exactly the text (trailing blanks aside) within five seconds.
expect_row() {
  local got
  for _ in $(seq 50); do
    got=$(row "$1")
    [ "$got" = "$2" ] && return 0
    sleep 0.1
  done
  fail "row $1 is '$got', not '$2'"
}
# The shell's terminal is back in its normal mode: line editing and echo.
expect_terminal_given_back() {
  keys "clear; stty -a | tr ' ' '\n' | grep -xE -- '-?(icanon|echo)' | tr '\n' ' '; echo" Enter
  wait_for "icanon echo"
}

# The run state byte the programs keep in the BIOS file of the machine folder $home.
run_state() { od -An -tu1 -j 240 -N1 "${home:?the machine folder}/bios" 2>/dev/null | tr -d ' ' || true; }
# The run state is WANT; WHEN says at which point, for the message.
expect_run_state() {
  local state
  state=$(run_state)
  [ "$state" = "$1" ] || fail "run state $state $2, not $1"
}

# A machine folder by hand: the two drives and no audio device, so a beep rings the terminal's
# bell and a tune is silence.
e2e_bare_machine() {
  mkdir -p "$1/A" "$1/B"
  echo "audio = none" >>"$1/machine.conf"
}
# A machine folder as the set-up tool makes it from the course folder COURSES (none: no lessons
# on drive B), without audio.
e2e_machine() {
  local machine=$1 courses=${2:-$work/no-courses} setup
  mkdir -p "$courses"
  setup=$(e2e_program ks-setup)
  "$setup" --home "$machine" --bin "$(dirname "$setup")" --courses "$courses" >/dev/null
  echo "audio = none" >>"$machine/machine.conf"
}

# From the presenter's title screen, F9 three times: the main menu, the opening screen, and the
# front end ended (a script started it with "; echo menu-status=$?").
e2e_leave_front_end() {
  wait_for "Presenter Program"
  keys F9
  wait_for "Kestrune Main Menu"
  keys F9
  wait_for "Version 2.00"
  keys F9
  wait_for "menu-status=0"
}

# The script's last line: its verdict and exit status.
e2e_finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$e2e_name: $failures failure(s)" >&2
    exit 1
  fi
  echo "$e2e_name: passed"
  exit 0
}
