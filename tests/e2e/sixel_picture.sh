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
source "$(dirname "$0")/lib/picture.sh"
picture_tools_or_skip xterm
play=$(e2e_program ksplay)
make_bars_machine
start_xvfb

# KSPLAY in an xterm with these resources: the picture after the answer, then the frame again.
show_picture() {
  local name=$1 term
  shift
  xterm -ti vt340 -xrm 'XTerm*allowSendEvents: true' "$@" -geometry 80x25+0+0 \
    -e env KESTRUNE_HOME="$home" "$play" 2>/dev/null &
  term=$!
  if ! wait_window "$term"; then
    fail "xterm did not open a window ($name)"
    return
  fi
  expect_bars "$name"
  kill "$term" 2>/dev/null || true
}

# xterm as it comes tells its largest image, not its cells: the whole image each time. With its
# window operations allowed it tells the cells too, and the prompt goes out as the changed lines.
show_picture whole
show_picture lines -xrm 'XTerm*allowWindowOps: true'

e2e_finish
