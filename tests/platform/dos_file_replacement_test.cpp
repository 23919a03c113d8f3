// Whole-file replacement by several writers: each writes a new file of its own and renames it
// over the old one, the file named is always one writer's whole file, and what a killed writer
// left is taken away while a living writer's new file stays.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/file_replacement.h"
#include "platform/error.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

std::set<std::string> folderNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// A child process that has begun replacing the file and waits, holding its new file, until it is
// killed: another machine in the middle of a write.
struct WriterMidWrite {
  pid_t pid = -1;
  explicit WriterMidWrite(const std::filesystem::path& target) {
    int ready[2];
    if (::pipe(ready) != 0) throw std::runtime_error("pipe");
    pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      FileReplacement replacement(target);
      replacement.write(bytesOf("half of it"));
      (void)!::write(ready[1], "x", 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    (void)!::read(ready[0], &byte, 1);
    ::close(ready[0]);
  }
  void kill() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ~WriterMidWrite() { kill(); }
};

// The leftovers of writers killed before they were done, under any spelling of the name and
// any writer's mark (and the one name every writer once shared), go; other files' new files,
// a name that is not a new file of this one, and a folder stay.
TEST(FileReplacement, LeftoversOfDeadWritersGoInAnySpelling) {
  test::TempFolder folder;
  test::writeFile(folder / "vars", "old");
  for (const char* leftover : {".vars.lab1-4711-0.new", ".VARS.LAB2-77-3.NEW", ".VARS.new", ".Vars.x-1-0.new"})
    test::writeFile(folder / leftover, "half");
  for (const char* kept : {".VARS2.lab1-4711-0.new", ".VARS.BAK.lab1-1-0.new", ".VARS.lab1-1-0.old", "VARS.new"})
    test::writeFile(folder / kept, "other");
  std::filesystem::create_directory(folder / ".VARS.dir-1-0.new");

  FileReplacement::removeLeftovers(folder / "vars");
  EXPECT_EQ(folderNames(folder.path()), (std::set<std::string>{"vars", ".VARS2.lab1-4711-0.new", ".VARS.BAK.lab1-1-0.new",
                                                                ".VARS.lab1-1-0.old", "VARS.new", ".VARS.dir-1-0.new"}));
  FileReplacement::removeLeftovers(folder / "missing" / "VARS");  // a folder that is not there: nothing raised
}

// A writer on another machine (here another process) in the middle of its write keeps its new
// file through this writer's replacement and a program's start; once it is killed, the next
// replacement takes what it left away. The file named is whole all along.
TEST(FileReplacement, ALiveWritersNewFileStaysADeadOnesGoes) {
  test::TempFolder folder;
  const std::filesystem::path target = folder / "VARS";
  test::writeFile(target, "old");
  WriterMidWrite other(target);
  const std::set<std::string> midWrite = folderNames(folder.path());
  ASSERT_EQ(midWrite.size(), 2u);

  FileReplacement::removeLeftovers(target);
  FileReplacement mine(target);
  mine.write(bytesOf("mine"));
  mine.commit();
  EXPECT_EQ(test::readFile(target), "mine");
  EXPECT_EQ(folderNames(folder.path()), midWrite);

  other.kill();
  FileReplacement next(target);
  EXPECT_EQ(folderNames(folder.path()).size(), 2u);  // VARS and next's own new file
  next.abandon();
  EXPECT_EQ(folderNames(folder.path()), (std::set<std::string>{"VARS"}));
  EXPECT_EQ(test::readFile(target), "mine");
}

// Two writers of this program at once (two machines' presenters in the tests) have new files of
// their own; one given up leaves the old file and nothing beside it.
TEST(FileReplacement, WritersOfOneProgramKeepApart) {
  test::TempFolder folder;
  const std::filesystem::path target = folder / "CBTCHAIN.CAI";
  FileReplacement first(target);
  FileReplacement second(target);
  EXPECT_NE(first.newFile(), second.newFile());
  first.write(bytesOf("first"));
  second.write(bytesOf("second"));
  second.commit();
  EXPECT_TRUE(std::filesystem::exists(first.newFile()));
  first.abandon();
  EXPECT_EQ(folderNames(folder.path()), (std::set<std::string>{"CBTCHAIN.CAI"}));
  EXPECT_EQ(test::readFile(target), "second");
}

// Two machines replace one file of a shared folder at the same moment, many times over (two
// processes through the field writer, as VARS and the chain file are written), while a third
// reads it: every read finds one writer's file whole, and nothing is left beside it at the end.
TEST(FileReplacement, TwoWritersAtOnceLeaveOneOfTheTwoWholes) {
  test::TempFolder folder;
  constexpr int TIMES = 300;
  auto contentOf = [](char mark) {
    std::string text;
    for (int line = 0; line < 200; ++line) text += "\"" + std::string(60, mark) + "\"\r\n";
    return text + "\x1A";
  };
  const std::string a = contentOf('a');
  const std::string b = contentOf('b');
  test::writeFile(folder / "SHARED.TXT", a);

  std::vector<pid_t> writers;
  for (char mark : {'a', 'b'}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      int status = 0;
      try {
        Dos dos{{{'B', folder.path()}}, 'B'};
        for (int i = 0; i < TIMES; ++i) {
          auto out = dos.openOutput("B:SHARED.TXT");
          for (int line = 0; line < 200; ++line) out->write(std::vector<Field>{std::string(60, mark)});
          out->close();
        }
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
    writers.push_back(pid);
  }
  int reads = 0;
  int torn = 0;
  int failed = 0;
  for (std::size_t done = 0; done < writers.size();) {
    for (pid_t& pid : writers) {
      int status = 0;
      if (pid < 0 || ::waitpid(pid, &status, WNOHANG) != pid) continue;
      failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      pid = -1;
      ++done;
    }
    const std::string now = test::readFile(folder / "SHARED.TXT");
    ++reads;
    if (now != a && now != b) ++torn;
  }
  EXPECT_EQ(failed, 0) << "a writer raised an error";
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  const std::string last = test::readFile(folder / "SHARED.TXT");
  EXPECT_TRUE(last == a || last == b);
  EXPECT_EQ(folderNames(folder.path()), (std::set<std::string>{"SHARED.TXT"}));
}

}  // namespace
}  // namespace ks
