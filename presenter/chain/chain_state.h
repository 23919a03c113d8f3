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

inline constexpr std::string_view CHAIN_FILE = "cbtchain.cai";

struct Presenter;

// Start-up's check for a chain to resume; it may set the record pointer and the counters.
void resumeFromChain(Presenter& p);

}  // namespace ks
