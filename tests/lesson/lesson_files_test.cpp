// The lesson files on disk: what compileToDrive leaves in a drive's folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "lesson/lesson_compiler.h"
#include "tests/support/temp_folder.h"

namespace ks::lesson {
namespace {

using test::namesIn;
using test::readFile;
using test::TempFolder;
using test::writeFile;

// Compiles a small lesson into a temporary folder and looks at the names and bytes found there
// afterwards. The refusal tests look at the folder as well, since a rejected name or source must
// leave it empty.
constexpr const char* SMALL_LESSON = "width 40\nlabel start\nframe text\n1|Hello\neof\n";

std::string bytesOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(CompileToDrive, WritesTheLessonAndItsIndexUnderTheUpperCaseName) {
  TempFolder drive;
  CompiledLesson compiled = compileToDrive(SMALL_LESSON, drive.path(), "abc");
  EXPECT_EQ(namesIn(drive.path()), (std::vector<std::string>{"ABC.CBT", "ABC.NDX"}));
  EXPECT_EQ(readFile(drive.path() / "ABC.CBT"), bytesOf(compiled.lesson));
  EXPECT_EQ(readFile(drive.path() / "ABC.NDX"), bytesOf(compiled.index));
}

TEST(CompileToDrive, ReplacesTheLessonWhateverTheCaseOfItsNameAndWritesBothInUpperCase) {
  TempFolder drive;
  writeFile(drive.path() / "abc.cbt", "old");
  writeFile(drive.path() / "Abc.Ndx", "old");
  // This name merely begins like the lesson's, so it has to survive the replacement.
  writeFile(drive.path() / "abcd.cbt", "other");
  compileToDrive(SMALL_LESSON, drive.path(), "ABC");
  EXPECT_EQ(namesIn(drive.path()), (std::vector<std::string>{"ABC.CBT", "ABC.NDX", "abcd.cbt"}));
  EXPECT_EQ(readFile(drive.path() / "ABC.CBT").size(), 3 * 40u);
}

TEST(CompileToDrive, RefusesNamesThatAreNotDosNameParts) {
  TempFolder drive;
  // A name needs one to eight characters, without separators, dots, blanks or colons; "NINECHARS"
  // has nine.
  for (const char* name : {"", "NINECHARS", "../ABC", "A/B", "A.B", "A B", "C:ABC"}) {
    EXPECT_THROW(compileToDrive(SMALL_LESSON, drive.path(), name), std::invalid_argument) << name;
  }
  EXPECT_TRUE(namesIn(drive.path()).empty());
  EXPECT_NO_THROW(compileToDrive(SMALL_LESSON, drive.path(), "A$B-1_~"));
}

TEST(CompileToDrive, BadSourceWritesNothing) {
  TempFolder drive;
  // The unknown frame kind stops the compiler before either file is created.
  EXPECT_THROW(compileToDrive("frame essay\n", drive.path(), "ABC"), SourceError);
  EXPECT_TRUE(namesIn(drive.path()).empty());
}

}  // namespace
}  // namespace ks::lesson
