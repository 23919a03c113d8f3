#include "platform/machine/bios.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/file_replacement.h"
#include "platform/error.h"
#include "platform/machine/equipment.h"

namespace ks {
namespace {

constexpr std::size_t FILE_BYTES = BIOS_AREA_BYTES + CRT_REGISTERS;

// A missing file is a machine just switched on; one that cannot be read raises ConfigError.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& file) {
  const std::optional<std::string> bytes = readMachineFile(file);
  if (!bytes) return {};
  return {bytes->begin(), bytes->end()};
}

}  // namespace

Bios::Bios(std::filesystem::path file, const MachineConfig& config)
    : file_(std::move(file)),
      model_(config.model),
      colourFitted_(config.displays != Displays::Mono),
      monoFitted_(config.displays != Displays::Colour) {
  // A file of any other size is not one this machine wrote: the machine starts as if switched on.
  std::vector<std::uint8_t> kept = file_.empty() ? std::vector<std::uint8_t>{} : fileBytes(file_);
  if (kept.size() == FILE_BYTES) {
    std::copy_n(kept.begin(), BIOS_AREA_BYTES, area_.begin());
    std::copy_n(kept.begin() + BIOS_AREA_BYTES, CRT_REGISTERS, crt_.begin());
  }
  std::uint8_t& equipment = area_[BIOS_EQUIPMENT];
  const std::optional<Adapter> keptAdapter = adapterNamedBy(equipment);
  const bool keptAdapterFitted = keptAdapter && (*keptAdapter == Adapter::Mono ? monoFitted_ : colourFitted_);
  if (!keptAdapterFitted) equipment = withDisplayBits(equipment, displayBitsFor(config.initialDisplay));
  // The fixed facts come from machine.conf at every start, whatever the file says.
  equipment = withDisketteDrives(equipment, config.disketteDrives);
  area_[BIOS_MEMORY_SIZE] = static_cast<std::uint8_t>(config.memoryKb & 0xFF);
  area_[BIOS_MEMORY_SIZE + 1] = static_cast<std::uint8_t>(config.memoryKb >> 8);
  area_[BIOS_HARD_DISKS] = static_cast<std::uint8_t>(config.hardDisks);
}

void Bios::setByte(int offset, std::uint8_t value) {
  if (offset < 0 || offset >= BIOS_AREA_BYTES) throw SystemError(ERR_ILLEGAL_FUNCTION_CALL, "outside the BIOS data area");
  if (area_[offset] == value) return;
  area_[offset] = value;
  save();
}

void Bios::setCrtRegisters(const std::array<std::uint8_t, CRT_REGISTERS>& values) {
  if (crt_ == values) return;
  crt_ = values;
  save();
}

// A new file beside the old one, then a rename: the next program finds either the old bytes or
// the new ones, never half of each. Not durable: after a power cut the PC starts from power-on too.
void Bios::save() const {
  if (file_.empty()) return;
  std::vector<std::uint8_t> bytes(area_.begin(), area_.end());
  bytes.insert(bytes.end(), crt_.begin(), crt_.end());
  FileReplacement::replaceWhole(file_, bytes, false);
}

Console startingConsole(const Bios& bios) {
  const StartingDisplay start = startingDisplay(bios.equipment());
  Console console(start.adapter);
  console.setCrtRegisters(bios.crtRegisters());
  if (start.adapter == Adapter::Colour) console.setWidth(start.width);
  return console;
}

}  // namespace ks
