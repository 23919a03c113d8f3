#pragma once
// A frame as the presenter shows it, for a program that draws one the same way (the Author's
// frame editor and forms): the answer field line 111 describes and its colours, the highlight
// codes and lists, the matching prompt, what a feedback block's music and Advanced lines do,
// the form of branch targets, and the screen rows of answer frames
// (presenter/questions/question_lines.h).
#include <string>
#include <string_view>

#include "lesson/lesson_format.h"
#include "presenter/questions/highlight_list.h"
#include "presenter/questions/question_lines.h"

namespace ks {

struct AnswerField {
  int fieldRow = 16;
  int fieldCol = 1;       // counted from the text margin: screen column textMargin + fieldCol
  int fieldLen = 0;
  int fieldHlt = 5;
  int fieldMov = 1;
  int fieldForeground = 7;
  int fieldBackground = 0;
  int colMax = 0;         // W - 2, set when the index is read
  int lenMax = 0;
};

struct Colours {
  int foreground = 7;
  int background = 0;
  bool operator==(const Colours&) const = default;
};

// The text colours of a screen, from which the highlight codes are worked out.
struct TextColours {
  int foreground = 7;
  int background = 0;
  int brightForeground = 15;
};

// The answer field from a line 111 of a lesson W wide, for a field whose colMax and lenMax are
// set.
void readFieldAttributes(AnswerField& field, std::string_view line, int width, const TextColours& text);
// The colours of a highlight code character ("0" to "5"; a blank is "1"; anything else gives
// the text colours).
Colours highlightColours(const TextColours& text, char code);

// Matching frames: the prompt's text for the item numbered, from line 23 (set: the frame ranks
// its items).
std::string matchingPromptText(std::string_view rankingLine, int item);

// A feedback block's music line: a beep mark ("x", "X" or "-"), a tune (a character from "A" to
// "z" first), or nothing.
enum class MusicLineKind { Beep, Tune, Nothing };
MusicLineKind musicLineKind(std::string_view line);

// The file on the lesson drive that an Advanced line (as the frame holds it) names: NAME.KSG,
// NAME.KSV or the program NAME.EXE; empty for a line the presenter does not know.
std::string advancedLineFile(std::string_view line);

// A branch target or label in the one form they are compared in: every blank removed, A-Z
// folded to a-z, a leading "!" dropped.
std::string targetForm(std::string_view target);

}  // namespace ks
