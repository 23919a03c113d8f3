#pragma once
// The machine's equipment byte (BIOS data 0000:0410), written once: which display adapter it
// names and in what width (bits 4-5: 01 colour 40 columns, 10 colour 80, 11 monochrome), and the
// diskette drives (bit 0 fitted, bits 6-7 the drives less one).
#include <cstdint>
#include <optional>

#include "platform/console/console.h"

namespace ks {

constexpr std::uint8_t EQUIPMENT_DISPLAY_BITS = 0x30;
constexpr std::uint8_t EQUIPMENT_COLOUR_40 = 0x10;
constexpr std::uint8_t EQUIPMENT_COLOUR_80 = 0x20;
constexpr std::uint8_t EQUIPMENT_MONOCHROME = 0x30;
constexpr std::uint8_t EQUIPMENT_DISKETTE_BITS = 0xC1;
constexpr std::uint8_t EQUIPMENT_DISKETTES_FITTED = 0x01;
constexpr int EQUIPMENT_DRIVES_SHIFT = 6;

// The byte with its display bits replaced.
constexpr std::uint8_t withDisplayBits(std::uint8_t equipment, std::uint8_t displayBits) {
  return static_cast<std::uint8_t>((equipment & ~EQUIPMENT_DISPLAY_BITS) | displayBits);
}
constexpr std::uint8_t displayBitsOf(std::uint8_t equipment) { return equipment & EQUIPMENT_DISPLAY_BITS; }
constexpr bool namesMonochrome(std::uint8_t equipment) { return displayBitsOf(equipment) == EQUIPMENT_MONOCHROME; }
// The adapter the display bits select; 00 names none.
constexpr std::optional<Adapter> adapterNamedBy(std::uint8_t equipment) {
  switch (displayBitsOf(equipment)) {
    case EQUIPMENT_MONOCHROME: return Adapter::Mono;
    case EQUIPMENT_COLOUR_40:
    case EQUIPMENT_COLOUR_80: return Adapter::Colour;
    default: return std::nullopt;
  }
}
// The display bits a machine just switched on starts with: monochrome, or colour at 80 columns.
constexpr std::uint8_t displayBitsFor(Adapter adapter) {
  return adapter == Adapter::Mono ? EQUIPMENT_MONOCHROME : EQUIPMENT_COLOUR_80;
}
// The byte with the diskette drives machine.conf gives (1 to 4), fitted.
constexpr std::uint8_t withDisketteDrives(std::uint8_t equipment, int drives) {
  return static_cast<std::uint8_t>((equipment & ~EQUIPMENT_DISKETTE_BITS) | ((drives - 1) << EQUIPMENT_DRIVES_SHIFT) |
                                   EQUIPMENT_DISKETTES_FITTED);
}

// The diskette drives the byte gives (1 to 4).
constexpr int disketteDrivesOf(std::uint8_t equipment) { return (equipment >> EQUIPMENT_DRIVES_SHIFT) + 1; }

// The adapter a program starts on, which the equipment byte names, in the width it names.
struct StartingDisplay {
  Adapter adapter = Adapter::Colour;
  int width = 80;
};
constexpr StartingDisplay startingDisplay(std::uint8_t equipment) {
  if (namesMonochrome(equipment)) return {Adapter::Mono, 80};
  return {Adapter::Colour, displayBitsOf(equipment) == EQUIPMENT_COLOUR_40 ? 40 : 80};
}

}  // namespace ks
