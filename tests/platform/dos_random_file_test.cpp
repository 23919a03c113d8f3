#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/error.h"
#include "tests/support/error_of.h"
#include "tests/support/file_limits.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

using test::errorOf;

class RandomFiles : public ::testing::Test {
 protected:
  test::TempFolder home;
  // Members are built in the order they are declared, so home must stay above dos, whose drive
  // table is made from its path.
  Dos dos{{{'B', home / "B"}}, 'B'};
  void SetUp() override { std::filesystem::create_directories(home / "B"); }
};

TEST_F(RandomFiles, RecordNLiesAtNMinusOneTimesTheLength) {
  auto file = dos.openRandom("B:LESSON.CBT", 10);  // created when missing
  file->write(3, bytes("third"));
  file->write(1, bytes("first-record-is-cut"));
  // Record 3 starts at (3 - 1) * 10 = 20, so bytes 10 to 19, which neither write touched, come
  // back as zeros. The 19 characters written to record 1 are cut to 10, and the 5 of "third" are
  // filled up with zeros, 30 bytes in all.
  std::string expected = std::string("first-reco") + std::string(10, '\0') + "third" + std::string(5, '\0');
  EXPECT_EQ(test::readFile(home / "B" / "LESSON.CBT"), expected);
  EXPECT_EQ(file->recordCount(), 3);
  EXPECT_EQ(file->read(3), bytes(std::string("third") + std::string(5, '\0')));
}

TEST_F(RandomFiles, RecordsPastTheEndReadAsZeroBytes) {
  test::writeFile(home / "B" / "INDEX.NDX", "0123456789abc");  // one record and three bytes
  auto file = dos.openRandomExisting("B:index.ndx", 10);
  EXPECT_EQ(file->read(2), bytes(std::string("abc") + std::string(7, '\0')));
  EXPECT_EQ(file->read(50), std::vector<std::uint8_t>(10, 0));
  // A last record that is only partly there still counts: 13 bytes at length 10 make 2 records.
  EXPECT_EQ(file->recordCount(), 2);
  EXPECT_EQ(test::readFile(home / "B" / "INDEX.NDX"), "0123456789abc");  // reading never grows it
}

TEST_F(RandomFiles, RecordNumbersFromOne) {
  auto file = dos.openRandom("B:X.DAT", 72);
  for (long record : {0L, -1L, 16777216L}) {
    EXPECT_EQ(errorOf([&] { file->read(record); }), ERR_BAD_RECORD_NUMBER) << record;
    EXPECT_EQ(errorOf([&] { file->write(record, bytes("x")); }), ERR_BAD_RECORD_NUMBER) << record;
  }
  // A record length of zero is refused at the opening, with another error than a bad record number
  // gets.
  EXPECT_EQ(errorOf([&] { dos.openRandom("B:X.DAT", 0); }), ERR_ILLEGAL_FUNCTION_CALL);
}

TEST_F(RandomFiles, KeptDataSurvivesReopening) {
  {
    // The block ends this file object before the reopening below, so the data read there comes
    // from the stored file.
    auto file = dos.openRandom("B:CLASS1", 72);
    file->write(2, std::vector<std::uint8_t>(72, 0xAB));
    file->sync();
  }
  EXPECT_EQ(dos.openRandomExisting("B:class1", 72)->read(2), std::vector<std::uint8_t>(72, 0xAB));
}

// A disk that fills up in the middle of a record: the kernel writes what fits, then refuses the
// rest. The file keeps its old bytes and length, whether the record was new at its end or ran
// past a last record cut short; once there is room the same write goes through.
TEST_F(RandomFiles, AWriteTheDiskCutsShortLeavesTheFileAsItWas) {
  struct Case {
    const char* name;
    std::size_t fileBytes;
    long record;
    std::size_t room;  // bytes the disk takes
  };
  const Case cases[] = {
      {"a new record at the end", 144, 3, 144 + 64},
      {"a record over a last one cut short", 100, 2, 120},
      {"no room at all", 144, 3, 144},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string before;
    for (std::size_t i = 0; i < c.fileBytes; ++i) before += static_cast<char>('a' + i % 26);
    test::writeFile(home / "B" / "CLASS1", before);
    auto file = dos.openRandomExisting("B:CLASS1", 72);
    {
      const test::FileSizeLimit full(c.room);
      EXPECT_EQ(errorOf([&] { file->write(c.record, std::vector<std::uint8_t>(72, '#')); }), ERR_DISK_FULL);
    }
    EXPECT_EQ(test::readFile(home / "B" / "CLASS1"), before);
    file->write(c.record, std::vector<std::uint8_t>(72, '#'));
    EXPECT_EQ(test::readFile(home / "B" / "CLASS1"), before.substr(0, static_cast<std::size_t>(c.record - 1) * 72) + std::string(72, '#'));
  }
}

TEST(RandomFileDevice, DiskFullIs61) {
  // Linux fails writes to this device with "no space left", which gives a full disk without
  // filling one. The error must come out of write itself, not wait for a later sync or close.
  RandomFile file("/dev/full", 8);
  EXPECT_EQ(errorOf([&] { file.write(1, bytes("12345678")); }), ERR_DISK_FULL);
}

}  // namespace
}  // namespace ks

namespace ks {
namespace {

// Two open files of one record file stand for two machines of a classroom sharing it.
class RecordLocks : public ::testing::Test {
 protected:
  test::TempFolder home;
  Dos dos{{{'B', home / "B"}}, 'B'};
  std::unique_ptr<RandomFile> here;
  std::unique_ptr<RandomFile> there;
  void SetUp() override {
    // Forty bytes at a length of 10 make records 1 to 4.
    test::writeFile(home / "B" / "CLASS1", std::string(40, 'x'));
    // Holder and asker run in the same thread in the table test, so waiting could never help: with
    // no patience a refused lock fails at once.
    dos.setLockPatience(std::chrono::milliseconds(0));
    here = dos.openRandomExisting("B:CLASS1", 10);
    there = dos.openRandomExisting("B:CLASS1", 10);
  }
};

TEST_F(RecordLocks, AnExclusiveLockKeepsEveryOtherHolderOfItsRecordsOut) {
  struct Case {
    LockKind held;
    long heldRecord;
    // Number of records locked from heldRecord on: 1 and 2 here cover records 1 and 2.
    long heldCount;
    LockKind wanted;
    long wantedRecord;
    // True when the second lock is expected to be granted while the first is held.
    bool had;
  };
  const Case cases[] = {
      {LockKind::Exclusive, 2, 1, LockKind::Exclusive, 2, false},
      {LockKind::Exclusive, 2, 1, LockKind::Shared, 2, false},
      {LockKind::Shared, 2, 1, LockKind::Exclusive, 2, false},
      {LockKind::Shared, 1, 1, LockKind::Shared, 1, true},
      {LockKind::Exclusive, 2, 1, LockKind::Exclusive, 3, true},   // another student's record
      {LockKind::Exclusive, 1, 2, LockKind::Exclusive, 2, false},  // a lock of records 1 and 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "held " << c.heldRecord << " wanted " << c.wantedRecord);
    // The lock lasts as long as this object, which goes at the end of each pass and frees the
    // records for the next case. Without a name it would be released at once and the request below
    // would meet no conflict.
    const RecordLock held = here->lock(c.heldRecord, c.held, c.heldCount);
    if (c.had) {
      EXPECT_NO_THROW(there->lock(c.wantedRecord, c.wanted));
    } else {
      try {
        there->lock(c.wantedRecord, c.wanted);
        ADD_FAILURE() << "lock had";
      } catch (const RecordLocked& locked) {
        // The code is the same as for a write-protected drive; the exception type is what tells a
        // record held elsewhere from that.
        EXPECT_EQ(locked.code(), ERR_WRITE_PROTECTED);
      }
    }
  }
  // Every lock above went with its holder: each record can be had again.
  for (long record = 1; record <= 4; ++record) EXPECT_NO_THROW(there->lock(record, LockKind::Exclusive));
}

// The holder lets go only once the other side has been refused and waits: the lock is had by
// waiting, not by a first try that came too late to find it held.
TEST_F(RecordLocks, AWaitEndsWhenTheHolderLetsGo) {
  RecordLock held = here->lock(2, LockKind::Exclusive);
  there->setLockPatience(std::chrono::seconds(30));
  std::promise<void> refused;
  std::thread holder([&held, seen = refused.get_future()] {
    seen.wait();
    held.release();
  });
  int waits = 0;
  EXPECT_NO_THROW(there->lock(2, LockKind::Exclusive, 1, [&] {
    if (++waits == 1) refused.set_value();
  }));
  if (waits == 0) refused.set_value();
  holder.join();
  EXPECT_EQ(waits, 1);
}

TEST_F(RecordLocks, AFileThatCannotBeWrittenRefusesAnExclusiveLockWith70) {
  dos.setWriteProtected('B', true);
  auto readOnly = dos.openRandomExisting("B:CLASS1", 10);
  EXPECT_EQ(test::errorOf([&] { readOnly->lock(2, LockKind::Exclusive); }), ERR_WRITE_PROTECTED);
  EXPECT_NO_THROW(readOnly->lock(2, LockKind::Shared));
}

TEST_F(RecordLocks, AFilePutInTheOldOnesPlaceIsNoLongerTheOneOpen) {
  EXPECT_TRUE(here->stillNamed());
  test::writeFile(home / "B" / "NEW", std::string(40, 'y'));
  dos.rename("B:NEW", "B:CLASS1");
  EXPECT_FALSE(here->stillNamed());
  EXPECT_TRUE(dos.openRandomExisting("B:CLASS1", 10)->stillNamed());
  // The open file still reads the 40 old bytes, since a rename changes what the name leads to and
  // not the file already open.
  EXPECT_EQ(here->readAll(), std::vector<std::uint8_t>(40, 'x'));
}

}  // namespace
}  // namespace ks
