# Sourced by the figure scripts that measure a program in a real terminal: tmux on the script's
# own server (named by $socket), a wait for a screen text, and a process's processor time.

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
