/*
 * Gives a command line to small made-up program descriptions and checks the status and both output
 * streams. One helper puts the program's name before the words and hands back all three results
 * together. A status means the program ends with it; no status means it goes on. The last test
 * instead points KESTRUNE_HOME at temporary folders and checks which of them let a program start.
 * That variable belongs to the whole process, so the tests that set it unset it at their end.
 */
#include "programs/command_line.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "programs/first_start.h"

namespace ks {
namespace {

namespace fs = std::filesystem;

const ProgramInfo NO_ARGUMENTS{"ksmenu", "The front end.", "", {}};
const ProgramInfo WITH_OPTIONS{"ks-setup", "The set-up.", "usage: ks-setup [--home DIR]\n", {"--home"}};

struct Answer {
  std::optional<int> status;
  std::string out, err;
};

// The name goes in as argv[0], so its data() must end in a null byte, as the string literals here
// do. The words are taken by value, so the insertion leaves the caller's list as it was.
Answer answer(const ProgramInfo& program, std::vector<const char*> words) {
  words.insert(words.begin(), program.name.data());
  std::ostringstream out, err;
  const auto status = answerCommandLine(program, static_cast<int>(words.size()), words.data(), out, err);
  return {status, out.str(), err.str()};
}

TEST(CommandLine, HelpAndVersionGoToStandardOutputWithStatusZero) {
  ::setenv("KESTRUNE_HOME", "/srv/pc", 1);
  for (const ProgramInfo* program : {&NO_ARGUMENTS, &WITH_OPTIONS}) {
    const Answer help = answer(*program, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_NE(help.out.find(program->description), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Machine folder: /srv/pc (from KESTRUNE_HOME)\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("man " + std::string(program->name)), std::string::npos) << help.out;
    const Answer version = answer(*program, {"--version"});
    EXPECT_EQ(version.status, 0);
    // A backward search from position 0 can match only at the very start, so this asks whether the
    // text begins with the name.
    EXPECT_EQ(version.out.rfind(std::string(program->name) + " (Kestrune) ", 0), 0u) << version.out;
  }
  EXPECT_EQ(answer(WITH_OPTIONS, {"--help"}).out.rfind("usage: ks-setup [--home DIR]\n", 0), 0u);
  EXPECT_EQ(answer(NO_ARGUMENTS, {"--bogus", "--help"}).status, 0) << "help wins over a wrong word";
  // A server of folders named on its command line names no machine folder.
  const ProgramInfo server{"ks-web", "Serves a classroom.", "usage: ks-web --classroom DIR\n", {"--classroom"}, false};
  const Answer serverHelp = answer(server, {"--help"});
  EXPECT_EQ(serverHelp.out.find("Machine folder"), std::string::npos) << serverHelp.out;
  EXPECT_NE(serverHelp.out.find("man ks-web"), std::string::npos) << serverHelp.out;
  ::unsetenv("KESTRUNE_HOME");
}

TEST(CommandLine, WrongWordsAreRefusedOnStandardErrorWithStatusTwo) {
  struct Case {
    const ProgramInfo* program;
    std::vector<const char*> words;
    std::string said;
  };
  // The value after a known option is not taken for a wrong word: of --home /pc --colour only
  // --colour is named.
  const std::vector<Case> cases = {
      {&NO_ARGUMENTS, {"-x"}, "ksmenu: unknown option '-x' (it takes no arguments)\n"},
      {&NO_ARGUMENTS, {"lesson"}, "ksmenu: takes no arguments: 'lesson'\n"},
      {&WITH_OPTIONS, {"--home", "/pc", "--colour"}, "ks-setup: unknown option '--colour'\n"},
  };
  for (const Case& c : cases) {
    const Answer a = answer(*c.program, c.words);
    EXPECT_EQ(a.status, STATUS_COMMAND_LINE);
    EXPECT_EQ(a.out, "");
    EXPECT_EQ(a.err, c.said + "Try '" + std::string(c.program->name) + " --help' for more information.\n");
  }
}

TEST(CommandLine, TheProgramRunsOnWhatItKnows) {
  EXPECT_EQ(answer(NO_ARGUMENTS, {}).status, std::nullopt);
  EXPECT_EQ(answer(WITH_OPTIONS, {"--home", "/pc"}).status, std::nullopt);
  EXPECT_EQ(answer(WITH_OPTIONS, {"--", "--help", "-x"}).status, std::nullopt) << "words after -- are the program's";
}

TEST(FirstStart, NoMachineFolderIsSaidWithTheCommandThatMakesOne) {
  // The process number keeps runs side by side apart; clearing the folder first removes what an
  // earlier process of the same number may have left.
  const fs::path place = fs::temp_directory_path() / ("ks-first-start-" + std::to_string(::getpid()));
  fs::remove_all(place);
  fs::create_directories(place / "empty");
  fs::create_directories(place / "made" / "A");
  ::setenv("KESTRUNE_HOME", (place / "missing").c_str(), 1);
  std::ostringstream err;
  EXPECT_EQ(refuseWithoutMachineFolder("ksmenu", err), 1);
  EXPECT_EQ(err.str().rfind("ksmenu: there is no machine folder at " + (place / "missing").string() + " (named by KESTRUNE_HOME).\n", 0), 0u) << err.str();
  EXPECT_NE(err.str().find("\n    ks-setup\n"), std::string::npos) << err.str();
  for (const char* folder : {"empty", "made"}) {
    ::setenv("KESTRUNE_HOME", (place / folder).c_str(), 1);
    std::ostringstream said;
    // No value means the program may start: the folder A inside "made" is enough for that, while a
    // folder that exists but is empty is refused like a missing one.
    EXPECT_EQ(refuseWithoutMachineFolder("ksmenu", said).has_value(), std::string(folder) == "empty") << folder;
  }
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the next line looks for it.
  std::ofstream(place / "empty" / "machine.conf") << "# a machine without its drive folders yet\n";
  EXPECT_TRUE(isMachineFolder(place / "empty"));
  ::unsetenv("KESTRUNE_HOME");
  fs::remove_all(place);
}

}  // namespace
}  // namespace ks
