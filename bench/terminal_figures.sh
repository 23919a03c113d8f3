# Sourced by the figure scripts that measure a program in a real terminal: their common start,
# tmux on the script's own server (named by $socket), a wait for a screen text, and a process's
# processor time.

# The start of a script that measures programs in tmux: the programs named after $1 (the
# script's name in its messages) and $2 (its heading) must be built in $build; without tmux the
# script says so and ends, giving no figure but not failing make bench. Then $work is a new
# folder, and it and the script's tmux server go when the script ends.
terminal_figures_start() {
  local name=$1 heading=$2 program
  shift 2
  for program in "$@"; do
    [ -x "$build/$program" ] || { echo "$name: $program is not built in $build" >&2; exit 1; }
  done
  echo
  echo "$heading"
  if ! command -v tmux >/dev/null 2>&1; then
    echo "  (tmux is not installed: no terminal to measure in)"
    exit 0
  fi
  work=$(mktemp -d)
  socket="ks-${name// /-}-$$"
  trap 'tmx kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
}

tmx() { tmux -L "$socket" -f /dev/null "$@"; }

# Waits until the pane (the tmux target $2, else the session's own) shows the text $1; a screen
# that never shows it gives no figure: the script says so and ends without failing make bench.
wait_for() {
  for _ in $(seq 100); do
    tmx capture-pane -p ${2:+-t "$2"} | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "  not measured: the screen never showed '$1'" >&2
  exit 0
}

# The processor time, user and system, that process $1 has taken so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
