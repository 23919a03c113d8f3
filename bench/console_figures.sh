#!/usr/bin/env bash
# The console's figures: the processor time a program takes while it waits in a real terminal
# (for a key, in three-second pauses, reading the keyboard without waiting), and the bytes it
# sends to the terminal for typing one character into a field and for redrawing a full 80 x 25
# screen. The idle figures need a terminal, so they run in tmux.
# Usage: console_figures.sh BUILD_DIR
set -euo pipefail

build=${1:-build}
# A benchmark program, wherever the build puts programs.
program() {
  local candidate
  for candidate in "$build/$1" "$build/bench/$1"; do
    [ -x "$candidate" ] && { echo "$candidate"; return; }
  done
  echo "console figures: $1 is not built in $build" >&2
  exit 1
}
output_bench=$(program bench_terminal_output)
idle_bench=$(program bench_terminal_idle)
work=$(mktemp -d)
socket="ks-console-figures-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The value of one column of a benchmark's CSV line, by the column's name.
column() {
  local file=$1 name=$2 benchmark=$3
  awk -F, -v want="$name" -v row="\"$benchmark\"" '
    /^name,/ { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); if (h == want) c = i }; next }
    $1 == row { print $c }' "$file"
}

echo "Bytes sent to the terminal (goals: at most 4 for a typed character, 400 for the first screen of a short frame)"
"$output_bench" --benchmark_format=csv 2>/dev/null | sed -n '/^name,/,$p' >"$work/output.csv"
for bce in 1:"a terminal that erases in the background colour (xterm, tmux)" 0:"a terminal that erases in its own colours"; do
  echo "  ${bce#*:}:"
  for what in "TypeOneCharacterIntoAField:bytes:typing one character into a field" \
              "TypeOneCharacterIntoAField:backspace_bytes:a backspace in the field" \
              "FirstScreenOfAShortFrame:bytes:the first screen, a short question frame" \
              "RedrawFullScreen:bytes:redrawing a full 80 x 25 lesson screen" \
              "RedrawEveryCellDifferent:bytes:80 x 25 cells all different (the worst case)"; do
    name=${what%%:*}
    rest=${what#*:}
    counter=${rest%%:*}
    printf '    %-56s' "${rest#*:}:"
    for depth in 2:"true colour" 1:"256 colours" 0:"16 colours"; do
      bytes=$(column "$work/output.csv" "$counter" "BM_$name/depth:${depth%%:*}/bce:${bce%%:*}")
      printf ' %6.0f (%s)' "$bytes" "${depth#*:}"
    done
    echo
  done
done

echo "Processor time while idle in a terminal (limit: under 1% of a core)"
if ! command -v tmux >/dev/null 2>&1; then
  echo "  (tmux is not installed: no terminal to measure in)"
  exit 0
fi
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "'$idle_bench' --benchmark_format=csv >'$work/idle.csv' 2>'$work/idle.err'; tmux -L '$socket' wait-for -S idle-done"
timeout 120 tmux -L "$socket" wait-for idle-done
for what in "WaitForKey:waiting for a key" "ThreeSecondPauses:four three-second pauses" \
            "PollAgainAndAgain:reading the keyboard without waiting, again and again"; do
  name=${what%%:*}
  percent=$(column "$work/idle.csv" core_percent "BM_$name/iterations:1/real_time")
  seconds=$(column "$work/idle.csv" real_time "BM_$name/iterations:1/real_time")
  if [ -z "$percent" ]; then
    echo "  ${what#*:}: not measured"
    cat "$work/idle.err" >&2
    continue
  fi
  printf '  %-58s %.3f%% of a core over %.1f s\n' "${what#*:}:" "$percent" "$seconds"
done
