#pragma once
// The lesson compiler: a readable lesson source (docs/manual/lesson-source.md) turned into the lesson
// file and its index, and any lesson file and index turned back into source.
//
// In a test, a lesson on drive B of a headless PC takes a few lines:
//
//   ks::lesson::compileToDrive(R"(
//   frame text
//    1|Hello
//   eof
//   )", pc.drive('B'), "ABC");            // writes ABC.CBT and ABC.NDX into the drive folder
//
// Records meant to be broken are written with the same source (`raw`, out-of-range numbers,
// `label-count`, `index-patch` ...), so tests of the unusable-lesson stop build them alike.
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ks::lesson {

// A mistake in a lesson source, with the number of the source line (from 1) that holds it.
class SourceError : public std::runtime_error {
 public:
  SourceError(int line, const std::string& message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line), message_(message) {}
  int line() const noexcept { return line_; }
  const std::string& message() const noexcept { return message_; }

 private:
  int line_;
  std::string message_;
};

// A lesson file name the front end could not list (more than 8.3 characters, a character DOS
// refuses).
class LessonNameError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// A lesson or index that could not be written, with the reason.
class LessonFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CompiledLesson {
  std::vector<std::uint8_t> lesson;  // the .CBT file
  std::vector<std::uint8_t> index;   // the .ndx file
  // Things an author most likely did not mean (a lesson without "eof", a registration record
  // that is not record 1, a terminator the presenter would cut a line at); the lesson is
  // written all the same.
  std::vector<std::string> warnings;
  int frames = 0;  // frame headers written
  int labels = 0;  // label entries written
  // The name of the course's record file when record 1 is a registration record, as the
  // front end reads it (at most 12 characters).
  std::string recordFileName;
};

// Where a lesson goes: its name and its index's, both upper case as DOS writes them.
struct LessonFileNames {
  std::filesystem::path lesson;  // the folder as given, NAME.EXT
  std::filesystem::path index;   // the folder as given, NAME.NDX
  bool listed = false;           // the extension is .CBT, the only one the lesson chooser lists
};

// The names for a lesson path. Raises LessonNameError for a name part over 8 characters, an
// extension over 3, or a character DOS refuses.
LessonFileNames lessonFileNames(const std::filesystem::path& lessonPath);

// Raises LessonFileError when the folder the lesson is to be written in does not exist.
void checkLessonFolder(const std::filesystem::path& lessonPath);

// Compiles source text (UTF-8; characters of code page 437 become its bytes). Raises SourceError.
CompiledLesson compile(std::string_view source);

// Every mistake of a source, in line order: empty when the source compiles. A line that is not
// source is passed over and the rest read on, so one run finds them all.
std::vector<SourceError> sourceMistakes(std::string_view source);

// Source that compiles back to exactly these two files, whatever they hold.
std::string dump(std::span<const std::uint8_t> lesson, std::span<const std::uint8_t> index);

// Compiles the source and writes NAME.CBT and NAME.NDX into the folder (a drive folder of a
// machine). NAME is a DOS name part of 1 to 8 characters; it is written in upper case.
// Raises SourceError for the source, LessonNameError for a name DOS would refuse and
// LessonFileError when the files cannot be written. Returns the compilation.
CompiledLesson compileToDrive(std::string_view source, const std::filesystem::path& folder,
                              std::string_view name);

// Writes the two files of a compiled lesson under the names of lessonFileNames: the lesson
// and the index beside it, both in upper case; another spelling of either name in the folder
// is replaced by it. The two are replaced as a pair (PairReplacement): whoever opens the lesson
// next finds the old pair or the new one, wherever the writer stopped. Raises LessonNameError and
// LessonFileError (a missing folder, a file that cannot be written).
LessonFileNames writeLessonFiles(const CompiledLesson& compiled, const std::filesystem::path& lessonPath);

// The index that belongs to a lesson file: the file in the same folder with the lesson's base
// name and the extension .ndx, found as DOS finds names (case-insensitive); the .NDX name when
// there is none yet.
std::filesystem::path indexPathFor(const std::filesystem::path& lessonPath);

}  // namespace ks::lesson
