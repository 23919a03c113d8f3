# shellcheck shell=bash
# What the end-to-end tests of pictures in real terminals share: a machine whose lesson shows a
# picture of four blocks, an X server (Xvfb) of the script's own for the terminal, and the
# colours of the terminal's window read back from screenshots. Sourced after lib/e2e.sh.

# Skips the script when Xvfb, xdotool, xwd, ImageMagick or one of the named programs is missing.
picture_tools_or_skip() {
  local tool
  for tool in Xvfb xdotool xwd convert "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$e2e_name: $tool is not installed; skipped"
      exit 0
    fi
  done
}

# The machine in $home: BARS.CBT asks a question whose right answer "yes" runs BARS.KSG, which
# shows a picture of four blocks until Enter: the top half brown (3) on the left and green (1)
# on the right, the bottom half red (2) on the left and the blue background (0) on the right
# (palette 0). The hand-over record is for the colour display at 80 columns.
make_bars_machine() {
  local compiler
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
  printf 'R M\r\nB 1\r\nP 0\r\nD BARS.PIC\r\nW E\r\nE\r\n' >"$home/B/BARS.KSG"
  # The memory of medium resolution, each bank of scan lines in turn.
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
  # Compiled after its control file is there, so the check finds it.
  "$compiler" compile "$work/bars.lesson" "$home/B/BARS.CBT" >/dev/null
  printf '"B:BARS    .CBT","A:STUDENTS",1,0,7,0,0,80,0,2,1,1,44,28,22,2,3\r\n' >"$home/A/vars2"
}

# An X server of the script's own, stopped at its end; DISPLAY names it.
start_xvfb() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
  e2e_xvfb=$!
  exec 3>&-
  trap 'kill "$e2e_xvfb" 2>/dev/null || true; e2e_cleanup' EXIT
  for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -1 "$work/display")"
}

window=""
# Sets window to the X window of the process; a loaded machine can take many seconds to start an
# X program, so this waits up to a minute. Status 1 when none came.
wait_window() {
  window=""
  for _ in $(seq 600); do
    window=$(xdotool search --pid "$1" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  return 1
}

# The colour of the window's pixel at a fraction of its width and height, as rrggbb; nothing
# while the window cannot be shot yet (found, but not yet shown on a loaded machine).
colour_at() {
  rm -f "$work/shot.png"
  # xwd reads the window's pixels and no more (ImageMagick's import kept waiting on kitty's
  # window on a loaded machine); a read that does not come in a few seconds is tried again.
  timeout 10 xwd -silent -id "$window" >"$work/shot.xwd" 2>/dev/null || return 0
  convert "xwd:$work/shot.xwd" "$work/shot.png" 2>/dev/null || return 0
  local size width height
  size=$(convert "$work/shot.png" -format '%w %h' info: 2>/dev/null) || return 0
  read -r width height <<<"$size"
  convert "$work/shot.png" -crop "1x1+$((width * $1 / 100))+$((height * $2 / 100))" -depth 8 txt:- |
    grep -oE '#[0-9A-Fa-f]{6}' | head -1 | tr -d '#' | tr 'A-F' 'a-f' || true
}
# Waits up to SECONDS for a first screenshot of the window; status 1 when none could be had.
window_shot() {
  local until=$((SECONDS + $1))
  while [ "$SECONDS" -lt "$until" ]; do
    [ -n "$(colour_at 50 50)" ] && return 0
    sleep 0.2
  done
  return 1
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
# Waits until the pixel has the colour, for half a minute.
wait_colour() {
  local got="" until=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$until" ]; do
    got=$(colour_at "$1" "$2")
    same_colour "$got" "$3" && return 0
    sleep 0.2
  done
  fail "the pixel at $1%, $2% of the window is $got, not $3 ($4)"
}

# Waits until the first row of the window shows text: light pixels in its left half.
wait_question() {
  local lightest="" until=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$until" ]; do
    colour_at 0 0 >/dev/null
    lightest=$(convert "$work/shot.png" -crop 50%x4%+0+0 -format '%[fx:maxima]' info: 2>/dev/null || true)
    [ -n "$lightest" ] && awk -v l="$lightest" 'BEGIN { exit !(l > 0.3) }' && return 0
    sleep 0.2
  done
  fail "the question never showed ($1)"
}

# Types into the window: words, and keys by their X names. xterm (with allowSendEvents) takes
# events sent to its window; kitty refuses those, and for it (keys_by_focus=1) the window is
# given the focus, no window manager being there to give it, and typed into as a keyboard does.
keys_by_focus=0
press() {
  local key how=(--window "$window")
  if [ "$keys_by_focus" = 1 ]; then
    timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null || true
    how=()
  fi
  for key in "$@"; do
    case $key in
      Return | Escape | BackSpace) xdotool key "${how[@]}" "$key" 2>/dev/null ;;
      *) xdotool type "${how[@]}" "$key" 2>/dev/null ;;
    esac
  done
}

# In the window of KSPLAY on the bars machine: the question frame; "yes" shows the four blocks
# each where it stands, red and blue beside the prompt on the last text row; the screenshot
# stays in the build folder as SCRIPT_NAME.png; then the command named after the name, if any,
# runs while the picture is shown; Enter brings the text frame back.
expect_bars() {
  local name=$1
  # The question frame on the screen before the answer is typed: the presenter has asked the
  # terminal what it draws by then, and takes keys. First the screen cleared, then the question
  # written on its first row (what was typed before would be lost).
  wait_colour 71 24 000000 "$name: the question frame"
  wait_question "$name"
  press yes Return
  wait_colour 71 71 0000aa "$name: the background, bottom right"
  wait_colour 28 24 aa5500 "$name: brown, top left"
  wait_colour 71 24 00aa00 "$name: green, top right"
  wait_colour 28 71 aa0000 "$name: red, bottom left"
  # Beside "Press [Enter]" on the picture's last text row.
  wait_colour 28 93 aa0000 "$name: red, left of the prompt"
  wait_colour 71 93 0000aa "$name: the background, right of the prompt"
  cp "$work/shot.png" "$build/${e2e_name}_$name.png" 2>/dev/null || true
  [ $# -gt 1 ] && "${@:2}"
  press Return
  wait_colour 71 24 000000 "$name: the text frame again"
}
