// Puts compiled lessons on disk: a lesson and its index, each replaced whole or not at all.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "tools/lesson/lesson_compiler.h"

namespace ks::lesson {
namespace {

// Characters DOS accepts in a name part besides letters and digits.
constexpr std::string_view DOS_NAME_SIGNS = "!#$%&'()-@^_`{}~";

std::string upperCase(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string dosNamePart(std::string_view name) {
  bool valid = !name.empty() && name.size() <= 8 && std::ranges::all_of(name, [](unsigned char c) {
    return std::isalnum(c) || DOS_NAME_SIGNS.find(static_cast<char>(c)) != std::string_view::npos;
  });
  if (!valid) throw std::invalid_argument("\"" + std::string(name) + "\" is not a DOS name of 1 to 8 characters");
  return upperCase(std::string(name));
}

// A temporary file beside the target, renamed over it once it is complete.
void replaceFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path temporary = path;
  temporary += ".part";
  std::error_code error;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) error = std::make_error_code(std::errc::io_error);
  }
  if (!error) std::filesystem::rename(temporary, path, error);
  if (!error) return;
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  throw std::filesystem::filesystem_error("cannot write", path, error);
}

// The file of that name in the folder, found as DOS finds names (whatever its case); the name
// in upper case when there is none.
std::filesystem::path fileInFolder(const std::filesystem::path& folder, const std::string& name) {
  std::string wanted = upperCase(name);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
    if (upperCase(entry.path().filename().string()) == wanted) return folder / entry.path().filename();
  }
  return folder / wanted;
}

}  // namespace

std::filesystem::path indexPathFor(const std::filesystem::path& lessonPath) {
  return fileInFolder(lessonPath.parent_path(), lessonPath.stem().string() + ".NDX");
}

void writeLessonFiles(const CompiledLesson& compiled, const std::filesystem::path& lessonPath) {
  replaceFile(lessonPath, compiled.lesson);
  replaceFile(indexPathFor(lessonPath), compiled.index);
}

CompiledLesson compileToDrive(std::string_view source, const std::filesystem::path& folder, std::string_view name) {
  std::string part = dosNamePart(name);
  CompiledLesson compiled = compile(source);
  writeLessonFiles(compiled, fileInFolder(folder, part + ".CBT"));
  return compiled;
}

}  // namespace ks::lesson
