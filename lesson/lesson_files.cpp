// Puts compiled lessons on disk: a lesson and its index under DOS names the chooser can list,
// replaced as a pair.
#include <algorithm>
#include <system_error>

#include "platform/ascii_case.h"
#include "platform/dos/dos.h"
#include "platform/dos/pair_replacement.h"
#include "lesson/lesson_compiler.h"
#include "lesson/source_text.h"

namespace ks::lesson {
namespace {

constexpr std::size_t NAME_LENGTH = 8;
constexpr std::size_t EXTENSION_LENGTH = 3;
constexpr std::string_view LESSON_EXTENSION = "CBT";

// The byte as a reader sees it in a message: printable, or \xHH.
std::string shown(char c) {
  auto code = static_cast<unsigned char>(c);
  if (code > 32 && code < 127) return std::string(1, c);
  if (c == ' ') return "a blank";
  constexpr std::string_view HEX = "0123456789ABCDEF";
  return std::string("\\x") + HEX[code >> 4] + HEX[code & 15];
}

[[noreturn]] void refuse(std::string_view whole, const std::string& why) {
  throw LessonNameError(quotedForMessage(whole) + " is not a DOS name: " + why);
}

void checkCharacters(std::string_view part, std::string_view whole) {
  auto bad = std::ranges::find_if_not(part, isDosNameCharacter);
  if (bad != part.end()) refuse(whole, "DOS refuses " + shown(*bad) + " in a name");
}

// A name DOS would cut: the chooser lists only names DOS could have written, so it would not
// show this one at all.
void checkLength(std::string_view part, std::size_t most, std::string_view what, std::string_view whole,
                 const std::string& cut) {
  if (part.size() <= most) return;
  refuse(whole, "the " + std::string(what) + " " + quotedForMessage(part) + " has " + std::to_string(part.size()) +
                    " characters, DOS takes " + std::to_string(most) +
                    ", so the lesson chooser would not list it (DOS would cut it to " + cut + ")");
}

// The other spellings of a name in the folder (DOS names are found whatever their case), which a
// file written under the upper-case name replaces.
void removeOtherSpellings(const std::filesystem::path& written) {
  const std::string name = written.filename().string();
  std::error_code error;
  std::vector<std::filesystem::path> others;
  for (const auto& entry : std::filesystem::directory_iterator(written.parent_path(), error)) {
    const std::string host = entry.path().filename().string();
    if (host != name && asciiUppered(host) == name) others.push_back(entry.path());
  }
  for (const auto& other : others) std::filesystem::remove(other, error);
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// The file of that name in the folder, found as DOS finds names (whatever its case); the name
// in upper case when there is none.
std::filesystem::path fileInFolder(const std::filesystem::path& folder, const std::string& name) {
  std::string wanted = asciiUppered(name);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
    if (asciiUppered(entry.path().filename().string()) == wanted) return folder / entry.path().filename();
  }
  return folder / wanted;
}

}  // namespace

LessonFileNames lessonFileNames(const std::filesystem::path& lessonPath) {
  const std::string whole = lessonPath.filename().string();
  const std::size_t dot = whole.find('.');
  const std::string_view name = std::string_view(whole).substr(0, dot);
  const std::string_view extension =
      dot == std::string::npos ? std::string_view{} : std::string_view(whole).substr(dot + 1);
  if (name.empty()) refuse(whole, "it has no name before the extension");
  if (extension.find('.') != std::string_view::npos) refuse(whole, "a name has one extension at most");
  checkCharacters(name, whole);
  checkCharacters(extension, whole);
  const std::string cut = asciiUppered(std::string(name.substr(0, NAME_LENGTH))) +
                          (extension.empty() ? "" : "." + asciiUppered(std::string(extension.substr(0, EXTENSION_LENGTH))));
  checkLength(name, NAME_LENGTH, "name", whole, cut);
  checkLength(extension, EXTENSION_LENGTH, "extension", whole, cut);

  LessonFileNames names;
  names.lesson = lessonPath.parent_path() / asciiUppered(whole);
  names.index = lessonPath.parent_path() / (asciiUppered(std::string(name)) + ".NDX");
  names.listed = asciiUppered(std::string(extension)) == LESSON_EXTENSION;
  return names;
}

std::filesystem::path indexPathFor(const std::filesystem::path& lessonPath) {
  return fileInFolder(lessonPath.parent_path(), lessonPath.stem().string() + ".NDX");
}

void checkLessonFolder(const std::filesystem::path& lessonPath) {
  const std::filesystem::path folder = folderOf(lessonPath);
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return;
  throw LessonFileError("no folder " + folder.string() + " for " + asciiUppered(lessonPath.filename().string()));
}

LessonFileNames writeLessonFiles(const CompiledLesson& compiled, const std::filesystem::path& lessonPath) {
  LessonFileNames names = lessonFileNames(lessonPath);
  checkLessonFolder(lessonPath);
  try {
    PairReplacement::replace(names.lesson, compiled.lesson, names.index, compiled.index);
  } catch (const SystemError& error) {
    throw LessonFileError("cannot write " + names.lesson.string() + " and " + names.index.filename().string() + ": " +
                          error.what());
  }
  removeOtherSpellings(names.lesson);
  removeOtherSpellings(names.index);
  return names;
}

CompiledLesson compileToDrive(std::string_view source, const std::filesystem::path& folder, std::string_view name) {
  if (name.empty() || name.size() > NAME_LENGTH || !std::ranges::all_of(name, isDosNameCharacter)) {
    throw LessonNameError(quotedForMessage(name) + " is not a DOS name of 1 to 8 characters");
  }
  CompiledLesson compiled = compile(source);
  writeLessonFiles(compiled, folder / (std::string(name) + ".CBT"));
  return compiled;
}

}  // namespace ks::lesson
