#pragma once
// The question forms: what the lines of an answer frame mean, by name, so that the instructor
// fills in "Right answer 1" or "Hint 2, line 1" instead of line 16 or line 100; and the answer
// tester, which judges a typed answer as the presenter would.
#include <string>
#include <string_view>
#include <vector>

#include "instructor/author/author_lesson.h"

namespace ks {

struct FormField {
  std::string name;
  int line = 0;
};

// The fields of a frame kind's form, in the order the form shows them; none for a text frame.
std::vector<FormField> formFields(int frameType);

// How the presenter would take an answer typed to a question frame.
enum class AnswerVerdict { Right, AnticipatedWrong, Unanticipated };
struct AnswerJudgement {
  AnswerVerdict verdict = AnswerVerdict::Unanticipated;
  int line = 0;  // the answer line that matched
};
AnswerJudgement judgeTypedAnswer(const AuthorLesson& lesson, const AuthorFrame& frame, std::string_view answer);
// One sentence for the instructor: "Taken as right (line 16)." ...
std::string judgementText(const AnswerJudgement& judgement);

struct Author;
// The form of the frame, until the instructor leaves it.
void editForm(Author& author, AuthorFrame& frame);

}  // namespace ks
