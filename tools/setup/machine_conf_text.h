/*
 * Holds the text that createMachine writes, byte for byte, as the machine.conf of a new machine
 * folder. Some keys stand there as active lines and others only as commented examples, and the
 * difference matters to the code that later adds lines to the file.
 */
#pragma once
// The machine.conf a new machine folder starts with: the defaults written out, so that the
// owner sees every key that can be changed.
#include <string_view>

namespace ks::setup {

constexpr std::string_view INITIAL_MACHINE_CONF =
    "# Kestrune machine: the fixed facts of the PC that KSMENU and KSPLAY run on.\n"
    "# Lines of key = value; # starts a comment. Every key may be left out: the values below\n"
    "# are the defaults. Drive X is the folder X beside this file unless drive.X names another.\n"
    "\n"
    "# The drive the programs start from.\n"
    "current_drive = A\n"
    "\n"
    "# The display adapters fitted (mono, colour or both), and the one in use at power-on.\n"
    "displays = both\n"
    "initial_display = mono\n"
    "\n"
    "# Diskette drives (1 to 4), hard disks (0 to 255), memory in KB (16 to 640), model byte (hex).\n"
    "diskette_drives = 2\n"
    "hard_disks = 0\n"
    "memory_kb = 640\n"
    "model = FF\n"
    "\n"
    "# A drive may be any folder, for instance a course of your own on drive B:\n"
    "# drive.B = /home/you/courses/physics\n"
    "\n"
    "# The video-disc player on the first serial port: a serial device (com1 = /dev/ttyUSB0),\n"
    "# or COM1 in this folder, the link that the player simulator ks-player makes to its line\n"
    "# while it runs. No port when left out.\n"
    "com1 = COM1\n"
    "\n"
    "# A terminal that shows the display not in use (the other adapter's screen).\n"
    "# second_terminal = /dev/pts/3\n"
    "\n"
    "# Sound: sdl (the sound device), wav:PATH (a recording of the session: each program\n"
    "# that the other starts adds to it, a program started afresh begins it again) or none.\n"
    "# audio = sdl\n"
    "\n"
    "# Pictures of the colour display in a terminal: auto (the terminal is asked: kitty's\n"
    "# graphics protocol, iTerm2's inline images or sixel, whichever it draws), sixel, kitty,\n"
    "# iterm, or blocks (Unicode half blocks in true colour, in any terminal).\n"
    "# graphics = auto\n"
    "\n"
    "# Where the displays are shown: terminal, or window (a desktop window for each display,\n"
    "# held by the monitor process ks-monitor so that it stays up from one program to the next).\n"
    "# The monochrome window's phosphor: green, amber or white.\n"
    "# screen = terminal\n"
    "# mono_phosphor = green\n"
    "\n"
    "# The drive of the course-chain file CBTCHAIN.CAI; the lesson's drive when left out.\n"
    "# chain_drive = B\n";

}  // namespace ks::setup
