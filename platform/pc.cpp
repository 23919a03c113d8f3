#include "platform/pc.h"

namespace ks {

void Pc::setEquipment(std::uint8_t value) {
  bios.setByte(BIOS_EQUIPMENT, value);
  switch ((value >> 4) & 0x03) {
    case 0x03: console.selectAdapter(Adapter::Mono); break;
    case 0x01:
    case 0x02: console.selectAdapter(Adapter::Colour); break;
    default: break;  // 00 names no adapter this machine has: the picture stays where it is
  }
}

void Pc::writeCrtRegister(int reg, std::uint8_t value) {
  console.writeCrtRegister(reg, value);
  if (reg < 0 || reg >= CRT_REGISTERS) return;
  auto registers = bios.crtRegisters();
  registers[static_cast<std::size_t>(reg)] = value;
  bios.setCrtRegisters(registers);
}

}  // namespace ks
