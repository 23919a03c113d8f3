#pragma once
// KSAUTH, the Author: opens a lesson source of the course drive (NAME.LES; a lesson without its
// source, NAME.CBT, is turned back into source), or makes a new one (F9); lists its frames, edits
// them on a screen laid out as the presenter shows them, saves the source and prepares the
// lesson with the Preparer's check. Started by the front end's main menu (choice 3); starts
// A:KSMENU.EXE when done.
#include <chrono>
#include <optional>
#include <string>

#include "instructor/author/author_lesson.h"
#include "instructor/common/instructor_program.h"
#include "screens/screens.h"
#include "shared/try_lesson.h"

namespace ks {

struct Author : Screens {
  using Screens::Screens;

  char courseDrive = 'B';
  std::string lessonName;  // NAME: the source NAME.LES, the lesson NAME.CBT
  AuthorLesson lesson;
  bool changed = false;    // changes not saved yet
  int pointer = 0;         // the frame pointed at in the frame list, from 0
  std::string autosavedSource;  // the source last written to the autosave
  // When the changes the autosave does not hold yet are to be written (the steady clock): a
  // minute after the first of them, however busy the keyboard is meanwhile.
  std::optional<std::chrono::milliseconds> autosaveDue;
  StudentView student;  // how the display shows the lesson to a student (the editor, a try)
  std::string status;   // what the last key did, on the frame list until the next key
};

int runAuthor(Pc& pc);

// The text cut or filled with blanks to a width: one column of a list.
std::string fitted(std::string text, std::size_t width);
// A notice wrapped to the screen's width on the rows it needs, the last of them `lastRow`: at
// least `rows` rows (each cleared first) and none above `topRow`, the rows of a form it covers
// until the form is drawn again. The first row it took.
int writeNotice(Author& author, int lastRow, std::string_view notice, int rows, int topRow);

// The lesson's source written as d:NAME.LES: a new file beside the old one (Dos::replaceBytes),
// renamed over it only when whole. Under the retry prompts; false when the instructor gave up.
bool saveLesson(Author& author);
// Saves, then prepares the lesson NAME.CBT and NAME.NDX on the course drive and shows what the
// check found.
void prepareLesson(Author& author);

// Waits for a key, writing the autosave (d:NAME.$AS) when the lesson has had changes for a
// minute that it does not hold yet. readAuthorKey then reads it as readKey does.
std::string waitAuthorKey(Author& author);
void readAuthorKey(Author& author);
// After a save, or when the instructor leaves the changes: the autosave goes.
void removeAutosave(Author& author);
// Writes the autosave at once when the lesson has changes it does not hold (before a try, which
// runs the presenter's code in this process).
void autosaveNow(Author& author);
// Opening a lesson whose autosave an earlier run left: asks whether to take its changes back.
// True when they were.
bool takeAutosaveBack(Author& author);

// The files of a try on a drive taken away (nothing is said when they cannot be).
void removeTryFiles(const Author& author, char drive);
// Runs the lesson as it stands from a frame (from 0) in the presenter, then comes back.
void tryLesson(Author& author, int frame);
// What the T key and the editor's F5 do: the autosave written, then the try, unless lines too
// long for the lesson's width are said instead (false).
bool tryFrame(Author& author, int frame);

// The frame editor: the frame's screen rows typed in place, on a screen of the lesson's width.
void editFrame(Author& author, AuthorFrame& frame);

}  // namespace ks
