// A lesson and its index replaced by kslesson and by the Preparer, the writer killed (SIGKILL)
// before each of its file operations, between the two renames among them: the next program that
// opens the lesson (the presenter, kslesson dump, the Preparer's list) finds the old pair or the
// new one, never a new lesson with the old index, and the next replacement leaves nothing beside.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lesson/lesson_compiler.h"
#include "lesson/lesson_preparation.h"
#include "tests/kill/support/traced_child.h"
#include "tests/presenter/support/presenter_machine.h"
#include "tools/lesson/lesson_tool.h"

namespace ks::test {
namespace {

// The new lesson is wider and its labels stand at other records, so that a new lesson read with
// the old index (or the other way round) is unusable or jumps to the wrong frame.
constexpr std::string_view OLD_LESSON = "label one\nframe text\n1|The old lesson\n25|two\ngen\n"
                                        "label two\nframe text\n1|Old second\neof\n";
constexpr std::string_view NEW_LESSON = "width 60\nframe text\n1|A first frame\n25|one\ngen\nlabel one\nframe text\n"
                                        "1|The new lesson\n25|two\ngen\nlabel two\nframe text\n1|New second\neof\n";

struct Pair {
  std::string lesson, index;
  bool operator==(const Pair&) const = default;
};

Pair pairOf(std::string_view source) {
  const lesson::CompiledLesson compiled = lesson::compile(source);
  return {std::string(compiled.lesson.begin(), compiled.lesson.end()), std::string(compiled.index.begin(), compiled.index.end())};
}

Pair pairIn(const std::filesystem::path& drive) {
  const auto bytes = [&](const char* name) {
    return std::filesystem::exists(drive / name) ? readFile(drive / name) : std::string("(none)");
  };
  return {bytes("ABC.CBT"), bytes("ABC.NDX")};
}

std::set<std::string> namesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

struct Writer {
  const char* name;
  std::function<void(const std::filesystem::path& drive)> write;
};

const std::vector<Writer> WRITERS = {
    {"kslesson compile",
     [](const std::filesystem::path& drive) {
       const std::string source = (drive.parent_path() / "new.lesson").string();
       const std::string lesson = (drive / "ABC.CBT").string();
       std::ostringstream out, err;
       const std::vector<std::string_view> args = {"compile", source, lesson};
       if (lesson::runLessonTool(args, out, err) != 0) throw std::runtime_error(err.str());
     }},
    {"the Preparer",
     [](const std::filesystem::path& drive) {
       const Dos dos({{'B', drive}}, 'B');
       if (!prepareSource(NEW_LESSON, "ABC", dos, 'B').written) throw std::runtime_error("not prepared");
     }},
};

// A program that opens the lesson; what it saw, when it shows a frame.
struct Opener {
  const char* name;
  std::function<std::string(PresenterMachine&)> open;
};

const std::vector<Opener> OPENERS = {
    {"the presenter",
     [](PresenterMachine& m) {
       m.run("");
       return m.row(1);
     }},
    {"kslesson dump",
     [](PresenterMachine& m) {
       std::ostringstream out, err;
       const std::string lesson = (m.drive('B') / "ABC.CBT").string();
       const std::vector<std::string_view> args = {"dump", lesson};
       lesson::runLessonTool(args, out, err);
       return std::string();
     }},
    {"the Preparer's list",
     [](PresenterMachine& m) {
       writeFile(m.drive('A') / "ABC.LES", NEW_LESSON);
       listLessonSources(m.machine().pc().dos, 'A', 'B');
       return std::string();
     }},
};

// The machine as a course has it: the old lesson on drive B, the new source beside the drives.
void makeMachine(PresenterMachine& m) {
  m.writeProgramFiles();
  m.writeLesson(OLD_LESSON);
  writeFile(m.drive('B').parent_path() / "new.lesson", NEW_LESSON);
}

TEST(KilledLessonReplacement, TheNextProgramToOpenTheLessonFindsTheOldPairOrTheNew) {
  const Pair oldPair = pairOf(OLD_LESSON);
  const Pair newPair = pairOf(NEW_LESSON);
  for (const Writer& writer : WRITERS) {
    // The writer's file operations, from a run to its end.
    std::vector<FileOperation> operations;
    {
      PresenterMachine m;
      makeMachine(m);
      const std::filesystem::path drive = std::filesystem::canonical(m.drive('B'));
      const ChildEnd end = runTraced(drive, [&](const QuietMark&) { writer.write(drive); }, {});
      ASSERT_EQ(end.status, 0) << writer.name;
      ASSERT_EQ(pairIn(drive), newPair) << writer.name;
      operations = end.operations;
    }
    int renames = 0;
    for (const FileOperation& operation : operations) renames += operation.call == "rename" ? 1 : 0;
    EXPECT_GE(renames, 2) << writer.name;

    int halfReplaced = 0;  // kills that left a lesson and an index of two different pairs
    for (std::size_t trial = 0; trial < operations.size() * OPENERS.size(); ++trial) {
      const std::size_t k = trial / OPENERS.size() + 1;
      const Opener& opener = OPENERS[trial % OPENERS.size()];
      PresenterMachine m;
      makeMachine(m);
      const std::filesystem::path drive = std::filesystem::canonical(m.drive('B'));
      const std::set<std::string> before = namesIn(drive);
      TraceWatch watch;
      watch.killBefore = [&](std::size_t n, const FileOperation&) { return n == k; };
      const ChildEnd end = runTraced(drive, [&](const QuietMark&) { writer.write(drive); }, watch);
      const std::string where = std::string(writer.name) + " killed before " + operations[k - 1].text() + " (" +
                                std::to_string(k) + " of " + std::to_string(operations.size()) + "), then " + opener.name;
      ASSERT_TRUE(end.killed) << where;
      const Pair left = pairIn(drive);
      if (left != oldPair && left != newPair) ++halfReplaced;

      const std::string shown = opener.open(m);
      const Pair found = pairIn(drive);
      EXPECT_TRUE(found == oldPair || found == newPair) << where;
      if (!shown.empty()) {
        EXPECT_EQ(shown, found == oldPair ? " The old lesson" : " A first frame") << where;
      }

      // What the kill left beside goes with the next replacement.
      writer.write(drive);
      EXPECT_EQ(pairIn(drive), newPair) << where;
      EXPECT_EQ(namesIn(drive), before) << where;
    }
    // The kills came between the renames, where the two files were apart.
    EXPECT_GE(halfReplaced, 1) << writer.name;
  }
}

}  // namespace
}  // namespace ks::test
