/*
 * Checks how one program starts another from a drive folder. startProgram resolves the name and
 * passes the path to a ProgramStarter. A recording starter shows that step alone, while
 * ExecStarter is tried with files that cannot run and then for real in a child process, because a
 * successful start replaces the process that asks for it.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/exec_starter.h"
#include "platform/error.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

using test::errorOf;

struct RecordingStarter : ProgramStarter {
  std::vector<std::filesystem::path> started;
  // Returns after noting the path, so the test can go on and look at what was started.
  void start(const std::filesystem::path& program, const ProgramEnvironment&) override { started.push_back(program); }
};

class ProgramStart : public ::testing::Test {
 protected:
  test::TempFolder home;
  Dos dos{{{'A', home / "A"}}, 'A'};
  void SetUp() override { std::filesystem::create_directories(home / "A"); }

  std::filesystem::path script(const char* name, std::string_view body, bool executable = true) {
    std::filesystem::path path = home / "A" / name;
    test::writeFile(path, body);
    std::filesystem::permissions(path, executable ? std::filesystem::perms::owner_all : std::filesystem::perms::owner_read |
                                                                                          std::filesystem::perms::owner_write);
    return path;
  }
};

TEST_F(ProgramStart, ResolvesTheProgramInsideTheDrive) {
  script("ksplay.exe", "");
  RecordingStarter starter;
  dos.startProgram("KSPLAY.EXE", starter);
  ASSERT_EQ(starter.started.size(), 1u);
  EXPECT_EQ(starter.started[0], home / "A" / "ksplay.exe");
  EXPECT_EQ(errorOf([&] { dos.startProgram("A:KSMENU.EXE", starter); }), ERR_FILE_NOT_FOUND);
  EXPECT_EQ(errorOf([&] { dos.startProgram("A:../KSMENU.EXE", starter); }), ERR_BAD_FILE_NAME);
  // The two refused names raised before the starter was called, so the count is still one.
  EXPECT_EQ(starter.started.size(), 1u);
}

TEST_F(ProgramStart, AProgramThatCannotRunRaises53BeforeTheTerminalIsGivenUp) {
  bool handedBack = false;
  ExecStarter starter([&] { handedBack = true; });
  EXPECT_EQ(errorOf([&] { starter.start(home / "A" / "MISSING.EXE"); }), ERR_FILE_NOT_FOUND);
  EXPECT_EQ(errorOf([&] { starter.start(script("PLAIN.EXE", "#!/bin/sh\n", false)); }), ERR_FILE_NOT_FOUND);
  // A folder has execute bits too, so those bits alone must not make it pass as a program.
  EXPECT_EQ(errorOf([&] { starter.start(home / "A"); }), ERR_FILE_NOT_FOUND);
  EXPECT_FALSE(handedBack);
}

TEST_F(ProgramStart, TheProgramReplacesThisOneWithTheEnvironment) {
  // $0 is the script's own path, so what it saw lands beside it in KSMENU.EXE.seen.
  std::filesystem::path program = script("KSMENU.EXE", "#!/bin/sh\necho \"$KESTRUNE_HOME\" > \"$0.seen\"\n");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv("KESTRUNE_HOME", home.path().c_str(), 1);
    // The child's memory is lost when the program takes over, so the callback leaves a file for
    // the parent to find.
    ExecStarter starter([&] { test::writeFile(home / "handed-back", "yes"); });
    try {
      dos.startProgram("A:ksmenu.exe", starter);
    } catch (...) {
    }
    // _exit ends the child here without running destructors or exit handlers, so it neither
    // removes the parent's temporary folder nor goes on with the remaining tests.
    _exit(99);  // only reached when the start failed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // 0 is the script's own exit status; 99 would mean that the child was never replaced.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(test::readFile(home / "handed-back"), "yes");
  EXPECT_EQ(test::readFile(program.string() + ".seen"), home.path().string() + "\n");
}

}  // namespace
}  // namespace ks
