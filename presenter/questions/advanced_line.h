#pragma once
// The Advanced line of a feedback block: a command for pictures, video or course chaining.
#include <string_view>

namespace ks {

struct Presenter;

// Carries out the command (its first 10 characters); one it does not know shows its alert and
// the block goes on.
void runAdvancedLine(Presenter& p, std::string_view command);

}  // namespace ks
