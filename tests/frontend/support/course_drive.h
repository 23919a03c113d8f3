#pragma once
// Course diskettes for the front end's scenarios: lessons compiled onto a drive of the headless
// machine, a course's record file, and a keyboard through which the student changes the machine
// (removes a write-protect sticker, puts a file back) while a screen waits for a key.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backends/headless/headless_pc.h"
#include "platform/dos/mbf.h"
#include "shared/handover_record.h"
#include "shared/student_record.h"
#include "tests/frontend/support/front_end_machine.h"
#include "tests/support/temp_folder.h"
#include "lesson/lesson_compiler.h"

namespace ks::test {

// A row of the presenter title screen, to tell that the student is back there.
inline constexpr std::string_view TITLE_SCREEN = "Presenter Program";

// Text starting at a column, as a trimmed row shows it.
inline std::string at(int column, std::string_view text) { return std::string(column - 1, ' ') + std::string(text); }

inline constexpr std::string_view TEXT_LESSON = "frame text\n 1|Hello\neof\n";

// A lesson whose first record names the course's record file.
inline std::string registeredLesson(std::string_view recordFile) {
  return "register " + std::string(recordFile) + "\nframe text\n 1|Hello\neof\n";
}

inline void putLesson(HeadlessPc& machine, char drive, std::string_view name, std::string_view source = TEXT_LESSON) {
  lesson::compileToDrive(source, machine.drive(drive), name);
}

// Record 1 holds the count (as given, so a count can disagree with the file), then one record
// per student number.
inline void putRecordFile(const std::filesystem::path& path, double count, std::initializer_list<double> students) {
  std::string bytes;
  const auto add = [&bytes](const RecordBytes& record) { bytes.append(record.begin(), record.end()); };
  add(encodeRecordFileHeader({count}));
  for (const double number : students) add(encodeStudentRecord({number, "09-15-1986", {}, "student"}));
  writeFile(path, bytes);
}

// The keyboard of the headless machine with the student's hands in front of it: before each
// key is handed over, the action sees the screen as it is and may change the machine.
class ActingKeyboard : public Keyboard {
 public:
  ActingKeyboard(Keyboard& keys, std::function<void()> action) : keys_(keys), action_(std::move(action)) {}
  std::optional<std::string> poll() override {
    action_();
    return keys_.poll();
  }
  std::optional<std::string> wait(std::optional<std::chrono::milliseconds> timeout) override {
    action_();
    return keys_.wait(timeout);
  }
  void flush() override { keys_.flush(); }

 private:
  Keyboard& keys_;
  std::function<void()> action_;
};

// The headless machine's PC with that keyboard in place of its own.
inline Pc withKeyboard(Pc& pc, Keyboard& keyboard) {
  return Pc{pc.config, pc.console, keyboard, pc.clock, pc.speaker, pc.dos, pc.bios, pc.starter, pc.serial, pc.random};
}

// A course on drive B of a two-drive machine whose drive A holds the programs, the front end
// entered at the presenter title screen as after a lesson.
struct CourseScene {
  explicit CourseScene(std::string_view machineConf = "", std::string_view vars = MONO_VARS) : m(machineConf, vars) {
    writeFile(m.machine().drive('A') / "KSPLAY.EXE", "presenter");
    m.setRunState(3);
  }
  std::filesystem::path drive(char letter) { return m.machine().drive(letter); }
  Ending run(std::string_view keys) { return m.run(keys); }
  // The same, with the student's hands doing something before each key.
  Ending run(std::string_view keys, std::function<void()> action) {
    ActingKeyboard hands(m.pc().keyboard, std::move(action));
    Pc pc = withKeyboard(m.pc(), hands);
    FrontEnd frontEnd(pc);
    return m.call(frontEnd, keys, [&pc](FrontEnd&) { runFrontEnd(pc); });
  }
  bool shows(int row, std::string_view text) const { return m.row(row).find(text) != std::string::npos; }
  HandoverRecord handover(char drive = 'A') { return readHandoverFile(m.pc().dos, std::string(1, drive) + ":vars2"); }
  std::string handoverBytes(char letter = 'A') { return readFile(drive(letter) / "VARS2"); }
  FrontEndMachine m;
};

}  // namespace ks::test
