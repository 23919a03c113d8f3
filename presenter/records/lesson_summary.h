#pragma once
// The summary at the end of a lesson: questions, right answers and the score of the run.
namespace ks {

struct LessonSummary {
  int exitColumn = 0;  // 27 on an 80-column screen, 7 on a 40-column one
  int summaryCorrect = 0;
  int summaryQuestions = 0;
  int summaryScore = 0;  // per cent, rounded half up
};

struct Presenter;

// Writes the summary on the screen from row 9 at exitColumn.
void showSummary(Presenter& p);
// False when the lesson's option 10 begins with a lower-case x: the lesson ends without one.
bool lessonHasSummary(const Presenter& p);
// After a prompt at the lesson's end has had the screen (the record file asked for, the record
// write refused): a clear screen with the summary again, the one the lesson has, so that the
// student sees it under the continue prompt that follows.
void redrawSummary(Presenter& p);

}  // namespace ks
