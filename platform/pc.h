#pragma once
// The PC a program receives: built by main from real backends and by tests from headless ones.
#include "platform/clock.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/keyboard.h"
#include "platform/machine/bios.h"
#include "platform/machine/machine_config.h"
#include "platform/program_starter.h"
#include "platform/random_source.h"
#include "platform/serial_port.h"
#include "platform/speaker.h"

namespace ks {

struct Pc {
  const MachineConfig& config;
  Console& console;
  Keyboard& keyboard;
  Clock& clock;
  Speaker& speaker;
  Dos& dos;
  Bios& bios;
  ProgramStarter& starter;
  SerialPort* serial = nullptr;  // none when machine.conf names no port
  RandomSource* random = nullptr;  // RND; none: every draw is the middle of the range

  double randomUniform() { return random ? random->uniform() : 0.5; }

  // Writes the equipment byte; its display bits (4-5) select the adapter: 11 monochrome,
  // 01 or 10 colour.
  void setEquipment(std::uint8_t value);
  // Writes a colour CRT controller register (OUT 3D4h / 3D5h) and keeps it in the BIOS file.
  void writeCrtRegister(int reg, std::uint8_t value);
  // Starts d:NAME.EXE in place of this program (closing nothing: the caller closes its files).
  void startProgram(std::string_view dosName, const ProgramEnvironment& environment = {}) {
    dos.startProgram(dosName, starter, environment);
  }
};

}  // namespace ks
