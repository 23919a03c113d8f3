/*
 * Makes a web classroom, or brings an existing one up to date, on top of setUpMachine.
 * setUpClassroom starts libsodium, makes the paths absolute, and lets the presence of the
 * classroom's configuration file decide between keepClassroom and createClassroom. A new classroom
 * is filled in a hidden folder beside its final place and renamed only when complete, so a failure
 * leaves no partial classroom there. Failures of the file system and of the classroom
 * configuration reach the caller as SetupError, and what was done comes back as notes in the
 * report.
 */
#include "tools/setup/classroom_setup.h"

#include <sodium.h>

#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "shared/classroom_config.h"
#include "tools/setup/machine_setup.h"

namespace ks::setup {
namespace {

namespace fs = std::filesystem;

// Easy to read out to a class and to type: no 0/o, 1/l/i.
constexpr std::string_view PASSPHRASE_LETTERS = "abcdefghjkmnpqrstuvwxyz23456789";
constexpr int PASSPHRASE_GROUPS = 4;
constexpr int GROUP_LETTERS = 4;  // 16 letters of 31: about 79 bits
constexpr std::size_t SHORTEST_PASSPHRASE = 8;
// What the instructor's machine.conf says on top of a machine's: drive B is the class's course,
// and the displays are the instructor's web page (ks-web is the monitor).
constexpr std::string_view INSTRUCTOR_MACHINE_LINES =
    "\n# The instructor's machine of the web classroom: drive B is the class's course, and the\n"
    "# displays are the instructor's web page (ks-web is the monitor).\n"
    "drive.B = ../course\n"
    "screen = window\n";

// sodium_init returns 1 when the library is already started, so only a negative result is a
// failure. This has to run before madeUpPassphrase draws its random letters.
void needSodium() {
  if (sodium_init() < 0) throw SetupError("libsodium cannot be started");
}

// Gives four groups of four letters joined by hyphens, 19 characters in all. randombytes_uniform
// draws each index below 31 without the bias that a plain remainder would bring, so each letter is
// equally likely.
std::string madeUpPassphrase() {
  std::string passphrase;
  for (int group = 0; group < PASSPHRASE_GROUPS; ++group) {
    if (group > 0) passphrase += '-';
    for (int i = 0; i < GROUP_LETTERS; ++i)
      passphrase += PASSPHRASE_LETTERS[randombytes_uniform(static_cast<std::uint32_t>(PASSPHRASE_LETTERS.size()))];
  }
  return passphrase;
}

// Only the first line counts. Carriage returns and spaces are taken off its end, so a file saved
// with DOS line ends gives the same passphrase; spaces at the start stay part of it. The length is
// checked after that, in bytes: "blue sky" followed by a space and a carriage return shrinks to 8
// and just passes, while an empty file is refused as too short.
std::string passphraseFrom(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SetupError("cannot read the passphrase file " + file.string());
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  if (line.size() < SHORTEST_PASSPHRASE)
    throw SetupError("the passphrase in " + file.string() + " is shorter than " + std::to_string(SHORTEST_PASSPHRASE) + " characters");
  return line;
}

// The instructor's machine: the students' programs and the instructor's, drive B the course.
void setUpInstructorMachine(const ClassroomRequest& request, const fs::path& classroom, ClassroomReport& report) {
  const fs::path home = classroom / CLASSROOM_INSTRUCTOR;
  if (fs::exists(home)) {
    // An instructor's machine that is already there goes through setUpMachine's own rules for
    // existing folders, and its notes are passed on to the caller's report.
    const SetupReport kept = setUpMachine({home, request.binaries, request.courses, true});
    report.notes.insert(report.notes.end(), kept.notes.begin(), kept.notes.end());
    return;
  }
  // Made beside and put in place whole; its own copy of the course is not wanted.
  const fs::path staging = classroom / ("." + std::string(CLASSROOM_INSTRUCTOR) + ".setup");
  std::error_code ignored;
  // Clears what an interrupted earlier run may have left, since setUpMachine would take a
  // half-filled folder for an existing machine and keep it.
  fs::remove_all(staging, ignored);
  try {
    setUpMachine({staging, request.binaries, request.courses, true});
    // The course copied onto B goes because the lines appended below point drive B at ../course.
    // That relative path holds in the staging folder and after the rename alike, as both lie
    // directly in the classroom.
    fs::remove_all(staging / "B");
    std::ofstream conf(staging / "machine.conf", std::ios::binary | std::ios::app);
    conf << INSTRUCTOR_MACHINE_LINES;
    // Closing flushes the buffered text, so a full disk shows in the stream's state here, before
    // the machine is put in place.
    conf.close();
    if (!conf) throw SetupError("cannot write " + (staging / "machine.conf").string());
    fs::rename(staging, home);
  } catch (...) {
    // The error-code form does not throw for a file system error, so the exception being handled
    // is the one the caller sees.
    fs::remove_all(staging, ignored);
    throw;
  }
  report.notes.push_back("instructor/ made: the instructor's machine, with KSREP.EXE, KSAUTH.EXE and KSPREP.EXE on its drive A "
                         "and the class's course as its drive B.");
}

// What a classroom made before the instructor had a machine of their own left where students
// reach it: the instructor's programs on the students' drives A (copied from the template) or
// in the course.
void keepOffStudents(const fs::path& classroom, ClassroomReport& report) {
  std::vector<fs::path> drives = {classroom / CLASSROOM_COURSE};
  // With an error code, a students folder that cannot be opened gives an empty loop and not an
  // exception. Student folders that are symbolic links are passed over, so nothing is deleted
  // through them outside the classroom.
  std::error_code error;
  for (const auto& student : fs::directory_iterator(classroom / CLASSROOM_STUDENTS, error))
    if (student.is_directory() && !student.is_symlink()) drives.push_back(student.path() / "A");
  int taken = 0;
  for (const fs::path& drive : drives)
    for (const std::string_view program : INSTRUCTOR_PROGRAMS)
      if (fs::exists(fs::symlink_status(drive / program))) {
        // symlink_status in the test above finds a link even when its target is gone, and remove
        // deletes the link itself, not the program it leads to.
        fs::remove(drive / program);
        ++taken;
      }
  if (taken > 0)
    report.notes.push_back(std::to_string(taken) + " of the instructor's programs taken off the students' machines and the course.");
}

// The passphrase comes first, so an unreadable or too short file stops the run before anything is
// changed. The template machine is then cleared of the instructor's programs by setUpMachine, and
// only afterwards the students' own drives and the course, which setUpMachine does not visit.
ClassroomReport keepClassroom(const ClassroomRequest& request) {
  ClassroomReport report;
  report.notes.push_back("Classroom " + request.classroom.string() + " exists; its course and students are kept.");
  if (request.passphraseFile) {
    const std::string hash = hashPassphrase(passphraseFrom(*request.passphraseFile));
    try {
      // The classroom's servers may be changing it too.
      changeClassroomConfig(request.classroom, [&hash](ClassroomConfig& config) { config.passphraseHash = hash; });
    } catch (const ClassroomError& error) {
      throw SetupError(error.what());
    }
    report.notes.push_back("The class passphrase is now the one in " + request.passphraseFile->string() + ".");
  }
  const SetupReport machine = setUpMachine({request.classroom / CLASSROOM_MACHINE, request.binaries, request.courses, false});
  report.notes.insert(report.notes.end(), machine.notes.begin(), machine.notes.end());
  keepOffStudents(request.classroom, report);
  setUpInstructorMachine(request, request.classroom, report);
  return report;
}

// The passphrase is settled and hashed before any folder is made. Only the hash goes into the
// configuration; a made-up passphrase is also put in the report, which is the caller's one chance
// to show it.
ClassroomReport createClassroom(const ClassroomRequest& request) {
  ClassroomReport report;
  report.created = true;
  ClassroomConfig config;
  std::string passphrase;
  if (request.passphraseFile) {
    passphrase = passphraseFrom(*request.passphraseFile);
  } else {
    passphrase = madeUpPassphrase();
    report.madeUpPassphrase = passphrase;
  }
  config.passphraseHash = hashPassphrase(passphrase);
  // Made beside the classroom and put in place whole.
  const fs::path staging = request.classroom.parent_path() / ("." + request.classroom.filename().string() + ".setup");
  std::error_code ignored;
  fs::remove_all(staging, ignored);
  fs::create_directories(staging);
  try {
    setUpMachine({staging / CLASSROOM_MACHINE, request.binaries, request.courses, false});
    // The template's drive B is the class's course: every student's B is this one folder.
    fs::rename(staging / CLASSROOM_MACHINE / "B", staging / CLASSROOM_COURSE);
    fs::create_directory(staging / CLASSROOM_STUDENTS);
    // Notes about the instructor's machine go into a throwaway report, because the single note at
    // the end already covers the whole classroom.
    ClassroomReport made;
    setUpInstructorMachine(request, staging, made);
    saveClassroomConfig(staging, config);
    // remove deletes a folder only while it is empty, so one that was filled since setUpClassroom
    // looked makes this throw and its files stay.
    if (fs::exists(request.classroom)) fs::remove(request.classroom);  // an empty folder
    fs::rename(staging, request.classroom);
  } catch (...) {
    fs::remove_all(staging, ignored);
    throw;
  }
  report.notes.push_back("Classroom " + request.classroom.string() + " made: classroom.conf, course/ (the course in " +
                         request.courses.string() + "), machine/ (each student's machine is made from it, without the instructor's programs), "
                         "students/ and instructor/ (the instructor's machine, with the Reporter, the Author and the Preparer).");
  return report;
}

}  // namespace

// Turns a ClassroomError into a SetupError, the one kind of failure that callers of the set-up
// code have to handle.
std::string hashPassphrase(const std::string& passphrase) {
  try {
    return hashClassroomSecret(passphrase);
  } catch (const ClassroomError& error) {
    throw SetupError(error.what());
  }
}

ClassroomReport setUpClassroom(const ClassroomRequest& given) {
  needSodium();
  ClassroomRequest request = given;
  request.classroom = fs::absolute(given.classroom).lexically_normal();
  // A trailing slash leaves an empty last part: /srv/class/ becomes /srv/class. createClassroom
  // needs that last name, and the folder above it, to build the staging path.
  if (request.classroom.filename().empty()) request.classroom = request.classroom.parent_path();
  request.binaries = fs::absolute(given.binaries).lexically_normal();
  request.courses = fs::absolute(given.courses).lexically_normal();
  try {
    // Asked first, so an existing classroom is kept without the check below that a compiled course
    // is there.
    if (fs::exists(request.classroom / CLASSROOM_CONF)) return keepClassroom(request);
    if (fs::exists(request.classroom) && !(fs::is_directory(request.classroom) && fs::is_empty(request.classroom)))
      throw SetupError(request.classroom.string() + " holds other files and no classroom; choose an empty or new folder");
    if (!fs::is_directory(request.courses)) throw SetupError("no compiled course in " + request.courses.string());
    return createClassroom(request);
  } catch (const fs::filesystem_error& error) {
    throw SetupError(error.what());
  } catch (const ClassroomError& error) {
    throw SetupError(error.what());
  }
}

}  // namespace ks::setup
