#!/usr/bin/env bash
# A machine.conf or bios that cannot be used ends either program before it takes the terminal:
# one message naming the file and the reason on the shell's own screen, status 2, the terminal
# as it was. Bytes of machine.conf quoted in the message cannot act on the terminal.
# Usage: damaged_machine_files.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
ksmenu=$(e2e_program ksmenu)
ksplay=$(e2e_program ksplay)

home=$work/pc
e2e_bare_machine "$home"
cp "$home/machine.conf" "$work/machine.conf.good"

e2e_shell damaged "$home" 'status=$? $ '
wait_for 'status=0 $'

# The pane is still the shell's: not the alternate screen, the cursor shown.
expect_terminal_untouched() {
  local flags
  flags=$(tmx display-message -p -t "$e2e_pane" '#{alternate_on} #{cursor_flag}')
  [ "$flags" = "0 1" ] || fail "$1: the terminal was left with alternate screen and cursor flags '$flags'"
}

# Runs each program in turn and expects the message and status 2.
expect_refused() {
  local what=$1 message=$2 program
  for program in "$ksmenu" "$ksplay"; do
    keys "clear; \"$program\"" Enter
    wait_for "$message"
    wait_for 'status=2 $'
    expect_terminal_untouched "$what, $(basename "$program")"
  done
}

rm "$home/machine.conf"
mkdir "$home/machine.conf"
expect_refused "machine.conf a folder" "$home/machine.conf: cannot be read: Is a directory"
rmdir "$home/machine.conf"
cp "$work/machine.conf.good" "$home/machine.conf"

mkdir "$home/bios"
expect_refused "bios a folder" "$home/bios: cannot be read: Is a directory"
rmdir "$home/bios"

# A value holding the sequences that switch to the alternate screen and hide the cursor.
printf 'displays = \033[?1049h\033[?25lboth\n' >"$home/machine.conf"
expect_refused "escape sequence in machine.conf" 'bad value "\x1b[?1049h\x1b[?25lboth" for'

e2e_finish
