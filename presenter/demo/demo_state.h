#pragma once
// Demonstrations: recording a student's inputs (preparation) and playing them back. The state
// both share, and the demo file, which is file 2 while a demo is on.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "presenter/demo_file.h"

namespace ks {


struct DemoState {
  bool demoPlaying = false;     // keys come from the demo file
  bool demoPreparing = false;   // inputs are recorded into the demo file
  std::string demoDrive;        // "A" or "B"
  std::string demoFileName;     // demoDrive:NAME.DMO
  int demoEntryCount = 0;       // entries written or read since the demo control last ran
  long demoEntryStart = 0;      // seconds since midnight when the current input began
  std::string demoKeys;         // the keys recorded so far for the current input

  // Playback of one entry.
  bool demoEntryActive = false;
  std::string entryKeys;
  int entryPos = 0;             // the last key delivered (0 before the first)
  int entryLength = 0;
  int entryDelay = 0;           // seconds before the entry's first key
  long entryStart = 0;          // seconds since midnight when the entry was read
  int keyPace = 1;              // ticks of extra pause before each key

  // File 2: open for reading during playback, for writing during preparation.
  std::optional<FieldReader> demoReader;
  std::unique_ptr<FieldWriter> demoWriter;
};

struct Presenter;

// During playback, instead of the keyboard: the next key of the demo, as the keyboard gives it.
std::string nextDemoKey(Presenter& p);
// The rest of the entry being typed is dropped: the next key request reads a new entry.
void abandonDemoEntry(Presenter& p);
// After a course chain, when the presenter starts with demoPlaying or demoPreparing already on
// (and demoFileName and demoEntryCount set): playback goes on after the entries already played,
// a preparation after the entries already recorded. Without the file the student is told and
// the lesson goes on without a demo.
void resumeDemo(Presenter& p);

}  // namespace ks
