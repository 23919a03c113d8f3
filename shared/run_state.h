#pragma once
// RunStateByte: the one byte the two programs pass each other (0000:04F0), telling the front end
// where to enter when it starts.
#include <cstdint>

#include "platform/machine/bios.h"

namespace ks {

enum RunState : std::uint8_t {
  RUN_STATE_ENDED = 0,           // a program ended for good; also the power-on value
  RUN_STATE_OPENING_SCREEN = 1,  // the front end drew its opening screen
  RUN_STATE_MAIN_MENU = 2,       // the front end drew its main menu
  RUN_STATE_LESSON_OVER = 3,     // the presenter is starting the front end again
};

inline std::uint8_t runStateByte(const Bios& bios) { return bios.runState(); }
// Kept in the machine's bios file at once, so the program started next finds it.
inline void setRunStateByte(Bios& bios, std::uint8_t value) { bios.setRunState(value); }

}  // namespace ks
