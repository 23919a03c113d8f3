#pragma once
// The classroom ks-web serves: its settings, the course's roster, the class passphrase, and the
// students' machine folders, each made at the student's first sign-in from the classroom's
// machine template, its drive B the class's course.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/classroom_config.h"

namespace ks::web {

// A student number as typed on the sign-in form: digits only (blanks around them allowed), at
// most 15 of them, so that the number is exact as a double and the folder name is nothing but
// the number; none for anything else.
std::optional<std::string> studentNumberOf(std::string_view typed);

// A record file of the course, as the registration record of its lessons names it.
struct CourseRecordFile {
  std::string name;                  // B:NAME, as the programs open it
  std::vector<std::string> lessons;  // the lessons that name it (THEMOON), in the folder's order
};

class Classroom {
 public:
  // Throws ClassroomError for a folder that is not a classroom, or whose course, machine or
  // students folder is a link (the classroom is one folder, never left by a link).
  explicit Classroom(std::filesystem::path folder);

  const ClassroomConfig& config() const { return config_; }
  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path course() const { return folder_ / CLASSROOM_COURSE; }

  // Whether a record file named by a lesson of the course holds this student (the number as
  // studentNumberOf gives it). The files are read afresh each time: the instructor may add a
  // student while the class runs.
  bool registered(const std::string& student) const;
  // The record files the course's lessons name, each once, in the order of the lessons' names;
  // only those that are there.
  std::vector<CourseRecordFile> recordFiles() const;
  // The same as paths: the files a student's programs write in the course.
  std::vector<std::filesystem::path> recordFilePaths() const;
  // Where the program links of a machine folder of the classroom's own (the template, the
  // instructor's) lead: the files its programs run from.
  std::vector<std::filesystem::path> programFiles(const std::filesystem::path& machine) const;
  std::filesystem::path machineTemplate() const { return folder_ / CLASSROOM_MACHINE; }
  // The course as drive B, for the record files' names.
  std::filesystem::path courseFolder() const { return course(); }

  // Argon2id: slow on purpose, called off the server's loop. The hashes are read from
  // classroom.conf afresh, so that a new passphrase or password counts at once (and for every
  // ks-web serving the folder).
  bool passphraseIs(std::string_view passphrase) const;
  bool instructorPasswordSet() const;
  bool instructorPasswordIs(std::string_view password) const;
  // classroom.conf rewritten with the new hash; throws ClassroomError.
  void setPassphrase(std::string_view passphrase) const;
  void setInstructorPassword(std::string_view password) const;
  // The instructor's programs where a student reaches them (machine/A, students/N/A, course/),
  // as paths inside the classroom: left there by a classroom made before the instructor had a
  // machine of their own.
  std::vector<std::string> instructorProgramsWithinReach() const;
  // The instructor's machine folder, none when the classroom has none (made by an older ks-setup).
  std::optional<std::filesystem::path> instructorMachine() const;
  // The student's machine folder, made from the template when it is not there yet. Nothing of
  // it leads out of the classroom but the links of drive A to the programs: any other link out
  // is refused (ClassroomError), as is a students/NUMBER that is not a folder of its own.
  std::filesystem::path machineOf(const std::string& student) const;

 private:
  ClassroomConfig currentConfig() const;

  std::filesystem::path folder_;
  ClassroomConfig config_;
};

}  // namespace ks::web
