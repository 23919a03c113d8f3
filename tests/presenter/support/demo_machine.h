#pragma once
// A presenter run for demonstrations: the instructor's inputs scripted with their thinking time
// (the virtual clock moves on before the first key of an input), the demo file read back, and
// keys the student presses while a demo plays, at a time of the clock.
#include <chrono>
#include <functional>
#include <map>
#include <vector>
#include <string>
#include <string_view>

#include "platform/backends/headless/key_script.h"
#include "tests/presenter/support/presenter_machine.h"

namespace ks::test {

inline constexpr char TIME_MARK = '\x80';
inline constexpr char KEY_MARK = '\x81';

// A text frame, three questions and a closing text frame.
inline constexpr std::string_view DEMO_LESSON = R"(frame text
1|Welcome to cats
gen
frame question
1|Which animal says meow?
16|cat
29|Right, a cat.
51|No.
gen
frame question
1|Which animal barks?
16|dog
29|Right, a dog.
51|No.
gen
frame question
1|Which animal sings?
16|bird
29|Right, a bird.
51|No.
gen
frame text
1|That is all
eof
)";

class DemoMachine {
 public:
  explicit DemoMachine(std::string_view lesson = DEMO_LESSON, HandoverRecord record = monoHandover())
      : m("", std::move(record)) {
    m.prepare(lesson);
  }

  // An input typed after this many seconds of thinking.
  DemoMachine& after(int seconds, std::string_view keys) {
    const auto count = parseKeyScript(keys).size();
    if (seconds > 0) beforeNextKey([this, seconds] { m.machine().clock().advance(std::chrono::seconds(seconds)); });
    scripted_ += count;
    m.machine().keys(keys);
    return *this;
  }
  // Runs when the program takes the next key scripted, before it sees the key: to look at the
  // screen or the files at that moment.
  DemoMachine& beforeNextKey(std::function<void()> action) {
    const int n = static_cast<int>(scripted_ + 1);
    if (!actions_.contains(n)) m.onKey(n, [this, n] {
      for (auto& a : actions_[n]) a();
    });
    actions_[n].push_back(std::move(action));
    return *this;
  }
  // Row 25 from column 2 as the next key comes.
  DemoMachine& seeRow25(std::string& seen) {
    return beforeNextKey([this, &seen] { seen = m.from(25, 2); });
  }
  DemoMachine& type(std::string_view keys) { return after(0, keys); }
  // A key the student presses while a demo plays, this long after the run started.
  DemoMachine& pressAt(std::chrono::milliseconds when, std::string_view key) {
    scripted_ += parseKeyScript(key).size();
    m.machine().keyAt(when, std::string(key));
    return *this;
  }

  Ending run() { return m.run(""); }

  std::string demoFile(char drive = 'B', std::string_view name = "ABC.DMO") const {
    return readFile(m.drive(drive) / name);
  }
  void writeDemoFile(std::string_view bytes, char drive = 'B', std::string_view name = "ABC.DMO") {
    writeFile(m.drive(drive) / name, bytes);
  }
  std::chrono::milliseconds now() { return m.machine().clock().steady(); }

  PresenterMachine m;

 private:
  std::size_t scripted_ = 0;
  std::map<int, std::vector<std::function<void()>>> actions_;
};

// A demo file line as the recorder writes it.
inline std::string entry(std::string_view keys, int seconds) {
  return std::string(keys) + TIME_MARK + (seconds < 0 ? "" : " ") + std::to_string(seconds) + "\r\n";
}

// The music was played, note for note, somewhere in the run.
inline bool played(const HeadlessPc& machine, std::string_view music) {
  MusicState state;
  const std::vector<Tone> wanted = parseMusic(music, state);
  const auto& tones = machine.tones();
  for (std::size_t at = 0; at + wanted.size() <= tones.size(); ++at) {
    bool same = true;
    for (std::size_t i = 0; i < wanted.size() && same; ++i) same = tones[at + i].tone == wanted[i];
    if (same) return true;
  }
  return false;
}

}  // namespace ks::test
