#pragma once
namespace ks {

struct Presenter;

// Every way out of a lesson but a course hand-over and the fatal stops: the leaving screen with
// the summary, the student's record, the program diskette on one drive, then the front end.
[[noreturn]] void leaveLesson(Presenter& p);

}  // namespace ks
