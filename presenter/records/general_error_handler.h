#pragma once
namespace ks {

struct Presenter;

// The handler of every error no other handler takes: the error screen with the code and the
// location, Enter, run state 0, the end of the program (the front end is not started).
[[noreturn]] void generalErrorHandler(Presenter& p, int errorCode);

}  // namespace ks
