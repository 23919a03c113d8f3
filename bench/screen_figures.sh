#!/usr/bin/env bash
# The bytes KSPLAY sends to a real terminal (a pseudo-terminal of 80 x 25) on the sample lesson
# NIGHTSKY: its start and first frame, the next frames, and keys typed into an answer field,
# under a TERM whose erase takes the background colour (xterm-256color) and one whose erase is not
# known to (screen); and the start-up against a trivial C program started the same way.
# Usage: screen_figures.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
harness="$build/screen-in-pty"
trivial="$build/trivial-screen"
for program in "$harness" "$trivial" "$build/ksplay" "$build/ks-setup"; do
  [ -x "$program" ] || { echo "screen figures: $(basename "$program") is not built in $build" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KESTRUNE_HOME="$work/machine"
"$build/ks-setup" --home "$KESTRUNE_HOME" --bin "$build" --courses "$build/courses" >/dev/null
# The hand-over as KSMENU writes it for NIGHTSKY on the monochrome display.
printf '"B:NIGHTSKY.CBT","",0,0,7,0,0,80,0,2,1,1,44,28,22,1,3\r\n\032' >"$KESTRUNE_HOME/A/VARS2"
cd "$KESTRUNE_HOME"

echo
echo "KSPLAY on the sample lesson in a terminal: bytes sent (goals: a typed character at most 4)"

names=("start and the first frame" "Enter: the next frame" "Enter: the question frame" \
       "typing p into the answer field" "typing o" "a backspace")
for term in xterm-256color screen; do

  mapfile -t bytes < <("$harness" --term "$term" show:Press key:$'\r' key:$'\r' key:p key:o key:$'\x7f' -- "$build/ksplay")
  echo "  TERM=$term:"
  for i in "${!names[@]}"; do printf '    %-54s %6s\n' "${names[$i]}:" "${bytes[$i]:-?}"; done
done

# Runs in turn, KSPLAY's and the trivial program's, each from its start to its first screen
# standing in the terminal; the ratio of the medians (goal: within 1.2).
runs=40
: >"$work/ksplay.times"
: >"$work/trivial.times"
for _ in $(seq "$runs"); do
  "$harness" --time show:Press -- "$build/ksplay" | awk '{ print $2 }' >>"$work/ksplay.times"
  "$harness" --time show:Press -- "$trivial" Press | awk '{ print $2 }' >>"$work/trivial.times"
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ksplay=$(median "$work/ksplay.times")
yardstick=$(median "$work/trivial.times")
echo "  start to the first screen, median of $runs (goal: within 1.2 of a trivial C program started the same way):"
awk -v a="$ksplay" -v b="$yardstick" 'BEGIN { printf "    KSPLAY %.2f ms, the trivial program %.2f ms: %.2f times\n", a / 1000, b / 1000, a / b }'
