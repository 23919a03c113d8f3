#pragma once
// The first start of the front end on a computer: without a machine folder there is no PC to
// run on, and a newcomer is told so on the shell's screen, with the command that makes one,
// before the terminal is taken.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string_view>

namespace ks {

// A machine folder is one that ks-setup made: it holds machine.conf or the program drive A.
bool isMachineFolder(const std::filesystem::path& home);

// Status 1 with the message on err when $KESTRUNE_HOME (or the default folder) is no machine
// folder; nothing when the program can go on.
std::optional<int> refuseWithoutMachineFolder(std::string_view program, std::ostream& err);

}  // namespace ks
