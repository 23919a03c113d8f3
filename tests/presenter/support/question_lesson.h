#pragma once
// A lesson run through the frame cycle on a key script, with the presenter kept so that the
// counters the run would add to the student's record can be read afterwards.
#include <string>
#include <string_view>

#include "presenter/core/frame_cycle.h"
#include "tests/presenter/support/presenter_machine.h"

namespace ks::test {

class QuestionLesson {
 public:
  explicit QuestionLesson(std::string_view source, HandoverRecord record = monoHandover()) : m("", std::move(record)) {
    m.prepare(source);
  }
  // Runs from the first frame until the keys run out (or the lesson ends).
  Ending run(std::string_view keys) {
    Presenter& p = m.startedUp();
    presenter_ = &p;
    return m.call(keys, [&] { frameCycle(p); });
  }
  int counter(int k) const { return presenter_->stats.counters[k]; }
  bool atContinuePrompt() const { return m.columnOf(25, "Press ") == 68; }

  PresenterMachine m;

 private:
  Presenter* presenter_ = nullptr;
};

// A frame of the given kind with these lines, then a text frame, then the end.
inline std::string frameThenText(std::string_view kind, std::string_view lines) {
  return "frame " + std::string(kind) + "\n" + std::string(lines) + "gen\nframe text\n1|The next frame\neof\n";
}

}  // namespace ks::test
