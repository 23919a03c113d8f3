// What the presenter's screens cost a true-colour terminal that erases in the background colour:
// the first screen of a lesson and each key typed into the answer field, as the terminal backend
// sends them, checked against a model of the terminal so that fewer bytes never show less.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/backends/terminal/picture_writer.h"
#include "platform/backends/terminal/screen_picture.h"
#include "tests/platform/support/terminal_model.h"
#include "tests/presenter/support/presenter_machine.h"

namespace ks::test {
namespace {

constexpr TerminalSize TERMINAL{80, 25};

// The terminal beside the headless console: every update sent, and what the terminal shows then.
struct TerminalBeside {
  explicit TerminalBeside(const Console& console) : console(console) {}

  std::size_t present() {
    const Picture picture = composeScreen(console, console.activeAdapter(), TERMINAL);
    const std::string bytes = writer.update(picture);
    model.apply(bytes);
    for (int row = 0; row < TERMINAL.rows; ++row)
      for (int column = 0; column < TERMINAL.columns; ++column)
        EXPECT_EQ(model.at(row, column), picture.at(row, column)) << "row " << row << " column " << column;
    EXPECT_EQ(model.cursorVisible, picture.cursor.visible);
    if (picture.cursor.visible) {
      EXPECT_EQ(model.cursorColumn(), picture.cursor.column);
    }
    return bytes.size();
  }

  const Console& console;
  PictureWriter writer{ColourDepth::TrueColour, CursorShapes::Decscusr, Erase::BackgroundColour};
  TerminalModel model{TERMINAL.columns, TERMINAL.rows};
};

TEST(TerminalBytes, AFirstScreenUnder400BytesAndEachTypedKeyUnder4) {
  PresenterMachine m;
  m.prepare(
      "frame question\n"
      "2|                         Stars and Their Names\n"
      "5| The brightest star of the night sky is in the constellation of the\n"
      "6| Great Dog. What is it called?\n"
      "9| Type your answer and press Enter.\n"
      "16|sirius\n"
      "gen\neof\n");
  TerminalBeside terminal(m.pc().console);
  std::vector<std::size_t> sent;
  // Each action runs as a key is taken, before the presenter sees it: it shows what the key
  // before it drew.
  for (int key = 1; key <= 6; ++key) m.onKey(key, [&] { sent.push_back(terminal.present()); });
  ASSERT_TRUE(m.run("sirx{Bksp}").waitingForKey);
  sent.push_back(terminal.present());  // the backspace
  ASSERT_EQ(m.from(5, 3), "The brightest star of the night sky is in the constellation of the");
  ASSERT_EQ(m.from(16, 2), "sir");
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_LE(sent[0], 400u) << "the first screen";
  for (std::size_t key = 1; key < sent.size(); ++key) EXPECT_LE(sent[key], 4u) << "key " << key;
}

TEST(TerminalBytes, TheSampleLessonsFirstScreenIsItsTextAndLittleMore) {
  std::ifstream file(std::string(KS_SOURCE_DIR) + "/courses/nightsky.lesson");
  std::stringstream source;
  source << file.rdbuf();
  PresenterMachine m;
  m.prepare(source.str());
  ASSERT_TRUE(m.run("").waitingForKey);
  ASSERT_EQ(m.from(2, 24), "Finding Your Way Among the Stars");
  TerminalBeside terminal(m.pc().console);
  EXPECT_LE(terminal.present(), textBytesOf(composeScreen(m.pc().console, m.pc().console.activeAdapter(), TERMINAL)) + 400);
}

}  // namespace
}  // namespace ks::test
