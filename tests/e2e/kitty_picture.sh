#!/usr/bin/env bash
# A picture with kitty's graphics protocol: KSPLAY in kitty under Xvfb on the colour display,
# then in tmux inside kitty with allow-passthrough on, so the picture passes through tmux. The
# right answer shows a picture of four blocks; a screenshot of kitty's window must show each
# colour where its block stands, and after Enter the text frame again, the image taken away
# (the screenshots stay in the build folder, kitty_picture_*.png, to look at). A test of its
# own: kitty draws with OpenGL, which Xvfb does in software, and is slow to start on a loaded
# machine. Skipped without kitty, Xvfb, xdotool or ImageMagick.
# Usage: kitty_picture.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
source "$(dirname "$0")/lib/picture.sh"
picture_tools_or_skip kitty
play=$(e2e_program ksplay)
make_bars_machine
start_xvfb
printf 'set -g allow-passthrough on\nset -g status off\n' >"$work/tmux.conf"
keys_by_focus=1

# kitty running the command: the picture after the answer (CHECK run while it shows), then the
# frame again.
# show_picture NAME CHECK COMMAND...
show_picture() {
  local name=$1 check=$2 term
  shift 2
  # White where nothing is drawn yet, as xterm's: black shows the program's screen is up.
  kitty --config NONE -o initial_window_width=80c -o initial_window_height=25c -o remember_window_size=no \
    -o window_padding_width=0 -o background=white -o foreground=black "$@" 2>/dev/null &
  term=$!
  if ! wait_window "$term"; then
    fail "kitty did not open a window ($name)"
    return
  fi
  # A window that X cannot read back at all is the X server's trouble, not the picture's: said
  # and skipped, while a window read back with the wrong colours fails.
  if ! window_shot 60; then
    echo "kitty_picture: kitty's window could not be read back; $name skipped"
  else
    expect_bars "$name" "$check"
  fi
  kill "$term" 2>/dev/null || true
  wait "$term" 2>/dev/null || true
}

# tmux of the test's own (its socket in the work folder), inside kitty.
in_tmux() { tmux -S "$work/tmux.socket" -f "$work/tmux.conf" "$@"; }
# The image went through tmux to kitty: tmux's own cells hold none of the picture, not even its
# prompt, which cells of symbols would show as text.
passed_through() {
  if in_tmux capture-pane -p | grep -qF "Press [Enter]"; then fail "tmux drew the picture in its cells"; fi
}

show_picture kitty true env KESTRUNE_HOME="$home" "$play"
show_picture tmux passed_through tmux -S "$work/tmux.socket" -f "$work/tmux.conf" new-session env KESTRUNE_HOME="$home" "$play"
in_tmux kill-server 2>/dev/null || true

e2e_finish
