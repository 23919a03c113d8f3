#pragma once
// The lesson's index (NAME.ndx): the lesson's record length, the character that ends texts in
// records, and the labels that branches jump to. Read once at start-up.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/lesson_format.h"

namespace ks {

struct LabelEntry {
  std::string label;      // normalised as normaliseTarget gives it
  long recordNumber = 0;  // the lesson record at which the label's frame begins
};

struct LessonIndex {
  int labelCount = 0;                // as the header gives it
  int labelFieldLength = 0;
  char terminatorChar = 0;
  int lessonRecordLength = 0;        // W
  std::vector<LabelEntry> labelTable;  // the entries read: at most MAX_LABELS, up to "end"
  bool haveLabels = false;
};

struct Presenter;

// Opens lessonDrive + indexFileName, reads the header and the label entries, closes it. Sets the
// answer field's col and len maxima from W. Entries per record outside 1..42 stop the program
// with the unusable-lesson stop. An index with more than MAX_LABELS entries keeps the first ones.
void readIndex(Presenter& p);

// The record number of the label equal to targetLabel (already normalised), first one first.
std::optional<long> findLabel(const Presenter& p, std::string_view targetLabel);

// The lesson files contradict their format: tells the student to see the instructor, waits for
// Enter, clears the run state and ends the program (the front end is not started).
[[noreturn]] void unusableLessonStop(Presenter& p);

}  // namespace ks
