#pragma once
// A headless machine for the instructor's programs: drive A with VARS and the front end, a
// course on drive B, the program run on a key script and the screen and files read back.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/backends/headless/headless_pc.h"
#include "shared/student_record.h"
#include "tests/support/program_ending.h"
#include "tests/support/temp_folder.h"

namespace ks::test {

inline constexpr std::string_view INSTRUCTOR_VARS = "1,1,44,28,7,0,0,22,1\r\n\x1a";

struct InstructorMachine {
  HeadlessPc machine;

  InstructorMachine() {
    writeFile(machine.drive('A') / "VARS", INSTRUCTOR_VARS);
    writeFile(machine.drive('A') / "KSMENU.EXE", "front end");
    machine.pc().console.setKeyLine(false);
    machine.pc().bios.setRunState(2);
  }

  Ending run(int (*program)(Pc&), std::string_view keys) {
    machine.keys(keys);
    return runUntilEnding([&] { program(machine.pc()); });
  }

  std::filesystem::path b(std::string_view name) const { return machine.drive('B') / std::string(name); }
  std::string row(int r) const { return machine.rowTrimmed(r); }
  std::string screen() const { return screenText(machine); }
  bool shows(std::string_view text) const { return screen().find(text) != std::string::npos; }
};

// A record file: the count in record 1, then the students as given.
inline std::string recordFileBytes(double count, std::initializer_list<StudentRecord> students) {
  std::string bytes;
  const auto add = [&bytes](const RecordBytes& record) { bytes.append(record.begin(), record.end()); };
  add(encodeRecordFileHeader({count}));
  for (const StudentRecord& student : students) add(encodeStudentRecord(student));
  return bytes;
}

// The 72-byte records of a file that differ from the same records of another (from 1).
inline std::vector<long> changedRecords(const std::string& before, const std::string& after) {
  std::vector<long> changed;
  const std::size_t records = (std::max(before.size(), after.size()) + STUDENT_RECORD_LENGTH - 1) / STUDENT_RECORD_LENGTH;
  for (std::size_t r = 0; r < records; ++r) {
    const auto part = [r](const std::string& bytes) {
      return r * STUDENT_RECORD_LENGTH < bytes.size() ? bytes.substr(r * STUDENT_RECORD_LENGTH, STUDENT_RECORD_LENGTH) : std::string();
    };
    if (part(before) != part(after)) changed.push_back(static_cast<long>(r + 1));
  }
  return changed;
}

}  // namespace ks::test
