#pragma once
// A question whose right answer shows pictures: the Advanced line of its feedback block names a
// control file on the lesson drive, which the test writes with the picture files it shows.
#include <chrono>
#include <string>
#include <string_view>

#include "shared/picture_file.h"
#include "tests/presenter/support/question_lesson.h"
#include "tests/support/temp_folder.h"

namespace ks::test {

inline std::string pictureQuestion(std::string_view advancedLine) {
  return frameThenText("question", "1|Where is the Plough?\n16|north\n26|" + std::string(advancedLine) + "\n29|Right.\n");
}

class PictureLesson {
 public:
  explicit PictureLesson(std::string_view advancedLine = "G:SCENE", HandoverRecord record = colourHandover())
      : lesson(pictureQuestion(advancedLine), std::move(record)) {}

  // The control file's lines, joined with CR LF.
  void controlFile(std::string_view name, std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) text += std::string(line) + "\r\n";
    writeFile(lesson.m.drive('B') / name, text);
  }
  void picture(std::string_view name, std::span<const std::uint8_t> data) {
    const std::vector<std::uint8_t> bytes = pictureFileBytes(data);
    writeFile(lesson.m.drive('B') / name, std::string(bytes.begin(), bytes.end()));
  }
  // Answers the question, then the keys, then the timed keys, each when the clock reaches its
  // time.
  Ending answer(std::string_view keys = "") {
    lesson.m.machine().keys("north{Enter}" + std::string(keys));
    for (auto& [when, key] : timed_) lesson.m.machine().keyAt(when, key);
    timed_.clear();
    return lesson.run("");
  }
  void keyAt(std::chrono::milliseconds when, std::string key) { timed_.emplace_back(when, std::move(key)); }

  const ColourGraphics& graphics() { return lesson.m.machine().pc().console.graphics(); }
  Console& console() { return lesson.m.machine().pc().console; }
  std::string row(int r) const { return lesson.m.row(r); }
  std::string from(int r, int column) const { return lesson.m.from(r, column); }
  std::chrono::milliseconds now() { return lesson.m.machine().clock().steady(); }

  QuestionLesson lesson;

 private:
  std::vector<std::pair<std::chrono::milliseconds, std::string>> timed_;
};

}  // namespace ks::test
