// The answer field: what each key does to the field and the cursor, the refusals with their
// tone or message, and the answer Enter hands on.
#include <gtest/gtest.h>

#include "presenter/core/answer_editor.h"
#include "tests/presenter/support/shown_frame.h"

namespace ks::test {
namespace {

// A question frame with a five-character field on row 16 (screen columns 2 to 6).
constexpr std::string_view FIVE_CHARACTER_FIELD = R"(frame question
1|Type something.
111|len=5
eof
)";

// The cursor's screen column is this plus the characters before it: after "abc" it stands in
// column 5.
constexpr int FIELD_COLUMN = 2;

// Counts only the 400 Hz tone, so the beep that comes with a refusal message is not mistaken for a
// plain refusal.
int refusalTones(PresenterMachine& m) {
  int count = 0;
  for (const PlayedTone& played : m.machine().tones())
    if (played.tone.frequency == 400) ++count;
  return count;
}

// The field is compared at its full five columns, so a shorter text is padded with blanks, which
// also shows that deleted characters were wiped from the screen.
struct KeyCase {
  const char* keys;
  const char* field;    // row 16, columns 2 to 6
  int cursor;           // characters before the cursor
  const char* message;  // on row 25 from column 2, "" for none
  int tones;            // 400 Hz refusals
};

// Insert mode pushes text right and drops what passes the end: x and y before "abcd" give "xyabc".
// A second Ins, Left or Bksp ends it, and typing overwrites again. In
// "abcd{Left}{Left}{Ins}{Bksp}x", Bksp removes b to leave "acd", then x replaces c, giving "axd".
TEST(EditorKeys, EachKeyChangesTheFieldAsTheStudentExpects) {
  const KeyCase cases[] = {
      {"abc", "abc  ", 3, "", 0},
      {"abcde{Left}{Left}{Bksp}", "abde ", 2, "", 0},
      {"abc{Left}{Left}{Left}{Bksp}", "bc   ", 0, "", 0},
      {"abc{Left}{Left}{Del}", "ac   ", 1, "", 0},
      {"abc{Esc}d", "d    ", 1, "", 0},
      {"{Bksp}", "     ", 0, "", 1},
      {"{Left}", "     ", 0, "", 1},
      {"abcd{Right}", "abcd ", 4, "", 1},
      {"abcd{Left}{Left}{Left}{Left}{Ins}x", "xabcd", 1, "", 0},
      {"abcd{Left}{Left}{Left}{Left}{Ins}xy", "xyabc", 2, "", 0},
      {"abcd{Left}{Left}{Ins}{Ins}x", "abxd ", 3, "", 0},
      {"abcd{Left}{Left}{Ins}x{Left}y", "abycd", 3, "", 0},
      {"abcd{Left}{Left}{Ins}{Bksp}x", "axd  ", 2, "", 0},
      {"abcde", "abcde", 5, "", 0},
      {"abcdef", "abcde", 5, " I'M ALL FILLED UP! ", 0},
      {"{PgUp}", "     ", 0, " YOU'RE AT THE FIRST PAGE ", 0},
      {"{End}", "     ", 0, " YOU'RE AT THE LAST PAGE ", 0},
      {"{PgDn}", "     ", 0, " YOU'RE AT THE LAST PAGE ", 0},
      {"ab{F1}c", "abc  ", 3, "", 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.keys);
    PresenterMachine m;
    m.prepare(FIVE_CHARACTER_FIELD);
    Presenter& p = showFirstFrame(m);
    ASSERT_TRUE(m.call(c.keys, [&] { editAnswer(p); }).waitingForKey);
    EXPECT_EQ(m.machine().text(16, FIELD_COLUMN, 5), c.field);
    EXPECT_EQ(m.screen().cursorRow, 16);
    EXPECT_EQ(m.screen().cursorColumn, FIELD_COLUMN + c.cursor);
    EXPECT_TRUE(m.screen().cursorVisible);
    const std::string_view message = c.message;
    // One column more than the message is read, and it must be blank. For an empty message this
    // checks that column 2 holds nothing.
    EXPECT_EQ(m.machine().text(25, 2, static_cast<int>(message.size()) + 1), std::string(message) + " ");
    if (!message.empty()) {
      // The last character of the message: its 20 characters from column 2 would end at column 21.
      EXPECT_EQ(m.attribute(25, 1 + static_cast<int>(message.size())), REVERSE);
    }
    EXPECT_EQ(refusalTones(m), c.tones);
  }
}

// Only trailing blanks go; leading and inner ones belong to the answer. An empty or all-blank
// field hands on a single space, never an empty string.
TEST(EditorKeys, EnterHandsOnTheFieldWithoutItsTrailingBlanks) {
  const std::pair<const char*, const char*> cases[] = {
      {"yes{Enter}", "yes"},
      {"  yes{Enter}", "  yes"},
      {"a b{Enter}", "a b"},
      {"{Enter}", " "},
      {"   {Enter}", " "},
      {"abcde{Enter}", "abcde"},
      {"abcd{Left}{Left}{Left}{Left}{Ins}x{Enter}", "xabcd"},
  };
  for (const auto& [keys, entry] : cases) {
    SCOPED_TRACE(keys);
    PresenterMachine m;
    m.prepare(FIVE_CHARACTER_FIELD);
    Presenter& p = showFirstFrame(m);
    m.call(keys, [&] { editAnswer(p); });
    EXPECT_EQ(p.entry.entryText, entry);
    // The edit buffer is trimmed as well, so both copies of the answer agree.
    EXPECT_EQ(p.editor.editBuffer, entry);
    EXPECT_FALSE(m.screen().cursorVisible);
  }
}

TEST(EditorKeys, InsertModeShowsATallCursorOnBothDisplays) {
  struct ShapeCase {
    HandoverRecord handover;
    int normalStart, stop;
  };
  // Insert mode raises only the cursor's first scan line, to 2. The last line stays that of the
  // display, 12 on monochrome and 7 on colour.
  for (const ShapeCase& c : {ShapeCase{monoHandover(), 11, 12}, ShapeCase{colourHandover(), 6, 7}}) {
    PresenterMachine m("", c.handover);
    m.prepare(FIVE_CHARACTER_FIELD);
    Presenter& p = showFirstFrame(m);
    m.call("a", [&] { editAnswer(p); });
    EXPECT_EQ(m.screen().cursorStart, c.normalStart);
    EXPECT_EQ(m.screen().cursorStop, c.stop);
    m.call("{Ins}", [&] { editAnswer(p); });
    EXPECT_EQ(m.screen().cursorStart, 2);
    EXPECT_EQ(m.screen().cursorStop, c.stop);
  }
}

TEST(EditorKeys, TheFieldIsShownInItsHighlightColours) {
  PresenterMachine m;
  m.prepare(R"(frame question
1|Type something.
111|row=12 len=3 hlt=2
eof
)");
  Presenter& p = showFirstFrame(m);
  m.call("ab", [&] { editAnswer(p); });
  EXPECT_EQ(m.machine().text(12, 2, 3), "ab ");
  // The highlight covers the whole field of three columns, including the one not typed in, and
  // stops before column 5.
  for (int column = 2; column <= 4; ++column) EXPECT_EQ(m.attribute(12, column), REVERSE);
  EXPECT_EQ(m.attribute(12, 5), NORMAL);
  EXPECT_EQ(m.screen().cursorRow, 12);
}

TEST(EditorKeys, AFullFieldAtTheLastColumnKeepsTheCursorOnTheScreen) {
  PresenterMachine m("", colourHandover());
  m.prepare("width 41\nframe question\n1|Type something.\neof\n");
  Presenter& p = showFirstFrame(m);
  // From column 2, 39 characters fill the field up to column 40. A cursor placed after the last
  // one would be in column 41, so it stays on 40.
  const std::string full(39, 'x');
  ASSERT_TRUE(m.call(full, [&] { editAnswer(p); }).waitingForKey);
  EXPECT_EQ(m.machine().text(16, 2, 39), full);
  EXPECT_EQ(m.screen().cursorColumn, 40);
}

TEST(EditorKeys, ARefusalMessageWaitsThreeSecondsAndDropsKeysTypedMeanwhile) {
  PresenterMachine m;
  m.prepare(FIVE_CHARACTER_FIELD);
  Presenter& p = showFirstFrame(m);
  // Starting at 58.5 seconds makes the wait cross a minute: three seconds later the clock reads
  // 12:01:01.
  m.machine().clock().setTime(12, 0, 58, 500);
  const auto before = m.machine().clock().steady();
  m.machine().keys("abcdef");
  // If this key were kept, it would shorten "abcde" to "abcd" once the message is gone.
  m.machine().keyAt(before, "{Bksp}");  // typed ahead while the message comes up
  m.call("", [&] { editAnswer(p); });
  EXPECT_EQ(m.machine().text(25, 2, 20), " I'M ALL FILLED UP! ");
  EXPECT_EQ(m.machine().text(16, FIELD_COLUMN, 5), "abcde");
  EXPECT_EQ(m.machine().clock().timeText(), "12:01:01");
  EXPECT_EQ(m.beeps(), 1);
  for (int column = 2; column <= 21; ++column) EXPECT_EQ(m.attribute(25, column), REVERSE);
}

}  // namespace
}  // namespace ks::test
