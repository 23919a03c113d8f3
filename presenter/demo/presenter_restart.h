#pragma once
// Esc at the interruption prompt of a demo: the presenter starts over from the first step of its
// start-up, without a demo. Not a std::exception, so that no handler of the system takes it for
// an error.

namespace ks {

struct PresenterRestart {};

}  // namespace ks
