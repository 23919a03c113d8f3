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

void needSodium() {
  if (sodium_init() < 0) throw SetupError("libsodium cannot be started");
}

std::string madeUpPassphrase() {
  std::string passphrase;
  for (int group = 0; group < PASSPHRASE_GROUPS; ++group) {
    if (group > 0) passphrase += '-';
    for (int i = 0; i < GROUP_LETTERS; ++i)
      passphrase += PASSPHRASE_LETTERS[randombytes_uniform(static_cast<std::uint32_t>(PASSPHRASE_LETTERS.size()))];
  }
  return passphrase;
}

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

ClassroomReport keepClassroom(const ClassroomRequest& request) {
  ClassroomReport report;
  const fs::path conf = request.classroom / CLASSROOM_CONF;
  report.notes.push_back("Classroom " + request.classroom.string() + " exists; its course and students are kept.");
  if (request.passphraseFile) {
    std::ifstream in(conf, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ClassroomConfig config;
    try {
      config = parseClassroomConfig(text.str(), conf);
    } catch (const ClassroomError& error) {
      throw SetupError(error.what());
    }
    config.passphraseHash = hashPassphrase(passphraseFrom(*request.passphraseFile));
    saveClassroomConfig(request.classroom, config);
    report.notes.push_back("The class passphrase is now the one in " + request.passphraseFile->string() + ".");
  }
  const SetupReport machine = setUpMachine({request.classroom / CLASSROOM_MACHINE, request.binaries, request.courses});
  report.notes.insert(report.notes.end(), machine.notes.begin(), machine.notes.end());
  return report;
}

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
    setUpMachine({staging / CLASSROOM_MACHINE, request.binaries, request.courses});
    // The template's drive B is the class's course: every student's B is this one folder.
    fs::rename(staging / CLASSROOM_MACHINE / "B", staging / CLASSROOM_COURSE);
    fs::create_directory(staging / CLASSROOM_STUDENTS);
    saveClassroomConfig(staging, config);
    if (fs::exists(request.classroom)) fs::remove(request.classroom);  // an empty folder
    fs::rename(staging, request.classroom);
  } catch (...) {
    fs::remove_all(staging, ignored);
    throw;
  }
  report.notes.push_back("Classroom " + request.classroom.string() + " made: classroom.conf, course/ (the course in " +
                         request.courses.string() + "), machine/ (each student's machine is made from it) and students/.");
  return report;
}

}  // namespace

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
  if (request.classroom.filename().empty()) request.classroom = request.classroom.parent_path();
  request.binaries = fs::absolute(given.binaries).lexically_normal();
  request.courses = fs::absolute(given.courses).lexically_normal();
  try {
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
