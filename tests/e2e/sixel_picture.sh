#!/usr/bin/env bash
# A picture in a terminal that draws sixel images: KSPLAY in xterm as a VT340 under Xvfb, on the
# colour display. The right answer shows a picture of four blocks (brown, green, red and the
# blue background, palette 0); a screenshot of the xterm window must show each colour where its
# block stands, and after Enter the text frame again: once as the whole image, once as the lines
# that changed (the screenshots stay in the build folder, sixel_picture_*.png, to look at).
# Skipped without xterm, Xvfb, xdotool or ImageMagick.
# Usage: sixel_picture.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
for tool in xterm Xvfb xdotool import convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$e2e_name: $tool is not installed; skipped"
    exit 0
  fi
done
play=$(e2e_program ksplay)
compiler=$(e2e_program kslesson)

home="$work/machine"
e2e_machine "$home"
cat >"$work/bars.lesson" <<'LESSON'
frame question
1|Type yes to see the picture.
16|yes
26|G:BARS
29|That was the picture.
gen
eof
LESSON
"$compiler" compile "$work/bars.lesson" "$home/B/BARS.CBT" >/dev/null
printf 'R M\r\nB 1\r\nP 0\r\nD BARS.PIC\r\nW E\r\nE\r\n' >"$home/B/BARS.KSG"
# The memory of medium resolution: the top half brown (3) on the left and green (1) on the right,
# the bottom half red (2) on the left and the background (0) on the right; each bank of scan
# lines in turn.
bytes() { head -c "$1" /dev/zero | tr '\0' "\\$2"; }
{
  printf '\375\000\270\000\000\000\100'
  for _bank in even odd; do
    for _ in $(seq 50); do bytes 40 377; bytes 40 125; done
    for _ in $(seq 50); do bytes 40 252; bytes 40 000; done
    bytes 192 000
  done
} >"$home/B/BARS.PIC"
[ "$(stat -c %s "$home/B/BARS.PIC")" = 16391 ] || fail "BARS.PIC is not a whole picture file"
# The hand-over record for the colour display at 80 columns.
printf '"B:BARS    .CBT","A:STUDENTS",1,0,7,0,0,80,0,2,1,1,44,28,22,2,3\r\n' >"$home/A/vars2"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
trap 'kill "$xvfb" 2>/dev/null || true; e2e_cleanup' EXIT
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"

window=""
# The colour of the window's pixel at a fraction of its width and height, as rrggbb; nothing
# while the window cannot be shot yet (found, but not yet shown on a loaded machine).
colour_at() {
  rm -f "$work/shot.png"
  import -window "$window" "$work/shot.png" 2>/dev/null || return 0
  local size width height
  size=$(convert "$work/shot.png" -format '%w %h' info: 2>/dev/null) || return 0
  read -r width height <<<"$size"
  convert "$work/shot.png" -crop "1x1+$((width * $1 / 100))+$((height * $2 / 100))" -depth 8 txt:- |
    grep -oE '#[0-9A-Fa-f]{6}' | head -1 | tr -d '#' | tr 'A-F' 'a-f' || true
}
# Whether two rrggbb colours are the same but for the rounding of sixel's percentages.
same_colour() {
  local i a b
  [ ${#1} -eq 6 ] && [ ${#2} -eq 6 ] || return 1
  for i in 0 2 4; do
    a=$((16#${1:i:2}))
    b=$((16#${2:i:2}))
    [ $((a > b ? a - b : b - a)) -le 3 ] || return 1
  done
}
# Waits until the pixel has the colour.
wait_colour() {
  local got=""
  for _ in $(seq 150); do
    got=$(colour_at "$1" "$2")
    same_colour "$got" "$3" && return 0
    sleep 0.2
  done
  fail "the pixel at $1%, $2% of the window is $got, not $3 ($4)"
}

# KSPLAY in an xterm with these resources: the picture after the answer, then the frame again.
show_picture() {
  local name=$1 term
  shift
  xterm -ti vt340 -xrm 'XTerm*allowSendEvents: true' "$@" -geometry 80x25+0+0 \
    -e env KESTRUNE_HOME="$home" "$play" 2>/dev/null &
  term=$!
  window=""
  # A loaded machine can take many seconds to start an X program: wait up to a minute.
  for _ in $(seq 600); do
    window=$(xdotool search --pid "$term" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    fail "xterm did not open a window ($name)"
    return
  fi
  # The question frame on the screen before the answer is typed: the presenter has asked the
  # terminal what it draws by then, and takes keys.
  wait_colour 71 24 000000 "$name: the question frame"
  xdotool type --window "$window" yes 2>/dev/null
  xdotool key --window "$window" Return 2>/dev/null
  wait_colour 71 71 0000aa "$name: the background, bottom right"
  wait_colour 28 24 aa5500 "$name: brown, top left"
  wait_colour 71 24 00aa00 "$name: green, top right"
  wait_colour 28 71 aa0000 "$name: red, bottom left"
  # Beside "Press [Enter]" on the picture's last text row.
  wait_colour 28 93 aa0000 "$name: red, left of the prompt"
  wait_colour 71 93 0000aa "$name: the background, right of the prompt"
  cp "$work/shot.png" "$build/sixel_picture_$name.png" 2>/dev/null || true
  xdotool key --window "$window" Return 2>/dev/null
  wait_colour 71 24 000000 "$name: the text frame again"
  kill "$term" 2>/dev/null || true
}

# xterm as it comes tells its largest image, not its cells: the whole image each time. With its
# window operations allowed it tells the cells too, and the prompt goes out as the changed lines.
show_picture whole
show_picture lines -xrm 'XTerm*allowWindowOps: true'

e2e_finish
