#pragma once
// The machine set-up tool: creates a machine folder (drive folders A and B, the two programs
// linked into A, the initial VARS and ks.vid, machine.conf, the sample course on B). An existing
// machine folder is never overwritten; only a program link that is missing or leads nowhere is
// made again.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace ks::setup {

struct SetupRequest {
  std::filesystem::path home;      // the machine folder
  std::filesystem::path binaries;  // the build folder holding ksmenu and ksplay
  std::filesystem::path courses;   // the compiled course copied onto drive B
  // KSREP.EXE, KSAUTH.EXE and KSPREP.EXE on drive A too: a student's machine has none of them
  // (the main menu then answers choices 2 to 4 as a PC without the file does), and on an
  // existing machine they are taken away.
  bool instructorPrograms = true;
};


struct SetupReport {
  bool created = false;            // a new machine folder; false: it existed and was kept
  std::vector<std::string> notes;  // what was done, or left alone, one sentence each
};

// A machine folder that cannot be made (the message says why); nothing is left half made.
class SetupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

SetupReport setUpMachine(const SetupRequest& request);

}  // namespace ks::setup
