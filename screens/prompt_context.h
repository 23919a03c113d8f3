#pragma once
// What the common prompts read and the key reader sets: the drives, the name of the file that
// cannot be found, what Esc does, and the last key.
#include <array>
#include <string>

namespace ks {

constexpr int FUNCTION_KEYS = 10;

struct PromptContext {
  std::string programDrive;             // "" (the current drive) or "B:": prefixes every program file
  std::string lessonDriveLetter = "B";  // one letter
  int driveCount = 2;                   // diskette drives in use, 1 or 2
  std::string fileSubject = "Kestrune program";
  bool lessonPrompt = false;            // the file-trouble prompt is about a lesson file
  bool escReturns = false;              // Esc on a prompt returns instead of ending the program
  bool backOut = false;                 // the student abandoned the current action
  int keyCode = 0;
  int fkey = 0;                         // 1-10 for F1-F10, else 0
  bool extended = false;                // the last key was an extended one (an arrow, PgUp ...)
  std::array<std::string, FUNCTION_KEYS> fkeyLabels{};
};

}  // namespace ks
