#pragma once
// What a frame carries besides its rows and its question lines: its label, a text frame's next
// frame and whether the continue prompt comes before it, and an answer frame's ways of taking
// the answer (blanks kept, case kept, not counted). A small form of its own, from the editor.
#include "instructor/author/author_lesson.h"

namespace ks {

struct Author;
// The flags form of the frame (frameNumber from 1, for its title) until the instructor leaves it.
void editFrameFlags(Author& author, AuthorFrame& frame, int frameNumber);

}  // namespace ks
