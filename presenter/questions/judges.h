#pragma once
// What the frame cycle asks of the question judges: the question state of a new frame, the
// matching set-up and prompt, the hint count, and one judge for each kind of answer frame.
// The judges read the entry from the presenter's AnswerEntry (entryText, lowerEntry) and the
// answerText the cycle has just normalised into the question state, and leave their outcome in
// its FlowState (askAgain, questionDone, branchState).
#include <span>
#include <string>
#include <string_view>

#include "presenter/judge.h"
#include "presenter/frame_view.h"

namespace ks {

struct Presenter;

// A new frame is shown: the matching items, hint counters and feedback offset start again.
void clearQuestionState(Presenter& p);
// Blanks the feedback area, rows 17 to 23.
void clearFeedbackArea(Presenter& p);

// Question and true/false frames: how many hints of each kind the shown frame holds.
void countHints(Presenter& p);
// Matching frames: the items and their key letters, from lines 16 to 21.
void prepareMatching(Presenter& p);
// matchingKeyOf and highestLetterOf (presenter/judge.h) read the key and the highest letter.
// Matching frames: the prompt on row 14 that names the item the next letter answers.
void matchingItemPrompt(Presenter& p);

void judgeQuestion(Presenter& p);   // frame type 1
void judgeTrueFalse(Presenter& p);  // frame type 2
void judgeMatching(Presenter& p);   // frame type 3

}  // namespace ks
