/*
 * Finds the course's record files through its lessons, checks and changes the classroom's secrets,
 * and gives a student a machine folder copied from the template. registered and recordFilePaths
 * both build on recordFiles, which opens the lessons anew at each call. The secrets are also read
 * afresh, through currentConfig, with the settings loaded at construction as the fallback. A
 * student's number serves both as a double to search by and as a folder name, so it must have gone
 * through studentNumberOf before it reaches registered or machineOf.
 */
#include "web/server/classroom.h"

#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/ascii_case.h"
#include "platform/dos/dos.h"
#include "platform/error.h"
#include "shared/student_record.h"

namespace ks::web {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t LONGEST_NUMBER = 15;
constexpr std::string_view REGISTRATION_MARK = "r=";
constexpr std::size_t RECORD_NAME_LENGTH = 12;  // the lesson's first field after r=
// What a student's machine.conf says on top of the template's: drive B is the class's course
// (from students/N/), and the displays are the page's.
constexpr std::string_view STUDENT_MACHINE_LINES =
    "\n# A student's machine of the web classroom: drive B is the class's course, and the\n"
    "# displays are the student's web page (ks-web is the monitor).\n"
    "drive.B = ../../course\n"
    "screen = window\n"
    "# Each machine's chain file on its own drive A: the course is the whole class's.\n"
    "chain_drive = A\n";

// A plain file of the folder itself: a link is never followed, wherever it leads.
bool isPlainFile(const fs::path& path) {
  // With the error code a missing path gives false instead of throwing.
  std::error_code error;
  return fs::is_regular_file(fs::symlink_status(path, error));
}

bool isLessonFile(const fs::directory_entry& entry) {
  if (!isPlainFile(entry.path())) return false;
  return asciiUppered(entry.path().extension().string()) == ".CBT";
}

// The record file a lesson names in its first field, as the front end reads it.
std::optional<std::string> recordFileOf(const Dos& dos, const std::string& lesson) {
  try {
    FieldReader reader = dos.openInput("B:" + lesson);
    const std::string field = reader.readString();
    if (!field.starts_with(REGISTRATION_MARK)) return std::nullopt;
    // A first field of r=SKYCLASS gives B:SKYCLASS; whatever follows the twelfth character of the
    // name is cut off.
    const std::string name = "B:" + field.substr(REGISTRATION_MARK.size(), RECORD_NAME_LENGTH);
    if (!dos.exists(name) || !isPlainFile(dos.resolve(name))) return std::nullopt;
    return name;
  } catch (const SystemError&) {
    // A lesson that cannot be read counts as naming no record file, so it does not stop the
    // listing of the others.
    return std::nullopt;
  }
}

bool holdsStudent(const Dos& dos, const std::string& recordFile, double number) {
  try {
    const auto file = dos.openRandomExisting(recordFile, STUDENT_RECORD_LENGTH);
    return findStudentRecord(*file, number) != 0;
  } catch (const SystemError&) {
    return false;
  }
}

bool inside(const fs::path& path, const fs::path& folder) {
  // Compared name by name, not letter by letter: for the folder /srv/class, /srv/class2/x is
  // outside, and the folder itself is inside. Both paths have to be canonical, or a link or a ..
  // in them would mislead the comparison.
  const auto [end, ignored] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

// A program of drive A: a link there named *.EXE to an executable file (the built binaries,
// wherever they are installed).
bool isProgramLink(const fs::path& link, const fs::path& machine) {
  if (link.parent_path() != machine / "A") return false;
  std::error_code error;
  // Both tests follow the link and so look at the program it leads to; a dangling link fails them.
  return asciiUppered(link.extension().string()) == ".EXE" && fs::is_regular_file(link, error) && ::access(link.c_str(), X_OK) == 0;
}

// The template copied without following a link out of the classroom: a link to a file inside
// it is copied as that file; out of it, only a program of drive A is kept, as the link it is.
// Anything else refuses the copy.
void copyTemplate(const fs::path& from, const fs::path& to, const fs::path& machine, const fs::path& classroom) {
  fs::create_directory(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    const fs::path source = entry.path();
    const fs::path target = to / source.filename();
    // The status of the entry itself, so that a link to a folder is handled as a link below and
    // not walked into as a folder.
    const fs::file_status status = fs::symlink_status(source);
    if (fs::is_directory(status)) {
      copyTemplate(source, target, machine, classroom);
    } else if (fs::is_regular_file(status)) {
      fs::copy_file(source, target);
    } else if (fs::is_symlink(status)) {
      std::error_code error;
      const fs::path leadsTo = fs::canonical(source, error);
      // A link to a folder fails here even inside the classroom, as only a regular file can be
      // copied. A dangling link sets error, then fails isProgramLink too and is refused.
      if (!error && inside(leadsTo, classroom) && fs::is_regular_file(leadsTo)) {
        fs::copy_file(leadsTo, target);
      } else if (isProgramLink(source, machine)) {
        fs::copy_symlink(source, target);
      } else {
        throw ClassroomError(source.string() + ": a link out of the classroom (to " + fs::read_symlink(source, error).string() + "): refused");
      }
    }
  }
}

}  // namespace

std::optional<std::string> studentNumberOf(std::string_view typed) {
  while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  // Measured before the leading zeros go, so they count towards the 15. Afterwards 0001001 becomes
  // 1001 and 000 becomes 0, which gives each student one spelling and one folder.
  if (typed.empty() || typed.size() > LONGEST_NUMBER) return std::nullopt;
  if (!std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  while (typed.size() > 1 && typed.front() == '0') typed.remove_prefix(1);
  return std::string(typed);
}

// folder_ is declared before config_, so it is ready when the settings are loaded from it. It is
// made absolute so that a later change of working directory does not move the classroom.
Classroom::Classroom(fs::path folder) : folder_(fs::absolute(std::move(folder)).lexically_normal()), config_(loadClassroomConfig(folder_)) {
  if (sodium_init() < 0) throw ClassroomError("libsodium cannot be started");
  for (const std::string_view part : {CLASSROOM_COURSE, CLASSROOM_MACHINE, CLASSROOM_STUDENTS}) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder_ / part, error);
    // Tested before the folder check: a link's own status is not a directory, so it would
    // otherwise be reported as missing.
    if (fs::is_symlink(status))
      throw ClassroomError((folder_ / part).string() + ": a link, which ks-web does not follow: put the folder itself there");
    if (!fs::is_directory(status)) throw ClassroomError((folder_ / part).string() + ": missing: make the classroom with ks-setup --classroom");
  }
}

std::vector<fs::path> Classroom::recordFilePaths() const {
  const Dos dos({{'B', course()}}, 'B');
  std::vector<fs::path> paths;
  for (const CourseRecordFile& file : recordFiles()) paths.push_back(dos.resolve(file.name));
  return paths;
}

std::vector<fs::path> Classroom::programFiles(const fs::path& machine) const {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(machine / "A", error)) {
    if (!isProgramLink(entry.path(), machine)) continue;
    fs::path target = fs::read_symlink(entry.path(), error);
    if (error) continue;
    // A relative target counts from the folder the link is in, not from the working directory.
    if (target.is_relative()) target = entry.path().parent_path() / target;
    files.push_back(target.lexically_normal());
  }
  return files;
}

std::vector<CourseRecordFile> Classroom::recordFiles() const {
  const Dos dos({{'B', course()}}, 'B');
  std::vector<fs::path> lessons;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(course(), error))
    if (isLessonFile(entry)) lessons.push_back(entry.path().filename());
  // A directory is listed in no particular order; sorting fixes the order of the lessons and,
  // through their first mention, that of the record files.
  std::sort(lessons.begin(), lessons.end());
  std::vector<CourseRecordFile> files;
  for (const fs::path& lesson : lessons) {
    const auto recordFile = recordFileOf(dos, lesson.string());
    if (!recordFile) continue;
    std::string stem = lesson.stem().string();
    std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::toupper(c); });
    auto found = std::find_if(files.begin(), files.end(), [&](const CourseRecordFile& f) { return f.name == *recordFile; });
    // The iterator is taken anew because an insertion may move the elements. If the lessons A, B
    // and C name X, Y and X, the result is X with A and C, then Y with B.
    if (found == files.end()) found = files.insert(files.end(), CourseRecordFile{*recordFile, {}});
    found->lessons.push_back(stem);
  }
  return files;
}

bool Classroom::registered(const std::string& student) const {
  const double number = std::stod(student);
  const Dos dos({{'B', course()}}, 'B');
  for (const CourseRecordFile& file : recordFiles())
    if (holdsStudent(dos, file.name, number)) return true;
  return false;
}

ClassroomConfig Classroom::currentConfig() const {
  try {
    return loadClassroomConfig(folder_);
  } catch (const ClassroomError& e) {
    // A file being replaced or mistyped meanwhile: the one the server started with holds.
    return config_;
  }
}

bool Classroom::passphraseIs(std::string_view passphrase) const { return classroomSecretIs(currentConfig().passphraseHash, passphrase); }

bool Classroom::instructorPasswordSet() const { return !currentConfig().instructorPasswordHash.empty(); }

bool Classroom::instructorPasswordIs(std::string_view password) const {
  return classroomSecretIs(currentConfig().instructorPasswordHash, password);
}

void Classroom::setPassphrase(std::string_view passphrase) const {
  // Hashed first, so the slow work is over before the change of the file begins. The change sets
  // this one field of the settings it is given. config_ is not touched, so config() goes on giving
  // the hash loaded at construction.
  const std::string hash = hashClassroomSecret(passphrase);
  changeClassroomConfig(folder_, [&hash](ClassroomConfig& config) { config.passphraseHash = hash; });
}

void Classroom::setInstructorPassword(std::string_view password) const {
  const std::string hash = hashClassroomSecret(password);
  changeClassroomConfig(folder_, [&hash](ClassroomConfig& config) { config.instructorPasswordHash = hash; });
}

std::vector<std::string> Classroom::instructorProgramsWithinReach() const {
  std::vector<fs::path> drives = {fs::path(CLASSROOM_MACHINE) / "A", fs::path(CLASSROOM_COURSE)};
  std::error_code error;
  for (const auto& student : fs::directory_iterator(folder_ / CLASSROOM_STUDENTS, error))
    if (student.is_directory()) drives.push_back(fs::path(CLASSROOM_STUDENTS) / student.path().filename() / "A");
  std::vector<std::string> found;
  for (const fs::path& drive : drives)
    for (const std::string_view program : INSTRUCTOR_PROGRAMS)
      if (fs::exists(fs::symlink_status(folder_ / drive / program, error))) found.push_back((drive / program).string());
  return found;
}

std::optional<fs::path> Classroom::instructorMachine() const {
  const fs::path home = folder_ / CLASSROOM_INSTRUCTOR;
  std::error_code error;
  if (!fs::is_directory(fs::symlink_status(home, error))) return std::nullopt;  // a link is not followed
  return home;
}

fs::path Classroom::machineOf(const std::string& student) const {
  const fs::path home = folder_ / CLASSROOM_STUDENTS / student;
  std::error_code error;
  const fs::file_status status = fs::symlink_status(home, error);
  // A machine already made is returned as it stands; later changes to the template do not reach
  // it.
  if (fs::is_directory(status)) return home;
  if (fs::exists(status)) throw ClassroomError(home.string() + ": not a folder of the classroom (a link or a file): refused");
  // Made beside and put in place whole, so that a half-made machine is never run.
  const fs::path staging = folder_ / CLASSROOM_STUDENTS / ("." + student + ".new");
  std::error_code ignored;
  // Clears what an interrupted attempt left behind; copy_file would fail on a file that is already
  // there.
  fs::remove_all(staging, ignored);
  try {
    // The classroom is passed in canonical form because inside compares it with the canonical
    // target of each link.
    copyTemplate(folder_ / CLASSROOM_MACHINE, staging, folder_ / CLASSROOM_MACHINE, fs::canonical(folder_));
  } catch (...) {
    fs::remove_all(staging, ignored);
    throw;
  }
  {
    // Appended, so the template's own settings stay above the student's lines; the text opens with
    // a line break in case the template's last line has none. The block closes the file before the
    // folder is renamed.
    std::ofstream conf(staging / "machine.conf", std::ios::binary | std::ios::app);
    conf << STUDENT_MACHINE_LINES;
    if (!conf) throw ClassroomError("cannot write " + (staging / "machine.conf").string());
  }
  fs::rename(staging, home);
  return home;
}

}  // namespace ks::web
