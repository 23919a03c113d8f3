#!/usr/bin/env bash
# Ctrl-C in KSMENU started from make as `make run` starts it (through scripts/foreground): the
# program ends, and make reports no failure and goes on to its next command; the shell after
# it has its terminal back.
# Usage: make_run_interrupt.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

source "$(dirname "$0")/lib/e2e.sh"
e2e_program ksmenu >/dev/null
source_dir=$(cd "${2:?source folder}" && pwd)
command -v make >/dev/null || { echo "$e2e_name: make is not installed; skipped"; exit 0; }

home=$work/machine
e2e_machine "$home"
printf 'run:\n\t@cd "%s" && bash "%s/scripts/foreground" "%s/A/KSMENU.EXE"\n\t@echo make-went-on\n' \
  "$home" "$source_dir" "$home" >"$work/Makefile"

e2e_shell make "$home" '$ '
wait_for '$'
keys "clear; make -s -f \"$work/Makefile\" run; echo make-status=\$?" Enter
wait_for "Version 2.00"
keys C-c
wait_for "make-status=0"
wait_for "make-went-on"
expect_absent "Error"
expect_absent "Interrupt"
expect_terminal_given_back

e2e_finish
