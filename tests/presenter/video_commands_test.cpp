// Video command files on the headless PC: the bytes the player receives for each file (the
// headless ks.vid holds the numbers 1 to 56, so code k of model 1 is the byte k and code k of
// model 2 the byte 28 + k), the alerts, and the playback control under a playing segment.
#include <gtest/gtest.h>

#include <vector>

#include "presenter/graphics/control_file.h"
#include "tests/presenter/support/question_lesson.h"
#include "tests/support/temp_folder.h"

namespace ks::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

const Bytes START_UP{24, 10, 9, 15, 3, 23, 21, 21, 21, 21};
const Bytes START_UP_2{52, 38, 37, 43, 3, 51, 49, 49, 49, 49};  // model 2's codes; the 3 is no code
const Bytes OPENING{21, 24, 25, 15, 16, 14};
const Bytes CLOSING{10, 9, 26, 27, 27, 27, 21, 21, 23, 28, 18};
const Bytes PAUSE{21, 19}, RESUME{9, 18}, REPEAT{21, 19, 18}, SKIP{21, 19};
// The S and P codes, each with the sound selection of both channels.
const Bytes S_BOTH{17, 16, 14}, P_BOTH{20, 16, 14};

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes lastTwo(const Bytes& bytes) { return Bytes(bytes.end() - 2, bytes.end()); }

// Code 22 and the digit's code for every digit.
Bytes frame(std::string_view digits) {
  Bytes bytes;
  // One byte at a time: GCC 12 at -O3 takes an insert of a braced pair here for an overflow.
  for (char d : digits) {
    bytes.push_back(22);
    bytes.push_back(static_cast<std::uint8_t>(d - '0' + 1));
  }
  return bytes;
}

// The presenter started up on a lesson, and video command files on the lesson drive run as
// the Advanced line would run them.
class VideoMachine {
 public:
  VideoMachine() { m.prepare(ONE_FRAME); }

  void file(std::string_view name, std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) text += std::string(line) + "\r\n";
    writeFile(m.drive('B') / name, text);
  }
  Presenter& presenter() {
    if (!started_) started_ = &m.startedUp();
    return *started_;
  }
  Ending run(std::string_view keys, std::string_view name = "CLIP") {
    Presenter& p = presenter();
    return m.call(keys, [&] { runControlFile(p, 'V', name); });
  }
  HeadlessSerialPort& serial() { return m.machine().serial(); }
  Bytes sent() const { return const_cast<VideoMachine*>(this)->serial().sentBytes(); }
  milliseconds now() { return m.machine().clock().steady(); }
  int tones(double frequency) {
    int count = 0;
    for (const PlayedTone& played : m.machine().tones()) count += played.tone.frequency == frequency;
    return count;
  }

  PresenterMachine m;

 private:
  Presenter* started_ = nullptr;
};

TEST(VideoCommands, EachFileSendsItsStringAsThePlayersCodes) {
  struct Case {
    std::initializer_list<std::string_view> lines;
    Bytes afterStartUp;
    std::string_view alert;  // row 24 from column 2
  };
  const Case cases[] = {
      // M 2, S 100: the codes of the second half of ks.vid.
      {{"M 2", "S 100"},
       {49, 52, 53, 43, 44, 42, 50, 29, 50, 29, 50, 30, 50, 29, 50, 29, 45, 44, 42, 38, 37, 54, 55, 55, 55, 49, 49, 51,
        56, 46},
       ""},
      {{"m 1", "s 1234567"}, OPENING + frame("34567") + S_BOTH + CLOSING, ""},
      {{"* a search", "", "M 1"}, OPENING + CLOSING, ""},
      // S 12.5 is 012.5: the translation stops at the ".", the closing sequence goes out.
      {{"M 1", "S 12.5", "S 7"}, OPENING + frame("012") + CLOSING, ""},
      {{"M 1", "A x", "S 1"}, OPENING + frame("00001") + Bytes{17, 16, 16} + CLOSING, ""},
      {{"M 1", "A O", "S 1"}, OPENING + frame("00001") + Bytes{17, 16, 11} + CLOSING, ""},
      // A 12: the 1 goes out as a digit, the 2 is the sound setting.
      {{"M 1", "A 12", "S 1"}, OPENING + frame("1") + frame("00001") + Bytes{17, 16, 13} + CLOSING, ""},
      {{"M 1", "S 1", "S 2", "S 3", "S 4"},
       OPENING + frame("00001") + S_BOTH + frame("00002") + S_BOTH + frame("00003") +
           S_BOTH + CLOSING,
       "Too many video commands in one file."},
      {{"M 1", "M 2", "S 5", "E", "S 6"}, OPENING + frame("00005") + S_BOTH + CLOSING,
       " I don't know the Video Command: `M'"},
      {{"M 1", "x 5", "S 5"}, OPENING + frame("00005") + S_BOTH + CLOSING,
       " I don't know the Video Command: `x'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(*(c.lines.end() - 1)));
    VideoMachine v;
    v.file("CLIP.KSV", c.lines);
    const Ending ending = v.run("");
    EXPECT_FALSE(ending.waitingForKey);  // no P: the presenter goes on at once
    EXPECT_EQ(v.sent(), (c.lines.begin()->back() == '2' ? START_UP_2 : START_UP) + c.afterStartUp);
    EXPECT_EQ(v.m.from(24, 2), c.alert);
    EXPECT_EQ(v.m.row(21), "");
  }
}

TEST(VideoCommands, AFileThatIsWrongBeforeItsModelSendsNothingAndLeavesThePortAlone) {
  struct Case {
    std::initializer_list<std::string_view> lines;
    std::string_view alert;
  };
  const Case cases[] = {
      {{"S 1234", "M 1"}, " Oops! 1st video command must be `M' "},
      {{"* nothing but a comment"}, " Oops! 1st video command must be `M' "},
      {{"M 3", "S 1234"}, " Oops!  Wrong video disk model "},
      {{"M 1 ", "S 1234"}, " Oops!  Wrong video disk model "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.alert));
    VideoMachine v;
    v.file("CLIP.KSV", c.lines);
    v.run("");
    EXPECT_EQ(v.m.from(24, 2), c.alert.substr(0, c.alert.find_last_not_of(' ') + 1));
    EXPECT_EQ(v.m.attribute(24, 2), REVERSE);
    EXPECT_TRUE(v.sent().empty());
    EXPECT_EQ(v.serial().opens(), 0);
  }
}

TEST(VideoCommands, TheStartUpSequenceGoesOutOncePerRunAndWhatWaitedIsThrownAway) {
  VideoMachine v;
  v.file("CLIP.KSV", {"M 1", "S 1234", "P 5678"});
  v.file("STILL.KSV", {"M 1", "S 42"});
  // An end code from before the link was ready, and one before the string's opening sequence.
  v.serial().arrive(milliseconds(0), Bytes{3, 3});
  v.presenter();
  v.serial().open();  // the player was talking already
  v.serial().close();
  ASSERT_TRUE(v.run("", "STILL").status == std::nullopt);
  v.serial().arriveAfter(milliseconds(0), Bytes{3});
  v.serial().forgetSent();
  const Ending ending = v.run("");
  EXPECT_TRUE(ending.waitingForKey);  // the 3 before the string does not end the segment
  EXPECT_EQ(v.sent(), OPENING + frame("01234") + S_BOTH + frame("05678") + P_BOTH + CLOSING);
  EXPECT_EQ(v.serial().opens(), 2);
}

TEST(VideoCommands, ThePromptsStandInReverseUntilThePlayerSendsItsEndCode) {
  QuestionLesson lesson(frameThenText("question", "1|Where is the Plough?\n16|north\n26|V:CLIP\n29|Right.\n"));
  writeFile(lesson.m.drive('B') / "CLIP.KSV", "M 1\r\nS 1234\r\nP 5678\r\nE\r\n");
  ASSERT_TRUE(lesson.run("north{Enter}").waitingForKey);
  EXPECT_EQ(lesson.m.from(21, 2), "Press Space Bar to Start/Stop Video");
  EXPECT_EQ(lesson.m.machine().row(22).substr(1, 35), "Press [R] to Repeat; [S] to Skip   ");
  EXPECT_EQ(lesson.m.attribute(21, 2), REVERSE);
  EXPECT_EQ(lesson.m.attribute(22, 36), REVERSE);
  EXPECT_EQ(lesson.m.machine().serial().sentBytes(), START_UP + OPENING + frame("01234") + S_BOTH + frame("05678") +
                                    P_BOTH + CLOSING);

  // The segment ends a minute later: the rows are cleared and the feedback goes on.
  QuestionLesson again(frameThenText("question", "1|Where is the Plough?\n16|north\n26|V:CLIP\n29|Right.\n"));
  writeFile(again.m.drive('B') / "CLIP.KSV", "M 1\r\nS 1234\r\nP 5678\r\nE\r\n");
  again.m.machine().serial().arrive(milliseconds(60000), Bytes{3});
  ASSERT_TRUE(again.run("north{Enter}").waitingForKey);
  EXPECT_EQ(again.m.row(21), "");
  EXPECT_EQ(again.m.row(22), "");
  EXPECT_EQ(again.m.from(17, 2), "Right.");
  EXPECT_GE(again.m.machine().clock().steady(), milliseconds(60000));
}

TEST(VideoCommands, TheStudentPausesResumesRepeatsAndSkips) {
  VideoMachine v;
  v.file("CLIP.KSV", {"M 1", "P 100"});
  v.m.machine().keyAt(milliseconds(1000), " ");
  v.m.machine().keyAt(milliseconds(2000), " ");
  v.m.machine().keyAt(milliseconds(3000), "r");
  v.m.machine().keyAt(milliseconds(4000), "x");
  v.m.machine().keyAt(milliseconds(5000), "{F1}");
  v.m.machine().keyAt(milliseconds(6000), "S");
  const int beepsBefore = v.m.beeps();
  const Ending ending = v.run("");
  EXPECT_FALSE(ending.waitingForKey);
  const Bytes string = OPENING + frame("00100") + P_BOTH + CLOSING;
  EXPECT_EQ(v.sent(), START_UP + string + PAUSE + RESUME + REPEAT + SKIP);
  EXPECT_EQ(v.m.beeps() - beepsBefore, 2);
  EXPECT_EQ(v.m.row(21), "");
  EXPECT_EQ(v.m.row(22), "");
}

TEST(VideoCommands, TheEndCodeEndsAPausedSegment) {
  VideoMachine v;
  v.file("CLIP.KSV", {"M 1", "S 1234", "P 5678"});
  v.m.machine().keyAt(milliseconds(1000), " ");
  v.serial().arrive(milliseconds(5000), Bytes{65, 3});
  EXPECT_FALSE(v.run("").waitingForKey);
  EXPECT_EQ(lastTwo(v.sent()), PAUSE);
  EXPECT_EQ(v.now(), milliseconds(5000));
  EXPECT_EQ(v.m.row(21), "");
}

TEST(VideoCommands, AFloodFromThePlayerNeverKeepsTheStudentWaiting) {
  VideoMachine v;
  v.file("CLIP.KSV", {"M 1", "P 100"});
  v.presenter();
  const Bytes flood(20000, 'x');
  v.serial().arrive(milliseconds(500), flood);
  v.m.machine().keyAt(milliseconds(500), "s");
  EXPECT_FALSE(v.run("").waitingForKey);
  EXPECT_EQ(lastTwo(v.sent()), SKIP);
}

TEST(VideoCommands, EveryTwentyFirstReadErrorWritesTheLineTroubleReport) {
  VideoMachine v;
  v.file("CLIP.KSV", {"M 1", "P 100"});
  v.presenter();
  v.serial().arrive(milliseconds(100), Bytes{65});
  v.serial().lineErrorsAt(milliseconds(200), 20);
  v.serial().lineErrorsAt(milliseconds(300), 1);
  v.serial().lineErrorsAt(milliseconds(400), 21);
  v.serial().arrive(milliseconds(5000), Bytes{3});
  const int beepsBefore = v.m.beeps();
  EXPECT_FALSE(v.run("").waitingForKey);
  EXPECT_EQ(v.m.beeps() - beepsBefore, 44);
  EXPECT_EQ(v.tones(20000), 42);
  // At the cursor, under the prompts: the last code sent, and the last byte received. The second
  // report, a row lower, ends its line at row 24 and scrolls the text rows up by one.
  EXPECT_EQ(v.m.row(23), " 18            65") << v.m.screenText();
  EXPECT_EQ(v.m.row(24), "");
}

TEST(VideoCommands, APlayerThatIsNotThereIsNotReadyAndTheNextFileTriesAgain) {
  struct Case {
    const char* what;
    std::function<void(VideoMachine&)> breakIt;
  };
  const Case cases[] = {
      {"no device", [](VideoMachine& v) { v.serial().setDevicePresent(false); }},
      {"switched off", [](VideoMachine& v) { v.serial().setPlayerReady(false); }},
      {"no port", [](VideoMachine& v) { v.m.pc().serial = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VideoMachine v;
    v.file("CLIP.KSV", {"M 1", "S 1234"});
    c.breakIt(v);
    v.run("");
    EXPECT_EQ(v.m.from(24, 2), " Oops!  Video Disk isn't ready");
    EXPECT_EQ(v.presenter().video.linkOpen, "n");
    EXPECT_TRUE(v.sent().empty());
    v.m.pc().serial = &v.serial();
    v.serial().setDevicePresent(true);
    v.serial().setPlayerReady(true);
    v.run("");
    EXPECT_EQ(v.sent(), START_UP + OPENING + frame("01234") + S_BOTH + CLOSING);
  }
}

// The string still goes out after the alert: the port did open.
TEST(VideoCommands, AStartUpThatFailsCountsTheLinkOpenAndIsNotSentAgain) {
  VideoMachine v;
  v.file("CLIP.KSV", {"M 1", "S 1234"});
  v.presenter();
  v.serial().failWritesAfter(3, 1);
  v.run("");
  EXPECT_EQ(v.m.from(24, 2), " Oops!  Video Disk isn't ready");
  EXPECT_EQ(v.sent(), Bytes({24, 10, 9}) + OPENING + frame("01234") + S_BOTH + CLOSING);
  v.serial().forgetSent();
  v.run("");
  EXPECT_EQ(v.sent(), OPENING + frame("01234") + S_BOTH + CLOSING);
}

// A port closed by a failed chain, or a line whose player end went away (the simulator started
// again), is opened again by the next file.
TEST(VideoCommands, APortThatIsNoLongerOpenIsOpenedAgainWithoutTheStartUp) {
  for (bool chain : {true, false}) {
    SCOPED_TRACE(chain ? "closed by a chain" : "hung up");
    VideoMachine v;
    v.file("CLIP.KSV", {"M 1", "S 1234"});
    v.run("");
    if (chain) {
      v.serial().close();
    } else {
      v.serial().hangUp();
    }
    v.serial().forgetSent();
    v.run("");
    EXPECT_EQ(v.serial().opens(), 2);
    EXPECT_EQ(v.sent(), OPENING + frame("01234") + S_BOTH + CLOSING);
  }
}

// A write that fails while a string goes out, and a ks.vid code that is no byte, are errors the
// general handler shows.
TEST(VideoCommands, AFailedWriteOrACodeThatIsNoByteEndsAtTheErrorScreen) {
  struct Case {
    const char* what;
    int code;
  };
  for (const Case& c : {Case{"write", 24}, Case{"code", 5}}) {
    SCOPED_TRACE(c.what);
    PresenterMachine m;
    m.prepare(frameThenText("question", "1|Where is the Plough?\n16|north\n26|V:CLIP\n29|Right.\n"));
    writeFile(m.drive('B') / "CLIP.KSV", "M 2\r\nS 1234\r\n");
    if (c.code == 5) {
      std::string table;
      for (int n = 1; n <= 56; ++n) table += std::to_string(n == 45 ? 256 : n) + ",";
      writeFile(m.drive('A') / "ks.vid", table);
    } else {
      m.machine().serial().failWritesAfter(12);
    }
    ASSERT_TRUE(m.run("north{Enter}").waitingForKey);
    EXPECT_NE(m.screenText().find("error number " + std::to_string(c.code) + " "), std::string::npos) << m.screenText();
  }
}

}  // namespace
}  // namespace ks::test
