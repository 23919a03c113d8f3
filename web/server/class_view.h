#pragma once
// What the instructor's page shows of the class, made from the course's record files (read as
// the Reporter reads them, with its figures) and the sessions of the students signed in; and the
// roster's changes, made in every record file of the course by the rules of ks-roster.
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shared/record_file.h"
#include "web/server/classroom.h"

namespace ks::web {

struct CourseRecords {
  CourseRecordFile file;
  RecordFileContents contents;  // nothing when it cannot be read
};

// Every record file of the course, as it is now.
std::vector<CourseRecords> readCourseRecords(const Classroom& classroom);

// A signed-in student's session as the class view shows it.
struct StudentActivity {
  bool connected = false;
  std::optional<std::string> program;  // KSMENU, KSPLAY ...
  std::optional<std::string> lesson;   // the presenter's lesson (THEMOON)
  long idleSeconds = 0;
};

// The class at a glance (docs/web-protocol.md, /instructor/class): every student of the record
// files in their order, then any signed-in student no file holds. Without `idle`, the idle
// times are left out, so that two views can be compared for a change that counts.
std::string classJson(const std::vector<CourseRecords>& records, const std::map<std::string, StudentActivity>& signedIn, bool idle = true);

// One header row, then a row per student and record file: the file's name, then the Reporter's
// CSV columns; UTF-8, CR LF.
std::string recordsCsv(const std::vector<CourseRecords>& records);

// {"students":[{"student":"1001","name":"..."}]}: each student of the files once.
std::string rosterJson(const std::vector<CourseRecords>& records);

// The lesson a student's presenter was handed (the hand-over file on the machine's drive A).
std::optional<std::string> presenterLesson(const std::filesystem::path& home);

// A student for the roster as typed on the instructor's page, or the mistake to show.
struct RosterAddition {
  std::string number;  // as studentNumberOf gives it
  std::string text;    // code page 437, at most 20 characters
};
struct RosterMistake {
  std::string message;
};
std::variant<RosterAddition, RosterMistake> rosterAdditionOf(std::string_view typedNumber, std::string_view typedName);

enum class RosterChange { Done, AlreadyThere, NotThere, NoRecordFile };
// Each record file of the course changed under its lock (changeRecordFile); throws RecordLocked
// when a file stays in use past its patience, SystemError when one cannot be written.
RosterChange addToRoster(const Classroom& classroom, const RosterAddition& student);
RosterChange removeFromRoster(const Classroom& classroom, const std::string& number);

// A JSON string of UTF-8 text.
std::string jsonString(std::string_view text);

}  // namespace ks::web
