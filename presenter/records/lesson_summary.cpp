/*
 * Turns the run's counters into a score and writes it on the leaving screen. exitColumn must be
 * set before the first call, since the summary's rows are placed by it.
 */
#include "presenter/records/lesson_summary.h"

#include <cmath>

#include "platform/dos/number_format.h"
#include "presenter/core/presenter.h"

namespace ks {

bool lessonHasSummary(const Presenter& p) { return !p.loader.option(NO_SUMMARY_OPTION).starts_with('x'); }

void redrawSummary(Presenter& p) {
  // Clears even when the lesson has no summary, so the earlier prompt goes either way.
  p.pc.console.clearScreen();
  if (lessonHasSummary(p)) showSummary(p);
}

void showSummary(Presenter& p) {
  LessonSummary& s = p.summary;
  const LessonCounters& counters = p.stats.counters;
  const int column = s.exitColumn;
  writeAt(p, 9, column, "Summary of The Lesson  ");
  s.summaryCorrect = counters[MATCHING_RIGHT] + counters[QUESTION_RIGHT] + counters[TRUE_FALSE_RIGHT];
  s.summaryQuestions = counters[SHOWN_TRUE_FALSE] + counters[SHOWN_QUESTION] + counters[SHOWN_MATCHING];
  s.summaryScore = 0;
  // With no questions the score stays 0 and the division is skipped; 5 right of 8 gives 62.5, plus
  // 0.5 floored to 63.
  if (s.summaryQuestions > 0)
    s.summaryScore = static_cast<int>(std::floor(100.0 * s.summaryCorrect / s.summaryQuestions + 0.5));
  Console& console = p.pc.console;
  writeAt(p, 12, column, "Number Correct  =  " + printNumber(s.summaryCorrect));
  console.print("");
  writeAt(p, 14, column, "Number Questions = " + printNumber(s.summaryQuestions));
  console.print("");
  writeAt(p, 16, column, "         Score = " + printNumber(s.summaryScore) + " %", LineEnd::Stay);
}

}  // namespace ks
