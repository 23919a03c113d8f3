// How long the judging of one entry takes: one alternative at a time, and an entry held
// against every answer line of a question frame whose lines are full of patterns.
#include "presenter/questions/answer_line_match.h"
#include "presenter/questions/answer_normaliser.h"
#include "presenter/questions/answer_pattern.h"

#include <benchmark/benchmark.h>

#include "bench/presenter_bench_lesson.h"
#include "presenter/core/fold_case.h"
#include "presenter/core/presenter.h"
#include "presenter/core/start_up.h"
#include "presenter/questions/judges.h"
#include "presenter/questions/question_lines.h"

#include <array>
#include <string>
#include <string_view>

namespace {

struct PatternSample {
  const char* kind;
  std::string_view pattern;
  std::string_view answer;
};

constexpr std::array<PatternSample, 5> PATTERN_SAMPLES{{
    {"plain", "photosynthesis", "photosynthesys"},
    {"stars", "ph*t*s*nth*s*s", "photosynthesis"},
    {"runs", "&syn&the&sis", "photosynthesis of green plants and sisal"},
    {"runs and stars", "&s*n&th*&s*s", "photosynthesis of green plants and sisal"},
    {"runs long answer", "a&b&c&d&e&f",
     "a quick brown fox jumps over the lazy dog and carries on until the field ends f"},
}};

void matchOnePattern(benchmark::State& state) {
  const PatternSample& sample = PATTERN_SAMPLES[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(sample.kind);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ks::matchesPattern(sample.answer, sample.pattern));
  }
}
BENCHMARK(matchOnePattern)->DenseRange(0, PATTERN_SAMPLES.size() - 1);

// Every answer line is 78 characters of patterns, as wide as a lesson line gets.
std::array<std::string, 151> fullQuestionFrame() {
  std::array<std::string, 151> lines{};
  const std::array<std::string_view, 8> patterns{
      "&ing *at sun& a&b c*t&s &a&b&c& r*d&ish &tion& lo*k&ed &e&e&e &ph*t*& zz& quit",
      "&ology b**k*e*er &man& w*&w*q *&*&*q &un*er& ma&ma&ma th*&gh &&xq pre& &post y",
      "*ve&ing &i*q& ch&ch& 1*0&0 &.5 x&y&z ab*d& &wa*er& &land mo*n&lig*t &ar&ar& q*",
      "gr**&& &rr&& &ment al*&*um &ble& hy*ro&en ox*g*n &ide& ni*r&gen c*rb*n& &ite n",
      "&ous& &ful *&less re&ing dis&ed un&able &ness& mis&ly over&ed in&ive s&&s e*&*",
      "&ship *ea&*ing &ward& &ly& &er&er &ism& &ist& &ize& &ise& &dom& &hood& &ee& &z",
      "t*o th**e f**r f*ve s*x se*en e*ght n*ne t*n &teen& &tq& hun*red& thou*and& ab",
      "alpha& &beta ga&ma de*ta& eps&lon z*ta& &eta th&ta io*a& ka*pa& &lam&da& mu nu",
  };
  // Lines 16-19 right answers, 41, 54, 67, 80 anticipated wrong answers.
  const std::array<int, 8> answerLines{41, 54, 67, 80, 16, 17, 18, 19};
  for (std::size_t i = 0; i < answerLines.size(); ++i) lines[answerLines[i]] = patterns[i];
  return lines;
}

// The judge's order: the anticipated-wrong lines first, then the right-answer lines.
bool anyAnswerLineMatches(const std::array<std::string, 151>& lines, std::string_view answer) {
  for (int line : {41, 54, 67, 80, 16, 17, 18, 19}) {
    if (lines[line].empty()) continue;
    if (ks::answerLineMatches(answer, lines[line], false)) return true;
  }
  return false;
}

// An entry that matches nothing tries every alternative of the frame: the slowest judgement.
void judgeUnanticipatedEntry(benchmark::State& state) {
  const auto lines = fullQuestionFrame();
  const std::string entry = state.range(0) == 0
                                ? std::string("Nothing Like Any Of Them")
                                : std::string(
                                      "A Long Answer That Fills The Whole Field Of Sixty Odd "
                                      "Characters And Still Goes On");
  std::string lower = entry;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const ks::NormalisationRules rules{.deleteList = lines[93], .keepBlanks = lines[94],
                                     .keepCase = lines[103], .caseFolding = true};
  state.SetLabel(state.range(0) == 0 ? "short entry" : "long entry");
  if (anyAnswerLineMatches(lines, ks::normaliseAnswer(entry, lower, rules))) {
    state.SkipWithError("the entry matches an alternative, so not every one is tried");
    return;
  }
  for (auto _ : state) {
    const std::string answer = ks::normaliseAnswer(entry, lower, rules);
    benchmark::DoNotOptimize(anyAnswerLineMatches(lines, answer));
  }
}
BENCHMARK(judgeUnanticipatedEntry)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same frame as a lesson, judged by the question judge on the presenter's screen: every
// alternative tried, the question given up and its final block written, as a student sees it.
void judgeFullFrameOnTheScreen(benchmark::State& state) {
  const auto lines = fullQuestionFrame();
  std::string source = "frame question\n1|Which word is it?\n37|None of them: it was a trick question.\n";
  for (int line : {41, 54, 67, 80, 16, 17, 18, 19}) source += std::to_string(line) + "|" + lines[line] + "\n";
  source += "eof\n";
  ks::bench::PresenterBenchLesson lesson(source, "JUDGE");
  ks::Presenter p(lesson.machine.pc());
  ks::startUp(p);
  p.loader.loadSlot = 1;
  ks::loadFrame(p);
  p.loader.showSlot = 1;
  ks::showFrame(p);
  ks::readFieldAttributes(p);
  p.entry.entryText = "A Long Answer That Fills The Whole Field Of Sixty Odd Characters";
  p.entry.lowerEntry = ks::foldCase(p.entry.entryText);
  const ks::FrameSlot& frame = p.shownSlot();
  const ks::NormalisationRules rules{frame.line(ks::DELETE_LIST_LINE), frame.line(ks::KEEP_BLANKS_LINE),
                                     frame.line(ks::KEEP_CASE_LINE), p.loader.caseFolding};
  for (auto _ : state) {
    ks::clearQuestionState(p);
    ks::countHints(p);
    p.flow = ks::FlowState{};
    ks::clearFeedbackArea(p);
    p.question.answerText = ks::normaliseAnswer(p.entry.entryText, p.entry.lowerEntry, rules);
    ks::judgeQuestion(p);
  }
  if (lesson.machine.rowTrimmed(17).find("trick question") == std::string::npos)
    state.SkipWithError("the entry was not given up with the final block");
  state.SetLabel("8 answer lines of patterns, given up");
}
BENCHMARK(judgeFullFrameOnTheScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
