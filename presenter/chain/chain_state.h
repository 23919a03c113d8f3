#pragma once
// Course chaining: the hand-over from one course program to the next, and the resume after it.
#include <string>
#include <string_view>

namespace ks {

struct ChainState {
  // A chained course program is being started: an error 3 now means its start failed.
  bool chainStartUnderway = false;
  std::string chainDrive;  // the drive of the chain file that start wrote
};

inline constexpr std::string_view CHAIN_FILE = "CBTCHAIN.CAI";

struct Presenter;

// The drive the chain file is kept on, written and read ("B:" style).
std::string chainFileDrive(const Presenter& p);

// The Advanced line "b:" + name: hands the student to NAME.EXE on the lesson drive. Does not
// return when that program starts; after a failure to chain it returns and the lesson goes on.
void runChain(Presenter& p, std::string_view command);
// NAME.EXE for the Advanced line "b:" + name: the name part with every blank removed.
std::string chainProgramName(std::string_view command);

// Start-up's check for a chain to resume; it may set the record pointer and the counters.
void resumeFromChain(Presenter& p);

}  // namespace ks
