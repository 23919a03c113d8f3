// The machine folder ks-setup leaves behind, and what it never touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/dos/dos.h"
#include "platform/machine/machine_config.h"
#include "shared/video_disc_table.h"
#include "tests/support/temp_folder.h"
#include "tools/setup/machine_setup.h"
#include "tools/setup/player_simulator_codes.h"
#include "tools/setup/setup_tool.h"

namespace ks::setup {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempFolder;
using test::writeFile;

// Runs ks-setup's folder builder against real files in a temporary folder and compares what is on
// disk before and after. The fixture lays out a build folder and a course, `setUp()` builds the
// machine from them, and `tree()` turns the result into a sorted list that can be compared whole.
// The first tests fix what a new machine holds and that the programs' own readers accept it. The
// later ones call `setUp()` on a machine that has been altered, or on a folder that must be
// refused. The last two cover the command line and the choice of course folder.
const std::string MONOCHROME_MUSIC_ON_VARS = "1,1,44,28,7,0,0,22,1\r\n\x1A";

// A build folder with the four programs and a compiled course beside the build's own files.
struct SetupFixture : testing::Test {
  TempFolder place;
  fs::path home = place / "machine";
  fs::path binaries = place / "build";
  fs::path courses = place / "build" / "courses";

  // The course folder also gets two build leftovers, a CMake file and a CMakeFiles folder. They
  // are there to be ignored: the tree expected of drive B holds just ABC.CBT and ABC.NDX.
  SetupFixture() {
    writeFile(binaries / "ksmenu", "menu");
    writeFile(binaries / "ksplay", "play");
    writeFile(binaries / "ksrep", "reporter");
    writeFile(binaries / "ksprep", "preparer");
    writeFile(binaries / "ksauth", "author");
    writeFile(courses / "ABC.CBT", "lesson");
    writeFile(courses / "ABC.NDX", "index");
    writeFile(courses / "CTestTestfile.cmake", "build file");
    fs::create_directories(courses / "CMakeFiles");
  }

  // A test may call this more than once: the first call makes the machine, and a later one finds
  // it there and is held to changing no more than the program links.
  SetupReport setUp() { return setUpMachine({home, binaries, courses}); }

  // Every path below the machine folder, links shown with where they lead.
  std::vector<std::string> tree() const {
    std::vector<std::string> paths;
    // Needs the machine folder to exist as a folder, since the iterator throws otherwise. It
    // doesn't descend into linked folders. The order it yields is unspecified, hence the sort
    // before comparing.
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
      std::string path = entry.path().lexically_relative(home).string();
      if (entry.is_symlink()) path += " -> " + fs::read_symlink(entry.path()).string();
      paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }
};

TEST_F(SetupFixture, NewMachineFolderHasTheDrivesProgramsSettingsAndCourse) {
  SetupReport report = setUp();
  EXPECT_TRUE(report.created);
  EXPECT_EQ(tree(), (std::vector<std::string>{
                        "A",
                        "A/KS.VID",
                        "A/KSAUTH.EXE -> " + (binaries / "ksauth").string(),
                        "A/KSMENU.EXE -> " + (binaries / "ksmenu").string(),
                        "A/KSPLAY.EXE -> " + (binaries / "ksplay").string(),
                        "A/KSPREP.EXE -> " + (binaries / "ksprep").string(),
                        "A/KSREP.EXE -> " + (binaries / "ksrep").string(),
                        "A/VARS",
                        "B",
                        "B/ABC.CBT",
                        "B/ABC.NDX",
                        "machine.conf",
                    }));
  // The tree shows names alone, so three contents are read as well. Reading KSMENU.EXE follows its
  // link into the build folder, while ABC.CBT is a plain file on drive B.
  EXPECT_EQ(readFile(home / "A" / "VARS"), MONOCHROME_MUSIC_ON_VARS);
  EXPECT_EQ(readFile(home / "A" / "KSMENU.EXE"), "menu");
  EXPECT_EQ(readFile(home / "B" / "ABC.CBT"), "lesson");
  // nothing of the work in progress is left beside the machine folder
  EXPECT_EQ(std::distance(fs::directory_iterator(place.path()), fs::directory_iterator()), 2);
}

TEST_F(SetupFixture, ProgramsReadTheMachineTheyFind) {
  setUp();
  MachineConfig config = loadMachineConfig(home);
  EXPECT_EQ(config.currentDrive, 'A');
  EXPECT_EQ(config.displays, Displays::Both);
  EXPECT_EQ(config.initialDisplay, Adapter::Mono);
  EXPECT_EQ(config.disketteDrives, 2);
  EXPECT_EQ(config.model, 0xFF);
  EXPECT_EQ(config.com1, (home / "COM1").string());  // where ks-player links its line
  Dos dos(config.drives, config.currentDrive);
  // The file was listed as A/KS.VID but is asked for in lower case, so this also relies on the DOS
  // layer matching names without regard to case.
  VideoDiscTable codes = readVideoDiscFile(dos, "A:ks.vid");
  EXPECT_EQ(codes, PLAYER_SIMULATOR_CODES);
  // The digits sit one place up from their value: code 1 is '0' and code 10 is '9'. Model 2's code
  // 1 is the same character with the high bit set, 48 + 128 = 176.
  EXPECT_EQ(codes.at(1, 1), '0');   // digit 0
  EXPECT_EQ(codes.at(1, 10), '9');
  EXPECT_EQ(codes.at(1, 28), 'R');
  EXPECT_EQ(codes.at(2, 1), '0' + 128);
}

// The edits are of three kinds: files whose contents changed, a course file deleted, and a lesson
// added to the source folder. The tree is taken after them, so a restored ABC.NDX or a copied
// NEW.CBT would show as a difference, and the three reads catch a rewrite that keeps the names.
TEST_F(SetupFixture, ExistingMachineIsNeverOverwritten) {
  setUp();
  writeFile(home / "A" / "VARS", "2,2,41,25,14,1,1,3,0\r\n\x1A");
  writeFile(home / "machine.conf", "displays = colour\n");
  writeFile(home / "B" / "ABC.CBT", "the student's own");
  fs::remove(home / "B" / "ABC.NDX");
  writeFile(courses / "NEW.CBT", "new lesson");
  std::vector<std::string> before = tree();

  SetupReport report = setUp();
  EXPECT_FALSE(report.created);
  EXPECT_EQ(tree(), before);
  EXPECT_EQ(readFile(home / "A" / "VARS"), "2,2,41,25,14,1,1,3,0\r\n\x1A");
  EXPECT_EQ(readFile(home / "machine.conf"), "displays = colour\n");
  EXPECT_EQ(readFile(home / "B" / "ABC.CBT"), "the student's own");
}

TEST_F(SetupFixture, MissingOrBrokenProgramLinkIsMadeAgain) {
  setUp();
  fs::remove(home / "A" / "KSMENU.EXE");
  fs::remove(home / "A" / "KSPLAY.EXE");
  // A link to a missing target still occupies its name, so this case needs the old link replaced,
  // whereas KSMENU.EXE just needs a new one.
  fs::create_symlink(place / "gone" / "ksplay", home / "A" / "KSPLAY.EXE");
  setUp();
  EXPECT_EQ(fs::read_symlink(home / "A" / "KSMENU.EXE"), binaries / "ksmenu");
  EXPECT_EQ(fs::read_symlink(home / "A" / "KSPLAY.EXE"), binaries / "ksplay");
}

// A link is kept if it leads to a file that exists, even in another build, and so is a plain file
// under a program's name. Only missing or dangling links are made again.
TEST_F(SetupFixture, WorkingLinkElsewhereAndPlainFilesAreLeftAlone) {
  setUp();
  writeFile(place / "other" / "ksmenu", "another build");
  fs::remove(home / "A" / "KSMENU.EXE");
  fs::create_symlink(place / "other" / "ksmenu", home / "A" / "KSMENU.EXE");
  fs::remove(home / "A" / "KSPLAY.EXE");
  writeFile(home / "A" / "KSPLAY.EXE", "a copy");
  SetupReport report = setUp();
  EXPECT_EQ(fs::read_symlink(home / "A" / "KSMENU.EXE"), place / "other" / "ksmenu");
  EXPECT_EQ(readFile(home / "A" / "KSPLAY.EXE"), "a copy");
  // Stops the test here if the count is off, because the next lines index the notes. One note
  // comes first, then one for each of the two entries left alone.
  ASSERT_EQ(report.notes.size(), 3u);
  EXPECT_NE(report.notes[1].find("left as it is"), std::string::npos);
  EXPECT_NE(report.notes[2].find("left as it is"), std::string::npos);
}

TEST_F(SetupFixture, LinksToProgramsNotBuiltYetAreMadeAndSaidSo) {
  fs::remove(binaries / "ksplay");
  SetupReport report = setUp();
  // Reads the link's own text, which works although the target is missing. The link already names
  // the place where the build will put the program.
  EXPECT_EQ(fs::read_symlink(home / "A" / "KSPLAY.EXE"), binaries / "ksplay");
  bool told = std::any_of(report.notes.begin(), report.notes.end(),
                          [](const std::string& note) { return note.find("not built yet") != std::string::npos; });
  EXPECT_TRUE(told);
}

// An existing folder with nothing in it counts as new, so the report says created, just as when
// the folder was absent.
TEST_F(SetupFixture, EmptyFolderBecomesTheMachine) {
  fs::create_directories(home);
  EXPECT_TRUE(setUp().created);
  EXPECT_TRUE(fs::exists(home / "A" / "VARS"));
}

TEST_F(SetupFixture, RefusesAFolderThatHoldsSomethingElse) {
  writeFile(home / "notes.txt", "mine");
  EXPECT_THROW(setUp(), SetupError);
  EXPECT_EQ(tree(), std::vector<std::string>{"notes.txt"});
  // The folder has to go before a plain file can take its name. The second refusal is then checked
  // by reading that file, since `tree()` can't walk it.
  fs::remove_all(home);
  writeFile(home, "a file");
  EXPECT_THROW(setUp(), SetupError);
  EXPECT_EQ(readFile(home), "a file");
}

TEST_F(SetupFixture, MissingCourseLeavesNoHalfMadeMachine) {
  fs::remove_all(courses);
  EXPECT_THROW(setUp(), SetupError);
  EXPECT_FALSE(fs::exists(home));
  // Just the build folder may remain. A work folder left beside the machine after the failure
  // would make the count 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(place.path()), fs::directory_iterator()), 1);
}

TEST_F(SetupFixture, ToolPrintsWhatItDidAndRefusesAWrongCommandLine) {
  // The views in `args` point into these strings, so `words` must outlive the call to the tool.
  std::vector<std::string> words = {"--home", home.string(), "--bin", binaries.string(), "--courses", courses.string()};
  std::vector<std::string_view> args(words.begin(), words.end());
  std::ostringstream out, err;
  EXPECT_EQ(runSetupTool(args, out, err), 0);
  // Searching backwards from position 0 can only match at the start, so a result of 0 means the
  // output begins with this text.
  EXPECT_EQ(out.str().rfind("Machine folder " + home.string() + " made", 0), 0u) << out.str();
  EXPECT_EQ(err.str(), "");
  // In turn: an option without its value, the same after a complete pair, an unknown option, and
  // an option given twice. Each gets fresh streams, so usage text from an earlier case can't
  // satisfy a later one.
  for (std::vector<std::string_view> wrong : std::vector<std::vector<std::string_view>>{
           {"--bin"}, {"--bin", "b", "--courses"}, {"--bin", "b", "--courses", "c", "--colour", "x"},
           {"--bin", "b", "--bin", "b", "--courses", "c"}}) {
    std::ostringstream none, usage;
    EXPECT_EQ(runSetupTool(wrong, none, usage), 2);
    EXPECT_NE(usage.str().find("usage: ks-setup"), std::string::npos);
  }
}

TEST(SampleCourse, IsTheInstalledOneBesideBinElseTheBuildFolders) {
  TempFolder place;
  fs::create_directories(place / "bin");
  // The build folder's path is returned although no such folder exists yet. It is a fallback, not
  // a search result, and it gives way once the shared folder beside bin is there.
  EXPECT_EQ(sampleCourseBeside(place / "bin"), place / "bin" / "courses");
  fs::create_directories(place / "share" / "kestrune" / "courses");
  EXPECT_EQ(sampleCourseBeside(place / "bin"), place / "share" / "kestrune" / "courses");
}

}  // namespace
}  // namespace ks::setup
