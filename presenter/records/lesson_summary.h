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

}  // namespace ks
