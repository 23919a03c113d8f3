#include "platform/pc.h"

#include <optional>

#include "platform/machine/equipment.h"

namespace ks {

void Pc::setEquipment(std::uint8_t value) {
  bios.setByte(BIOS_EQUIPMENT, value);
  // 00 names no adapter this machine has: the picture stays where it is.
  if (const std::optional<Adapter> adapter = adapterNamedBy(value)) console.selectAdapter(*adapter);
}

void Pc::writeCrtRegister(int reg, std::uint8_t value) {
  console.writeCrtRegister(reg, value);
  if (reg < 0 || reg >= CRT_REGISTERS) return;
  auto registers = bios.crtRegisters();
  registers[static_cast<std::size_t>(reg)] = value;
  bios.setCrtRegisters(registers);
}

}  // namespace ks
