// Programs killed (SIGKILL) half way, as by a power cut or a closed terminal: at every file
// operation of a student's day, and at moments of chance. After each kill every file the programs
// share is one of the versions its writers meant, whole, and the programs started afterwards run
// on that machine folder as if nothing had happened.
//
// A day's road is run in a child process on a machine folder of its own: the front end hands a
// lesson over to the presenter, the presenter takes it (a registered student's lesson end, or the
// preparation of a demo) and hands back to the front end. The parent traces the child at each
// system call that changes a file of the folder and kills it before the k-th, for every k; other
// children are killed by the kernel a random time after they began, anywhere.
//
// "Whole" for each file: VARS, vars2 and bios are replaced whole, so each is a version the road
// wrote at some moment (the old one, or a new one as it stood after a replacement). The record file
// changes one record in place, so it is its old bytes or its new ones. A demo file being made grows
// entry by entry, so it is the old recording, or the new one as it stood when the program was quiet
// between two inputs: every entry whole, none half written.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "frontend/front_end.h"
#include "platform/backends/headless/headless_pc.h"
#include "platform/program_end.h"
#include "presenter/core/lesson_counters.h"
#include "presenter/core/presenter.h"
#include "shared/handover_record.h"
#include "shared/student_record.h"
#include "tests/kill/support/traced_child.h"
#include "tests/support/handover_records.h"
#include "tests/support/program_ending.h"
#include "tests/support/temp_folder.h"
#include "lesson/lesson_compiler.h"

namespace ks::test {
namespace {

// A registered course's lesson: two questions and a closing text.
constexpr std::string_view PLANETS = R"(register CLASS1
frame question
2|Which planet has the moons Phobos and Deimos?
16|mars
29|Right: Mars.
41|venus
51|Venus has no moons.
gen
frame truefalse
2|The Moon is larger than Mars.
30|Right: Mars is about twice as wide.
gen
frame text
2|The end.
eof
)";

// A lesson of a course without registration, on which the instructor makes demos.
constexpr std::string_view ANIMALS = R"(frame question
1|Which animal says meow?
16|cat
29|Right, a cat.
51|No.
gen
frame question
1|Which animal barks?
16|dog
29|Right, a dog.
51|No.
gen
frame text
1|That is all
eof
)";

constexpr std::string_view PLANETS_FIRST_FRAME = "Which planet has the moons Phobos and Deimos?";
constexpr std::string_view ANIMALS_FIRST_FRAME = "Which animal says meow?";
constexpr std::string_view OLD_DEMO = "dog\x80 4\r\n\x80 2\r\nbird\x80 9\r\n\x80 1\r\n\x1a";
constexpr int STUDENTS = 4;

// The files the two programs share, by their names in the machine folder.
const std::vector<std::string> SHARED_FILES = {"A/VARS", "A/VARS2", "bios", "B/CLASS1", "B/ANIMALS.DMO"};

enum class Program { FrontEnd, Presenter };

struct Step {
  Program program;
  std::string keys;
  // Enter, long after the keys: the student back at a summary that a demo's end left waiting.
  bool enterLater = false;
};

// From the presenter title screen (where the front end opens after a lesson): the list of drive
// B (ANIMALS, PLANETS), a lesson of it, confirmed.
constexpr std::string_view TAKE_ANIMALS = "{Enter}{Enter}{Enter}";
constexpr std::string_view TAKE_PLANETS = "{Enter}{Right}{Enter}{Enter}";

struct Road {
  std::string name;
  std::vector<Step> steps;  // every step but the last starts the next program
};

const std::vector<Road> ROADS = {
    {"a registered student's lesson",
     {{Program::FrontEnd, std::string(TAKE_PLANETS) + "1003{Enter}"},
      {Program::Presenter, "mars{Enter}{Enter}false{Enter}{Enter}{Enter}{Enter}"},
      {Program::FrontEnd, ""}}},
    // The demo control from the first question: prepare, drive B, replace the old demo; then one
    // answer and a continue prompt recorded, finished normally, and played back to the lesson's end.
    {"a demo prepared",
     {{Program::FrontEnd, std::string(TAKE_ANIMALS)},
      {Program::Presenter, "goto demo{Enter}PBPcat{Enter}{Enter}goto demo{Enter}N", true},
      {Program::FrontEnd, ""}}},
};

// Keys that end either lesson at its first question, through its summary.
constexpr std::string_view QUIT = "quit{Enter}{Enter}{Enter}{Enter}";
constexpr std::string_view PLAY_DEMO_FROM_B = "goto demo{Enter}RB";

// The keyboard of a program run, telling someone each time the program asks for a key.
class WatchedKeyboard : public Keyboard {
 public:
  WatchedKeyboard(Keyboard& keys, std::function<void()> asked) : keys_(keys), asked_(std::move(asked)) {}
  std::optional<std::string> poll() override {
    asked_();
    return keys_.poll();
  }
  std::optional<std::string> wait(std::optional<std::chrono::milliseconds> timeout) override {
    asked_();
    return keys_.wait(timeout);
  }
  void flush() override { keys_.flush(); }
  std::optional<std::string> takeTypedAhead() override {
    asked_();
    return keys_.takeTypedAhead();
  }
  std::optional<std::string> waitWith(InputLine& line, std::optional<std::chrono::milliseconds> timeout) override {
    asked_();
    return keys_.waitWith(line, timeout);
  }

 private:
  Keyboard& keys_;
  std::function<void()> asked_;
};

// One program started on the machine folder, as its program file would be, on the keys.
Ending runProgram(const std::filesystem::path& home, const Step& step, const std::function<void(HeadlessPc&)>& asked,
                  std::optional<std::chrono::milliseconds> lockPatience = std::nullopt) {
  HeadlessPc machine(home);
  if (lockPatience) machine.pc().dos.setLockPatience(*lockPatience);
  WatchedKeyboard keyboard(machine.pc().keyboard, [&] { asked(machine); });
  Pc& base = machine.pc();
  Pc pc{base.config, base.console, keyboard, base.clock, base.speaker, base.dos, base.bios, base.starter, base.serial, base.random};
  machine.keys(step.keys);
  if (step.enterLater) machine.keyAt(machine.clock().steady() + std::chrono::hours(10), "{Enter}");
  return runUntilEnding([&] {
    if (step.program == Program::FrontEnd) {
      runFrontEnd(pc);
    } else {
      runPresenter(pc);
    }
  });
}

// The whole road, in the child: quiet between programs and whenever a program waits for a key.
void takeRoad(const std::filesystem::path& home, const Road& road, const QuietMark& quiet) {
  for (std::size_t i = 0; i < road.steps.size(); ++i) {
    quiet();
    const Ending ending = runProgram(home, road.steps[i], [&](HeadlessPc&) { quiet(); });
    const bool last = i + 1 == road.steps.size();
    if (last ? !ending.waitingForKey : !ending.started) throw std::runtime_error(road.name + ": step " + std::to_string(i + 1) + " went astray");
  }
  quiet();
}

std::optional<std::string> contents(const std::filesystem::path& file) {
  if (!std::filesystem::is_regular_file(file)) return std::nullopt;
  return readFile(file);
}

// The bytes of a file for a failure message, the first ones of a long file.
std::string shown(const std::optional<std::string>& bytes) {
  constexpr std::size_t SHOWN = 120;
  if (!bytes) return "(no file)";
  std::string text = std::to_string(bytes->size()) + " bytes: ";
  for (const unsigned char c : bytes->substr(0, SHOWN)) {
    if (c >= 32 && c < 127 && c != '\\') {
      text += static_cast<char>(c);
    } else {
      static constexpr char HEX[] = "0123456789ABCDEF";
      text += std::string("\\x") + HEX[c >> 4] + HEX[c & 15];
    }
  }
  return bytes->size() > SHOWN ? text + "..." : text;
}

// Every file under the folder, by its path inside it.
std::set<std::string> listing(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (!entry.is_directory()) names.insert(entry.path().lexically_relative(folder).generic_string());
  return names;
}

StudentRecord recordOf(const std::string& file, int record) {
  const auto* start = reinterpret_cast<const std::uint8_t*>(file.data()) + static_cast<std::size_t>(record - 1) * STUDENT_RECORD_LENGTH;
  return decodeStudentRecord(std::span<const std::uint8_t>(start, STUDENT_RECORD_LENGTH));
}

// A school's machine at the end of an earlier lesson: the front end's files as another lesson
// left them, the presenter back at the front end, a class of four, an old demo.
void makeMachine(const std::filesystem::path& home) {
  std::filesystem::create_directories(home / "A");
  std::filesystem::create_directories(home / "B");
  writeFile(home / "A/KSMENU.EXE", "front end");
  writeFile(home / "A/KSPLAY.EXE", "presenter");
  std::string table;
  for (int n = 1; n <= 56; ++n) table += std::to_string(n) + (n % 28 == 0 ? "\r\n" : ",");
  writeFile(home / "A/ks.vid", table);
  // As an older front end wrote it, without the closing 1Ah: the new one differs by that byte.
  writeFile(home / "A/VARS", "1,1,44,28,7,0,0,22,1\r\n");
  lesson::compileToDrive(PLANETS, home / "B", "PLANETS");
  lesson::compileToDrive(ANIMALS, home / "B", "ANIMALS");
  std::string records;
  const auto add = [&records](const RecordBytes& record) { records.append(record.begin(), record.end()); };
  add(encodeRecordFileHeader({STUDENTS}));
  for (int s = 0; s < STUDENTS; ++s) {
    StudentRecord student{1001.0 + s, "01-0" + std::to_string(s + 1) + "-1986", {}, "Student " + std::to_string(s + 1)};
    for (int i = 0; i < LESSON_COUNTER_COUNT; ++i) student.counterTotals[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(10 * s + i);
    add(encodeStudentRecord(student));
  }
  writeFile(home / "B/CLASS1", records);
  writeFile(home / "B/ANIMALS.DMO", OLD_DEMO);
  HeadlessPc machine(home);
  HandoverRecord earlier = monoHandover();
  earlier.lessonPath = "B:PLANETS .CBT";
  earlier.recordFileName = "B:CLASS1";
  earlier.registrationRequired = 1;
  earlier.studentRecordNumber = 3;
  earlier.studentNumber = 1002;
  writeHandoverFile(machine.pc().dos, "A:vars2", earlier);
  machine.pc().bios.setRunState(3);
}

// A machine folder for one run, made afresh.
struct Trial {
  TempFolder folder;
  std::filesystem::path home = std::filesystem::canonical(folder.path());
  Trial() { makeMachine(home); }
};

using Versions = std::map<std::string, std::set<std::optional<std::string>>>;

// A road taken to its end while traced: its file operations in order, and the versions of each
// shared file as they stood when a program was quiet or right after the file was replaced.
struct Reference {
  std::vector<FileOperation> operations;
  Versions versions;
  std::map<std::string, std::optional<std::string>> before, after;
  std::chrono::microseconds runningTime{};
};

bool isShared(const std::string& file) { return std::find(SHARED_FILES.begin(), SHARED_FILES.end(), file) != SHARED_FILES.end(); }

// The same step of the road: the same call on the same shared file (a replacement's new file may
// be named for the process that writes it).
bool sameStep(const FileOperation& a, const FileOperation& b) {
  return a.call == b.call && (a.file == b.file || (!isShared(a.file) && !isShared(b.file)));
}

Reference referenceRun(const Road& road) {
  Trial trial;
  Reference reference;
  const auto keep = [&](const std::string& file) { reference.versions[file].insert(contents(trial.home / file)); };
  for (const std::string& file : SHARED_FILES) {
    reference.before[file] = contents(trial.home / file);
    keep(file);
  }
  TraceWatch watch;
  watch.quiet = [&] {
    for (const std::string& file : SHARED_FILES) keep(file);
  };
  watch.after = [&](const FileOperation& operation) {
    if (operation.call == "rename" && isShared(operation.file)) keep(operation.file);
  };
  const ChildEnd end = runTraced(trial.home, [&](const QuietMark& quiet) { takeRoad(trial.home, road, quiet); }, watch);
  EXPECT_FALSE(end.killed) << road.name;
  EXPECT_EQ(end.status, 0) << road.name;
  for (const std::string& file : SHARED_FILES) reference.after[file] = contents(trial.home / file);
  reference.operations = end.operations;
  EXPECT_FALSE(reference.operations.empty()) << road.name << ": no file operation of the child was seen";
  // How long the road takes alone, untraced: the shortest of a few runs, the first of which
  // finds nothing in the caches yet.
  reference.runningTime = std::chrono::hours(1);
  for (int run = 0; run < 3; ++run) {
    Trial again;
    const ChildEnd untraced = runKilledAfter(std::chrono::hours(1), [&](const QuietMark& quiet) { takeRoad(again.home, road, quiet); });
    EXPECT_EQ(untraced.status, 0) << road.name;
    reference.runningTime = std::min(reference.runningTime, untraced.runningTime);
  }
  return reference;
}

// The programs started on the machine folder after a kill: the presenter on the hand-over file
// as it is, to the lesson's first frame and through its end (a registered student's lesson is
// counted); then the front end, which hands the demo lesson over; then the presenter playing the
// demo file to the lesson's end. Problems found, as text.
std::vector<std::string> runAfterwards(const std::filesystem::path& home, const std::set<std::string>& files) {
  std::vector<std::string> problems;
  std::optional<HandoverRecord> handover;
  try {
    HeadlessPc machine(home);
    handover = readHandoverFile(machine.pc().dos, "A:vars2");
  } catch (const SystemError& error) {
    return {std::string("vars2 cannot be read: ") + error.what()};
  }
  const bool registered = handover->registrationRequired == 1;
  const auto countOf = [&] {
    return recordOf(readFile(home / "B/CLASS1"), handover->studentRecordNumber).counterTotals[LESSONS_FINISHED - 1];
  };
  const int countBefore = registered ? countOf() : 0;
  std::string firstScreen;
  // A record another program kept locked would show its prompt at once instead of waiting.
  const Ending lesson = runProgram(home, {Program::Presenter, std::string(QUIT)}, [&](HeadlessPc& m) {
    if (firstScreen.empty()) firstScreen = screenText(m);
  }, std::chrono::milliseconds(0));
  const std::string_view firstFrame = registered ? PLANETS_FIRST_FRAME : ANIMALS_FIRST_FRAME;
  if (firstScreen.find(firstFrame) == std::string::npos) problems.push_back("the presenter afterwards showed no first frame:\n" + firstScreen);
  if (!lesson.started || lesson.started->filename() != "KSMENU.EXE") problems.push_back("the presenter afterwards did not finish its lesson");
  if (registered && countOf() != countBefore + 1) problems.push_back("the lesson afterwards was not counted in the student's record");

  std::string screen;
  const auto last = [&](HeadlessPc& m) { screen = screenText(m); };
  const Ending frontEnd = runProgram(home, {Program::FrontEnd, std::string(TAKE_ANIMALS)}, last);
  if (!frontEnd.started || frontEnd.started->filename() != "KSPLAY.EXE") problems.push_back("the front end afterwards did not hand a lesson over:\n" + screen);
  const Ending demo = runProgram(home, {Program::Presenter, std::string(PLAY_DEMO_FROM_B), true}, last);
  if (!demo.started || demo.started->filename() != "KSMENU.EXE") problems.push_back("the demo file afterwards did not play to the lesson's end:\n" + screen);
  // What the kill left beside a file is gone once the file has been written again.
  if (listing(home) != files) {
    std::string names;
    for (const std::string& name : listing(home)) names += name + " ";
    problems.push_back("files left behind: " + names);
  }
  return problems;
}

// Each shared file is a version its writers meant, whole; then the programs run.
std::vector<std::string> problemsAfterKill(const Trial& trial, const Reference& reference, const std::set<std::string>& files) {
  std::vector<std::string> problems;
  for (const std::string& file : SHARED_FILES) {
    const std::optional<std::string> bytes = contents(trial.home / file);
    if (!reference.versions.at(file).contains(bytes)) problems.push_back(file + " is no version of its own: " + shown(bytes));
  }
  if (!problems.empty()) return problems;
  return runAfterwards(trial.home, files);
}

// How many kills at moments of chance: fewer in a build with sanitizers, which runs every road
// many times slower; KS_KILLS_AT_CHANCE sets another number. Roads that end before their moment
// count as tries, twice as many at most as the kills wanted.
int killsAtChance() {
  if (const char* wanted = std::getenv("KS_KILLS_AT_CHANCE")) return std::atoi(wanted);
#if defined(__SANITIZE_ADDRESS__)
  return 60;
#else
  return 160;
#endif
}

constexpr std::size_t PROBLEMS_SHOWN = 5;

TEST(KilledPrograms, EveryFileIsOldOrNewWholeAndTheProgramsRunAfterwards) {
  const auto start = std::chrono::steady_clock::now();
  const std::set<std::string> files = [] {
    Trial trial;
    return listing(trial.home);
  }();
  std::vector<Reference> references;
  for (const Road& road : ROADS) references.push_back(referenceRun(road));
  ASSERT_FALSE(::testing::Test::HasFailure());

  // Each road writes what it is about, so that a kill finds something half done.
  const auto changes = [&](std::size_t road) {
    std::set<std::string> changed;
    for (const std::string& file : SHARED_FILES)
      if (references[road].before.at(file) != references[road].after.at(file)) changed.insert(file);
    return changed;
  };
  EXPECT_EQ(changes(0), (std::set<std::string>{"A/VARS", "A/VARS2", "bios", "B/CLASS1"}));
  EXPECT_EQ(changes(1), (std::set<std::string>{"A/VARS", "A/VARS2", "bios", "B/ANIMALS.DMO"}));
  // The record file and the hand-over files have one new version; the demo file one for each
  // entry recorded (none yet, two, closed).
  EXPECT_EQ(references[0].versions["B/CLASS1"].size(), 2u);
  EXPECT_EQ(references[0].versions["A/VARS2"].size(), 2u);
  EXPECT_EQ(references[1].versions["B/ANIMALS.DMO"].size(), 5u);

  std::size_t problemCount = 0;
  const auto report = [&](const std::string& where, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems)
      if (++problemCount <= PROBLEMS_SHOWN) ADD_FAILURE() << where << ": " << problem;
  };

  // Killed before each file operation of each road, one after the other.
  std::size_t killsAtOperations = 0;
  for (std::size_t r = 0; r < ROADS.size(); ++r) {
    const Reference& reference = references[r];
    for (std::size_t k = 1; k <= reference.operations.size(); ++k) {
      Trial trial;
      TraceWatch watch;
      bool sameRoad = true;
      watch.killBefore = [&](std::size_t n, const FileOperation& operation) {
        if (n != k) return false;
        sameRoad = sameStep(operation, reference.operations[k - 1]);
        return true;
      };
      const ChildEnd end = runTraced(trial.home, [&](const QuietMark& quiet) { takeRoad(trial.home, ROADS[r], quiet); }, watch);
      const std::string where = ROADS[r].name + ", killed before " + reference.operations[k - 1].text() + " (operation " +
                                std::to_string(k) + " of " + std::to_string(reference.operations.size()) + ")";
      ASSERT_TRUE(end.killed && sameRoad) << where << ": the road did not come to the same operation";
      ++killsAtOperations;
      report(where, problemsAfterKill(trial, reference, files));
    }
  }

  // Killed by the kernel at a random moment of the road's time: anywhere, between two operations
  // or inside one. A road that ends first must have left what a whole road leaves.
  std::mt19937 chance(20261224);
  int killsAtChanceDone = 0;
  int roadsFinished = 0;
  for (int i = 0; killsAtChanceDone < killsAtChance() && i < 2 * killsAtChance(); ++i) {
    const std::size_t r = static_cast<std::size_t>(i) % ROADS.size();
    Reference& reference = references[r];
    std::uniform_int_distribution<long long> share(0, reference.runningTime.count());
    const std::chrono::microseconds when(share(chance));
    Trial trial;
    const ChildEnd end = runKilledAfter(when, [&](const QuietMark& quiet) { takeRoad(trial.home, ROADS[r], quiet); });
    const std::string where = ROADS[r].name + ", killed " + std::to_string(when.count()) + " us after it began";
    ASSERT_TRUE(end.killed || end.status == 0) << where << ": the road went astray (status " << end.status << ")";
    if (end.killed) {
      ++killsAtChanceDone;
    } else {
      ++roadsFinished;
      // The machine runs faster now than when the road was timed: later moments are chosen
      // within the time it took this once, so that they fall inside the road.
      reference.runningTime = std::min(reference.runningTime, end.runningTime);
      for (const std::string& file : SHARED_FILES)
        if (contents(trial.home / file) != reference.after.at(file)) report(where, {file + " differs from the road's end"});
    }
    report(where, problemsAfterKill(trial, reference, files));
  }
  EXPECT_LE(problemCount, PROBLEMS_SHOWN) << problemCount << " problems in all";
  // Roads that ran out before their moment killed nothing: the kills wanted were all made.
  EXPECT_GE(killsAtChanceDone, killsAtChance()) << roadsFinished << " roads finished before their moment";

  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "  kills: " << killsAtOperations << " before file operations (";
  for (std::size_t r = 0; r < ROADS.size(); ++r) std::cout << (r ? ", " : "") << references[r].operations.size();
  std::cout << "), " << killsAtChanceDone << " at moments of chance (" << roadsFinished << " roads finished first); "
            << seconds << " s\n";
}

}  // namespace
}  // namespace ks::test
