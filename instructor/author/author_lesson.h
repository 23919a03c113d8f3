#pragma once
// The lesson as the Author holds it while the instructor writes it: the settings of its index,
// the course's record file, the option block, and the frames in order, each with its label, its
// kind and its lines by number. It is read from a lesson source (the text form of
// docs/lesson-source.md, or a lesson turned back into source by the dumper) and written back as
// source; the Preparer's library makes the lesson of it.
//
//   AuthorLesson lesson = lessonFromSource(text);  // lesson.notes: what could not be kept
//   lesson.frames[0].setLine(1, "Welcome");
//   std::string source = sourceOf(lesson);
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/lesson_plan.h"

namespace ks {

struct AuthorFrame {
  std::string label;                 // the label the index gives the frame; empty for none
  int type = lesson::TEXT_FRAME;
  std::map<int, std::string> lines;  // line number (1-150) to its text; a line not set is absent

  // How the frame stood in the source it was read from, so that a save keeps the comments and
  // the layout of what did not change: the statements as they were read (a frame made in the
  // Author has none). A frame of another writer may carry a line in its header and end at the
  // next header instead of at "gen", and give its lines in any order (kept in `lineOrder`, the
  // line records as the source gave them; a line new since goes among them by its number).
  // A line given twice is shown as the presenter shows it, with the later text; the earlier
  // record (`hidden`) stays where it stood as long as the later one is written after it, so
  // that the source keeps it and the lesson made of it is the same.
  struct LineSlot {
    int number = 0;
    std::optional<lesson::RecordStatement> hidden;  // set: an earlier record the next one hides
  };
  std::optional<lesson::LabelStatement> labelRead;
  std::optional<lesson::RecordStatement> headerRead;
  bool headerHidden = false;  // the line the header carries is given again after it
  std::map<int, lesson::RecordStatement> linesRead;  // the record that gives each line its text
  std::vector<LineSlot> lineOrder;
  lesson::SourceLayout endLayout;
  bool endsAtGen = true;

  const std::string& line(int n) const;
  // An empty text takes the line away.
  void setLine(int n, std::string text);
  // A copy is a new frame: it does not stand where the source had the original.
  void forgetSource();
};

struct AuthorLesson {
  lesson::LessonSettings settings;   // width, terminator, label field, padding
  std::string recordFile;            // the course's student record file; empty: no registration
  std::vector<lesson::RecordStatement> options;  // the option block's records, without its "gen"
  std::vector<AuthorFrame> frames;
  // What the source held that the Author does not keep (it is left out when the lesson is saved).
  std::vector<std::string> notes;
  // The source's own layout (see AuthorFrame): its settings, the registration record, the option
  // block's header and end, the end of the lesson and what follows it. An option block whose
  // header carried its first option (the number form) is written so again while that option
  // is the same; one ended by the next header instead of "gen" is ended so again.
  lesson::LessonPlan layout;
  lesson::SourceLayout registrationLayout, optionsLayout, optionsEndLayout, endLayout;
  std::optional<lesson::RecordStatement> optionsHeaderRead;
  bool optionsEndAtGen = true;

  int width() const { return lesson::effectiveWidth(settings.width); }
  int lineLength() const { return width() - 2; }  // the longest line a record holds
};

// Screen rows a frame of a kind shows: 24 for text, 15 for questions and true/false, 12 for
// matching.
int displayRows(int frameType);
// "text", "question", "truefalse", "matching".
std::string_view frameKindName(int frameType);

// A frame line longer than the lesson's lines hold (after a change of width, or in another
// writer's source). It is kept whole, never cut; the lesson cannot be prepared with it.
struct LongLine {
  std::size_t frame = 0;  // from 0
  int line = 0;
  std::size_t length = 0;
};
std::vector<LongLine> longLines(const AuthorLesson& lesson);
bool hasLongLine(const AuthorLesson& lesson, const AuthorFrame& frame);
// "frame 3, line 5: 85 characters, 7 more than a line of this lesson holds"
std::string longLineText(const AuthorLesson& lesson, const LongLine& line);

// A new lesson: one empty text frame.
AuthorLesson newLesson(int width, std::string_view recordFile);
// Any bytes: what is not lesson source is named in the notes, line by line.
AuthorLesson lessonFromSource(std::string_view source);
std::string sourceOf(const AuthorLesson& lesson);
// The lesson record of a frame's header (from 1) in the lesson sourceOf makes.
long frameRecord(const AuthorLesson& lesson, std::size_t frame);

}  // namespace ks
