/*
 * Makes a machine folder or tends an existing one, as setUpMachine decides from what stands at the
 * given path. A new machine is built in a randomly named folder beside its final place, filled
 * with program links, drive A's data files, machine.conf and the course, and then renamed into
 * position. An existing machine only has its program links looked after. Each step adds sentences
 * to the shared SetupReport, and failures leave as SetupError.
 */
#include "tools/setup/machine_setup.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <random>
#include <string_view>
#include <system_error>

#include "platform/ascii_case.h"
#include "platform/dos/dos.h"
#include "platform/error.h"
#include "platform/machine/machine_config.h"
#include "shared/classroom_config.h"
#include "shared/display_settings.h"
#include "shared/video_disc_table.h"
#include "tools/setup/machine_conf_text.h"
#include "tools/setup/player_simulator_codes.h"

namespace ks::setup {
namespace {

namespace fs = std::filesystem;

// One program under its two names: the link in drive A carries dosName and leads to binary in the
// build folder.
struct ProgramLink {
  std::string_view dosName;  // in drive A
  std::string_view binary;   // in the build folder
};

// createMachine and keepMachine both walk this table, so a program added here is linked on new
// machines and repaired on old ones. One meant for the instructor alone must also be in
// INSTRUCTOR_PROGRAMS, or students' machines get it.
constexpr std::array<ProgramLink, 5> PROGRAM_LINKS = {{{"KSMENU.EXE", "ksmenu"},
                                                      {"KSPLAY.EXE", "ksplay"},
                                                      {"KSREP.EXE", "ksrep"},
                                                      {"KSAUTH.EXE", "ksauth"},
                                                      {"KSPREP.EXE", "ksprep"}}};
constexpr std::string_view MACHINE_CONF = "machine.conf";

bool isInstructorProgram(const ProgramLink& link) {
  return std::find(INSTRUCTOR_PROGRAMS.begin(), INSTRUCTOR_PROGRAMS.end(), link.dosName) != INSTRUCTOR_PROGRAMS.end();
}

// The folder being filled until it is complete; removed if set-up stops half way.
struct StagingFolder {
  fs::path path;
  bool kept = false;
  // create_directory returns false when the name is taken, and the loop then draws another number,
  // so two runs at once do not share a folder. Other failures throw, which includes a parent
  // folder that does not exist; createMachine makes it beforehand. Lying beside the final place
  // lets the finished folder be renamed and not copied.
  explicit StagingFolder(const fs::path& home) {
    std::random_device seed;
    do {
      path = home.parent_path() / ("." + home.filename().string() + ".setup-" + std::to_string(seed()));
    } while (!fs::create_directory(path));
  }
  // Runs while an exception may be on its way out, so removal errors go into an error code; a
  // second exception here would end the program.
  ~StagingFolder() {
    std::error_code ignored;
    if (!kept) fs::remove_all(path, ignored);
  }
  // A copy would delete the same folder a second time, possibly while it is still being filled.
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
};

// Any one of the three signs is enough, so a folder that has lost its machine.conf but still has a
// drive folder is kept and not refused as foreign.
bool isMachineFolder(const fs::path& home) {
  return fs::exists(home / MACHINE_CONF) || fs::is_directory(home / "A") || fs::is_directory(home / "B");
}

void writeText(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // The close forces the buffered text out, so the check after it also catches a write that fails
  // only at the end.
  out.close();
  if (!out) throw SetupError("cannot write " + path.string());
}

// A link to a program that is not built yet is made all the same: it works once it is built.
void noteIfNotBuilt(const ProgramLink& link, const fs::path& target, SetupReport& report) {
  if (fs::exists(target)) return;
  report.notes.push_back("A/" + std::string(link.dosName) + " leads to " + target.string() + ", which is not built yet.");
}

void linkProgram(const fs::path& driveA, const ProgramLink& link, const fs::path& binaries, SetupReport& report) {
  fs::path target = binaries / link.binary;
  // setUpMachine has made binaries absolute, so the link still leads to the program after the
  // staging folder is renamed.
  fs::create_symlink(target, driveA / link.dosName);
  noteIfNotBuilt(link, target, report);
}

void writeDriveA(const fs::path& driveA) {
  // Only A is mapped, and to the staging folder, so the program's own writers for VARS and the
  // video-disc table can be used before the machine exists. A SystemError from them is reworded by
  // setUpMachine.
  Dos dos({{'A', driveA}}, 'A');
  writeVarsFile(dos, std::string("A:") + std::string(VARS_FILE), DisplaySettings{});
  auto out = dos.openOutput(std::string("A:") + std::string(VIDEO_DISC_TABLE_FILE));
  writeVideoDiscTable(*out, PLAYER_SIMULATOR_CODES);
  out->close();
}

// A file the programs can open: its name is one DOS could have written (the build's own files
// beside the compiled lessons are not).
bool isDosFile(const fs::directory_entry& entry) {
  if (!entry.is_regular_file()) return false;
  std::string name = entry.path().filename().string();
  try {
    DosName dosName = parseDosName(name);
    // The parsed name must match the whole file name, apart from case, and carry no drive. A name
    // that parsing changes in any other way is left out, as is one that it rejects with
    // SystemError.
    return dosName.drive == 0 && dosName.fileName() == asciiUppered(name);
  } catch (const SystemError&) {
    return false;
  }
}

void copyCourse(const fs::path& courses, const fs::path& driveB, SetupReport& report) {
  int copied = 0;
  // Looks at the top level only; isDosFile turns subfolders away because they are not regular
  // files.
  for (const auto& entry : fs::directory_iterator(courses)) {
    if (!isDosFile(entry)) continue;
    fs::copy_file(entry.path(), driveB / entry.path().filename());
    ++copied;
  }
  report.notes.push_back("B/ holds the " + std::to_string(copied) + " files of the course in " + courses.string() + ".");
}

// The course folder is checked before anything is created, so a wrong path leaves nothing behind.
// From the staging folder on, an exception at any step lets its destructor clear away the partial
// machine.
SetupReport createMachine(const SetupRequest& request) {
  SetupReport report;
  report.created = true;
  if (!fs::is_directory(request.courses)) throw SetupError("no compiled course in " + request.courses.string());
  fs::create_directories(request.home.parent_path());
  StagingFolder staging(request.home);
  fs::path driveA = staging.path / "A";
  fs::path driveB = staging.path / "B";
  fs::create_directory(driveA);
  fs::create_directory(driveB);
  std::string linked;
  for (const auto& link : PROGRAM_LINKS) {
    if (!request.instructorPrograms && isInstructorProgram(link)) continue;
    linkProgram(driveA, link, request.binaries, report);
    // The comma goes before each name but the first, giving "KSMENU.EXE, KSPLAY.EXE" on a
    // student's machine.
    linked += std::string(linked.empty() ? "" : ", ") + std::string(link.dosName);
  }
  writeDriveA(driveA);
  writeText(staging.path / MACHINE_CONF, INITIAL_MACHINE_CONF);
  copyCourse(request.courses, driveB, report);
  // An empty folder of that name is replaced; one that filled up meanwhile makes this fail.
  fs::rename(staging.path, request.home);
  // Set only once the rename has succeeded; if it throws, the staging folder is still removed.
  staging.kept = true;
  // Put at the front, so that the main result is read before the notes on programs not yet built.
  report.notes.insert(report.notes.begin(), "Machine folder " + request.home.string() +
                                                " made: A/ with " + linked + ", VARS and KS.VID; B/; machine.conf.");
  return report;
}

// The only change made to a machine that exists: a program link that is missing, or that
// leads to nothing, is made again. Anything else there belongs to the machine's owner.
void repairLink(const fs::path& driveA, const ProgramLink& link, const fs::path& binaries, SetupReport& report) {
  fs::path path = driveA / link.dosName;
  fs::path target = binaries / link.binary;
  std::string name = "A/" + std::string(link.dosName);
  // symlink_status looks at the link itself, so a link to nothing still counts as present here and
  // is dealt with further down.
  fs::file_status status = fs::symlink_status(path);
  if (!fs::exists(status)) {
    fs::create_symlink(target, path);
    report.notes.push_back(name + " was missing: it now leads to " + target.string() + ".");
    return;
  }
  if (!fs::is_symlink(status)) {
    report.notes.push_back(name + " is a file, not a link; left as it is.");
    return;
  }
  fs::path current = fs::read_symlink(path);
  // Compared as text. A link that already names the right target is kept even when the program is
  // not built, while a link spelled differently that still reaches a file is left to the owner.
  if (current == target) {
    noteIfNotBuilt(link, target, report);
  } else if (!fs::exists(path)) {
    // exists follows the link, so this branch means its target is gone. The old link has to go
    // first, because create_symlink fails when the name is taken.
    fs::remove(path);
    fs::create_symlink(target, path);
    report.notes.push_back(name + " led to " + current.string() + ", which is gone: it now leads to " +
                           target.string() + ".");
  } else {
    report.notes.push_back(name + " leads to " + current.string() + "; left as it is.");
  }
}

SetupReport keepMachine(const SetupRequest& request) {
  SetupReport report;
  report.notes.push_back("Machine folder " + request.home.string() + " exists; nothing in it is replaced.");
  fs::path driveA;
  try {
    // machine.conf may place drive A in another folder, and the links belong there. If the
    // configuration cannot be read, that folder is unknown, so the links are left unchecked with a
    // note and the run still succeeds.
    MachineConfig config = loadMachineConfig(request.home);
    auto found = config.drives.find('A');
    driveA = found != config.drives.end() ? found->second : request.home / "A";
  } catch (const ConfigError& error) {
    report.notes.push_back(std::string(error.what()) + "; the program links were not checked.");
    return report;
  }
  if (!fs::is_directory(driveA)) {
    report.notes.push_back("Drive A has no folder (" + driveA.string() + "); the program links were not made.");
    return report;
  }
  for (const auto& link : PROGRAM_LINKS) {
    if (request.instructorPrograms || !isInstructorProgram(link)) {
      repairLink(driveA, link, request.binaries, report);
      continue;
    }
    // A student's machine made before they were kept off it.
    const fs::path path = driveA / link.dosName;
    // Unlike repairLink, this does not tell links from files: whatever stands under the name is
    // removed, and a link is removed without touching its target.
    if (!fs::exists(fs::symlink_status(path))) continue;
    fs::remove(path);
    report.notes.push_back("A/" + std::string(link.dosName) + " was taken away: a student's machine has no instructor's program.");
  }
  return report;
}

}  // namespace

// A file at the path is refused, a machine is kept, a folder with other contents is refused, and
// an empty or absent folder becomes a new machine. The machine test must come before the test for
// other contents, since a machine folder is not empty either.
SetupReport setUpMachine(const SetupRequest& given) {
  SetupRequest request{fs::absolute(given.home).lexically_normal(), fs::absolute(given.binaries).lexically_normal(),
                       fs::absolute(given.courses).lexically_normal(), given.instructorPrograms};
  // Without this, /srv/pc/ would have an empty last part, and the staging folder would be made
  // inside the machine folder instead of beside it.
  if (request.home.filename().empty()) request.home = request.home.parent_path();  // a trailing slash
  try {
    fs::file_status status = fs::status(request.home);
    if (fs::exists(status) && !fs::is_directory(status)) {
      throw SetupError(request.home.string() + " is a file, not a machine folder");
    }
    if (fs::is_directory(status) && isMachineFolder(request.home)) return keepMachine(request);
    if (fs::is_directory(status) && !fs::is_empty(request.home)) {
      throw SetupError(request.home.string() + " holds other files and no machine; choose an empty or new folder");
    }
    return createMachine(request);
  } catch (const fs::filesystem_error& error) {
    throw SetupError(error.what());
  } catch (const SystemError& error) {
    throw SetupError(std::string("cannot write drive A: ") + error.what());
  }
}

}  // namespace ks::setup
