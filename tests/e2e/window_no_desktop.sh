#!/usr/bin/env bash
# `make run SCREEN=window` as make starts it (scripts/foreground, KESTRUNE_SCREEN=window):
# - with no desktop (no DISPLAY), KSMENU says so on the shell's screen and ends with status 1,
#   and make reports the failure, where it used to leave a blank terminal for ever; ks-monitor
#   started by hand says so too, with status 1;
# - in a desktop of its own (Xvfb), Ctrl-C in the terminal KSMENU was started from is an
#   ordinary end, as in the terminal: make goes on, the run state is back to power-on. That part
#   is skipped where Xvfb or xdotool is missing.
# Usage: window_no_desktop.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
e2e_program ksmenu >/dev/null
monitor=$(e2e_program ks-monitor)
source_dir=$(cd "${2:?source folder}" && pwd)
command -v make >/dev/null || { echo "$e2e_name: make is not installed; skipped"; exit 0; }

home=$work/machine
e2e_machine "$home"
printf 'run:\n\t@cd "%s" && KESTRUNE_SCREEN=window bash "%s/scripts/foreground" "%s/A/KSMENU.EXE"\n\t@echo make-went-on\n' \
  "$home" "$source_dir" "$home" >"$work/Makefile"

# No desktop: the shell of e2e_shell has no DISPLAY or WAYLAND_DISPLAY.
e2e_shell make "$home" '$ '
wait_for '$'
keys "clear; make -s -f \"$work/Makefile\" run; echo make-status=\$?" Enter
wait_for "no desktop to show the windows on: neither DISPLAY nor WAYLAND_DISPLAY is set"
wait_for "Start the program from a desktop, or show the displays in the terminal"
wait_for "make-status=2"
expect_absent "make-went-on"
expect_terminal_given_back
keys "clear; \"$monitor\" --home \"$home\"; echo monitor-status=\$?" Enter
wait_for "ks-monitor: no desktop to show the windows on"
wait_for "monitor-status=1"

# A desktop: Ctrl-C ends KSMENU in its windows as an ordinary end.
missing=""
for tool in Xvfb xdotool xwd; do command -v "$tool" >/dev/null 2>&1 || missing=$tool; done
if [ -n "$missing" ]; then
  echo "$e2e_name: $missing is not installed; the part in a desktop is skipped"
  e2e_finish
fi
e2e_desktop
keys "clear; export DISPLAY=$DISPLAY; make -s -f \"$work/Makefile\" run; echo make-status=\$?" Enter
xdotool search --sync --name "^Monochrome display$" >/dev/null
reader=$(e2e_program e2e-window-text)
mono=$(xdotool search --name "^Monochrome display$" | head -1)
shown=""
for _ in $(seq 100); do
  if xwd -silent -id "$mono" | "$reader" | grep -qF "Version 2.00"; then shown=yes; break; fi
  sleep 0.1
done
[ -n "$shown" ] || fail "the monochrome window never showed the opening screen"
keys C-c
wait_for "make-status=0"
wait_for "make-went-on"
expect_absent "Error"
expect_run_state 0 "after Ctrl-C in the windows"
expect_terminal_given_back

e2e_finish
