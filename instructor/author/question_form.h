#pragma once
// The question forms: what the lines of an answer frame mean, by name, so that the instructor
// fills in "Right answer 1" or "Hint 2, line 1" instead of line 16 or line 100; and the answer
// tester, which judges a typed answer as the presenter would.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "instructor/author/author_lesson.h"
#include "presenter/judge.h"

namespace ks {

// What a field holds beyond its text: a tune (F3 plays it), an Advanced line (F4 chooses a
// picture, video or course program file of the course drive), a branch target (F4 chooses a
// label of the lesson).
enum class FieldUse { Text, Tune, Advanced, Target };

struct FormField {
  std::string name;
  int line = 0;
  FieldUse use = FieldUse::Text;
};

// The fields of a frame kind's form, in the order the form shows them; none for a text frame.
std::vector<FormField> formFields(int frameType);

// How the presenter would take an answer typed to a question frame (presenter/judge.h).
AnswerJudgement judgeTypedAnswer(const AuthorLesson& lesson, const AuthorFrame& frame, std::string_view answer);
// One sentence for the instructor: "Taken as right (line 16)." ...
std::string judgementText(const AnswerJudgement& judgement);

// What the presenter would make of a branch target the lesson does not know ("Oops!  No x
// found"); nothing for one of its labels or a target of the presenter's own (end, return ...).
std::optional<std::string> targetProblem(const AuthorLesson& lesson, std::string_view target);

struct Author;
// What the presenter would make of an Advanced line whose file is not on the course drive, or
// that names no command; nothing for one it can carry out.
std::optional<std::string> advancedProblem(Author& author, std::string_view line);
// The form of the frame, until the instructor leaves it.
void editForm(Author& author, AuthorFrame& frame);

}  // namespace ks
