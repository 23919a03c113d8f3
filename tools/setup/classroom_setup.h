#pragma once
// The web classroom set-up (ks-setup --classroom): a classroom folder for ks-web, with the class
// passphrase kept only as an Argon2id hash. An existing classroom is kept; given a passphrase
// file, its passphrase is replaced.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ks::setup {

struct ClassroomRequest {
  std::filesystem::path classroom;
  std::filesystem::path binaries;  // the programs the students' machines link to
  std::filesystem::path courses;   // the compiled course copied into course/
  std::optional<std::filesystem::path> passphraseFile;  // its first line; none: one is made up
};

struct ClassroomReport {
  bool created = false;
  std::optional<std::string> madeUpPassphrase;  // to be shown once, and kept nowhere
  std::vector<std::string> notes;
};

ClassroomReport setUpClassroom(const ClassroomRequest& request);

// The passphrase as libsodium's Argon2id string (its salt and costs inside).
std::string hashPassphrase(const std::string& passphrase);

}  // namespace ks::setup
