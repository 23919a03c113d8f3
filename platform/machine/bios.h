#pragma once
// The BIOS data area at segment 0040h and the colour CRT controller's registers, kept in
// <KESTRUNE_HOME>/bios from one program to the next (a missing file is a machine just switched on).
#include <array>
#include <cstdint>
#include <filesystem>

#include "platform/console/console.h"
#include "platform/machine/machine_config.h"

namespace ks {

constexpr int BIOS_EQUIPMENT = 0x10;    // low byte of the equipment flags (0000:0410)
constexpr int BIOS_MEMORY_SIZE = 0x13;  // word, KB (0040:0013)
constexpr int BIOS_HARD_DISKS = 0x75;   // 0040:0075
constexpr int BIOS_RUN_STATE = 0xF0;    // 0000:04F0, the run-state byte the two programs share
constexpr int BIOS_AREA_BYTES = 256;
// The model byte (FFFF:000E) of the machine whose only display is its built-in colour one.
constexpr std::uint8_t MODEL_COLOUR_ONLY = 0xFD;

class Bios {
 public:
  // file empty: nothing is kept (a test's machine). The fixed facts (diskette drives, memory,
  // hard disks) come from the configuration; the rest from the file.
  Bios(std::filesystem::path file, const MachineConfig& config);

  std::uint8_t byte(int offset) const { return area_[offset]; }
  std::uint16_t word(int offset) const { return static_cast<std::uint16_t>(area_[offset] | (area_[offset + 1] << 8)); }
  // Writes the byte and keeps the file (atomically) when it changed.
  void setByte(int offset, std::uint8_t value);

  std::uint8_t runState() const { return byte(BIOS_RUN_STATE); }
  void setRunState(std::uint8_t value) { setByte(BIOS_RUN_STATE, value); }
  std::uint8_t equipment() const { return byte(BIOS_EQUIPMENT); }
  std::uint8_t hardDisks() const { return byte(BIOS_HARD_DISKS); }
  int memoryKb() const { return word(BIOS_MEMORY_SIZE); }
  std::uint8_t model() const { return model_; }          // FFFF:000E
  bool colourOnlyModel() const { return model_ == MODEL_COLOUR_ONLY; }
  // The video memory probes: does B800:0000 (colour) or B000:0000 (mono) answer?
  bool colourMemoryAnswers() const { return colourFitted_; }
  bool monoMemoryAnswers() const { return monoFitted_; }

  const std::array<std::uint8_t, CRT_REGISTERS>& crtRegisters() const { return crt_; }
  void setCrtRegisters(const std::array<std::uint8_t, CRT_REGISTERS>& values);

  void save() const;

 private:
  std::filesystem::path file_;
  std::array<std::uint8_t, BIOS_AREA_BYTES> area_{};
  std::array<std::uint8_t, CRT_REGISTERS> crt_{};
  std::uint8_t model_ = 0xFF;
  bool colourFitted_ = true;
  bool monoFitted_ = true;
};

// The console as the machine starts a program: on the adapter the equipment byte names, in the
// width it names (as the BIOS sets it up, so the key line of a program started on the colour
// display is not drawn on the monochrome one), with the CRT registers the last program left.
Console startingConsole(const Bios& bios);

}  // namespace ks
