// classroom.conf changed by another user than its owner.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "shared/classroom_config.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

ClassroomConfig startingConfig() {
  ClassroomConfig config;
  config.passphraseHash = "$argon2id$v=19$m=19456,t=2,p=1$c29tZXNhbHQ$aGFzaA";
  return config;
}

// Root (sudo) setting a password in a classroom its service's user owns: the file, and the lock
// its changes take, stay that user's, so that the classroom's server can still read and change it.
TEST(ClassroomConfigChange, TheFileStaysItsOwners) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can write a file for another user";
  test::TempFolder classroom;
  saveClassroomConfig(classroom.path(), startingConfig());
  constexpr uid_t OTHER_USER = 65534;
  constexpr gid_t OTHER_GROUP = 65534;
  ASSERT_EQ(::chown((classroom / "classroom.conf").c_str(), OTHER_USER, OTHER_GROUP), 0);
  changeClassroomConfig(classroom.path(), [](ClassroomConfig& config) { config.instructorPasswordHash = "$argon2id$new"; });
  struct stat file {};
  ASSERT_EQ(::stat((classroom / "classroom.conf").c_str(), &file), 0);
  EXPECT_EQ(file.st_uid, OTHER_USER);
  EXPECT_EQ(file.st_gid, OTHER_GROUP);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(loadClassroomConfig(classroom.path()).instructorPasswordHash, "$argon2id$new");
  struct stat lock {};
  ASSERT_EQ(::stat((classroom / ".classroom.conf.lock").c_str(), &lock), 0);
  EXPECT_EQ(lock.st_uid, OTHER_USER);
  EXPECT_EQ(test::namesIn(classroom.path()), (std::vector<std::string>{".classroom.conf.lock", "classroom.conf"}));
}

}  // namespace
}  // namespace ks
