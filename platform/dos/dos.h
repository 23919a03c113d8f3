#pragma once
// DOS file and program services on today's machine: drives are folders of the machine folder,
// names d:NAME.EXT are resolved inside them (nothing outside a drive folder is ever opened).
//
// Files are written in one of two ways, by what they are:
// - Files written whole (VARS, vars2, bios, the chain file, lessons the Preparer makes, the
//   Author's sources, the record file ks-roster makes): the new file is written beside the old
//   one, under a name of this writer's own, and renamed over it (FileReplacement, under
//   FieldWriter's output, Dos::replacement and Bios). A program killed half way (a power cut, a
//   closed terminal) leaves the old file, a reader finds the old bytes or the new, never half of
//   each, and two machines replacing one file of a shared folder at once leave one of the two.
// - Records of random files (the student record file) and the lines of a demo file being made:
//   written in place, each whole with one write, and flushed. Several machines of a classroom
//   change one record file at once, each its own record under a lock (RandomFile::lock), which
//   a replaced file would lose; a demo file keeps every line made before the program stopped.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/clock.h"
#include "platform/dos/file_replacement.h"
#include "platform/error.h"
#include "platform/program_starter.h"

namespace ks {

// A name split as DOS reads it: drive letter (0 for the current drive), name part with padding
// blanks removed and cut to 8, extension cut to 3, all upper case.
struct DosName {
  char drive = 0;
  std::string name;
  std::string extension;
  std::string fileName() const;  // NAME.EXT (or NAME)
  // The 12 characters a directory listing shows: the name filled with blanks to 8, a period
  // (a blank when there is no extension) and the extension filled to 3.
  std::string listingForm() const;
};

// Parses a DOS name; raises 64 for a name DOS refuses.
DosName parseDosName(std::string_view text);
// A character DOS takes in a name or extension (not a blank, control character or one of
// "*+,./:;<=>?[\]|).
bool isDosNameCharacter(char c);

// One item of a text field file line: a string (written in quotes) or a number.
using Field = std::variant<std::string, double>;

// Reads a text field file (INPUT #): fields and whole lines. A field read skips leading blanks,
// CRs and LFs; a field or line stops after 255 characters, as a string could hold no more;
// reading past the end (the first 1Ah, or the end of the bytes) raises 62.
class FieldReader {
 public:
  explicit FieldReader(std::vector<std::uint8_t> bytes);
  // The next field as text: a quoted field up to its closing quote (quotes removed), any other
  // up to a comma or a line end (CR, LF or CR LF).
  std::string readString();
  // The next field as a number: it ends at a blank, a comma or a line end; text that is not a
  // number reads as 0 (as VAL does); raises 6 for a number too large.
  double readNumber();
  int readInteger();             // the next number as a signed 16-bit integer (rounded); 6 outside
  std::string readLine();        // LINE INPUT #: up to CR (LF or CR LF), bytes passed through untouched
  bool atEnd() const;            // EOF(): nothing left but an optional 1Ah

 private:
  void startField();             // skips to the start of the next field; raises 62 at the end
  std::string quoted();
  std::string until(bool blankEnds);
  void endField();               // past the comma or line end that closes the field
  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;          // the first 1Ah, or the size
};

// Writes a text field file (WRITE #, PRINT #); close adds one 1Ah. Opening raises 70 for a
// read-only file or folder, 71 for a drive that is not ready. A file opened for output replaces
// the old one only when it is closed (until then the old file stays, as a directory entry did
// on the PC), so a failed write never leaves half a file. Appending goes on from before the
// old file's closing 1Ah.
class FieldWriter {
 public:
  FieldWriter(std::filesystem::path path, bool append);
  ~FieldWriter();                // closes (adding 1Ah) if not closed yet; errors are lost then
  FieldWriter(const FieldWriter&) = delete;
  FieldWriter& operator=(const FieldWriter&) = delete;
  // Each line reaches the file at once; raises 61 (disk full), 70, 57.
  void write(std::span<const Field> items);  // one line: commas, quoted strings, CR LF
  void writeLine(std::string_view raw);      // the bytes as they are, then CR LF
  void sync();                               // what is written reaches the disk; raises 57/61
  void close();                              // adds 1Ah, flushes; raises 61/70/57

 private:
  void put(std::string_view bytes);
  std::filesystem::path path_;
  std::optional<FileReplacement> replacement_;  // output: the new file until it is closed
  int fd_ = -1;
  bool append_;
  bool closed_ = false;
  bool failed_ = false;                      // a write failed: closing keeps the old file
};

// A lock of records of a random file, held until it is destroyed (or moved from).
class RecordLock {
 public:
  RecordLock() = default;
  RecordLock(int fd, long long start, long long length) : fd_(fd), start_(start), length_(length) {}
  ~RecordLock() { release(); }
  RecordLock(RecordLock&& other) noexcept { *this = std::move(other); }
  RecordLock& operator=(RecordLock&& other) noexcept;
  RecordLock(const RecordLock&) = delete;
  RecordLock& operator=(const RecordLock&) = delete;
  void release();

 private:
  int fd_ = -1;
  long long start_ = 0;
  long long length_ = 0;
};

// The lock of a record that another program kept longer than the file's patience: code 70, as
// DOS's file sharing gave for a locked region, so that the write-protect handler's prompt asks
// the student to try again. Its message is its own (no sticker to remove).
class RecordLocked : public SystemError {
 public:
  explicit RecordLocked(const std::string& detail) : SystemError(ERR_WRITE_PROTECTED, detail) {}
};

enum class LockKind { Shared, Exclusive };

// A random-access file of fixed-length records (OPEN ... AS #n LEN = length).
//
// Records are written in place, each with one write of the whole record, so a reader finds a
// record as it was or as it became and never half of each, and a program killed between two
// records leaves every record whole. Programs on several machines sharing a course folder over
// the network take byte-range locks of the records they change (a lock of this open file, which
// NFS and SMB carry to the server), and read the records again under the lock before changing
// them.
class RandomFile {
 public:
  // Creates the file when missing. A file of a write-protected diskette opens for reading only:
  // its writes raise 70, and a missing one raises 70 too, since it cannot be made.
  RandomFile(std::filesystem::path path, int recordLength, bool writeProtected = false);
  ~RandomFile();
  RandomFile(const RandomFile&) = delete;
  RandomFile& operator=(const RandomFile&) = delete;
  int recordLength() const { return recordLength_; }
  // GET: record n (from 1); past the end of the file the record is all zero bytes.
  std::vector<std::uint8_t> read(long record);
  // Records n to n + count - 1 with one read, one after another, as read would give each.
  std::vector<std::uint8_t> readRecords(long record, long count);
  // PUT: record n; the bytes are cut or padded with zeros to the record length. Raises 70 on a
  // write-protected diskette or a read-only file. A write the disk cuts short (a full disk, 61)
  // or refuses half way leaves the file as it was: its old bytes, and its old length.
  void write(long record, std::span<const std::uint8_t> bytes);
  // The file cut to this many bytes (or filled with zero bytes up to it). Raises 70, 57 ...
  void truncate(long long length);
  // Records in the file, a last one that the file's end cuts short counted too.
  long recordCount() const;
  long long byteLength() const;  // the file's length in bytes
  // Every byte of the file as it is now, a last record cut short included.
  std::vector<std::uint8_t> readAll() const;
  void sync();                   // the data reaches the disk (fsync)

  // Locks count records from record n: shared to read them (any number of holders), exclusive
  // to change them (one holder, no shared ones). The lock belongs to this open file, so two
  // RandomFiles of one program exclude each other as two machines do. Waits while another holds
  // the records, up to the patience; then raises RecordLocked. An exclusive lock of a file open
  // for reading only raises 70 as its write would. waiting, when given, is called once when the
  // first try finds the records held, before the wait begins: a program tells its user there.
  RecordLock lock(long record, LockKind kind, long count = 1, const std::function<void()>& waiting = {});
  void setLockPatience(std::chrono::milliseconds patience) { lockPatience_ = patience; }
  // The file's name still names the file open here: nobody has put a new file in its place.
  bool stillNamed() const;

 private:
  std::vector<std::uint8_t> readAt(long long offset, long long count) const;  // up to count bytes
  // A write that failed part way: the bytes it overwrote back, the file cut to its old length.
  void putBack(long long offset, std::span<const std::uint8_t> old, long long oldLength);
  std::filesystem::path path_;
  int recordLength_;
  bool writeProtected_;
  int fd_ = -1;
  std::chrono::milliseconds lockPatience_{DEFAULT_LOCK_PATIENCE};

 public:
  // Long enough for another machine to write its records, short enough for a student to be told.
  static constexpr std::chrono::milliseconds DEFAULT_LOCK_PATIENCE{5000};
};

class Dos {
 public:
  // Drive letters mapped to folders; a letter with no folder is not ready (71).
  Dos(std::map<char, std::filesystem::path> drives, char currentDrive);

  char currentDrive() const { return currentDrive_; }
  // The host path of a DOS name: case-insensitive lookup of an existing file; for a new file
  // the upper-case name. Raises 64 (bad name), 71 (no such drive).
  std::filesystem::path resolve(std::string_view dosName) const;
  bool exists(std::string_view dosName) const;  // raises 64 and 71 as resolve does

  // OPEN FOR INPUT: the whole file (text files of the system are small). Raises 53, 71, 64.
  FieldReader openInput(std::string_view dosName) const;
  // BLOAD of a whole file, whatever its bytes and length. Raises 53, 71, 64.
  std::vector<std::uint8_t> readBytes(std::string_view dosName) const;
  // BSAVE: the file written whole and on the disk before this returns, under a new name or over
  // an old file of that name. Raises 70, 61, 71, 64, 57. A caller that must keep the old file
  // until the new one is whole uses replaceBytes or replacement.
  void writeBytes(std::string_view dosName, std::span<const std::uint8_t> bytes) const;
  // The file written whole beside the old one and renamed over it (FileReplacement): the old
  // file stays until the new one is whole on the disk. Raises as writeBytes does.
  void replaceBytes(std::string_view dosName, std::span<const std::uint8_t> bytes) const;
  // The new file of a replacement, for a caller that renames several files only once all are
  // written. Raises 70 behind a write-protect tab, 71, 64, and what creating the file raises.
  FileReplacement replacement(std::string_view dosName) const;
  // Two files of one drive that are only of use together (a lesson and its index) replaced as a
  // pair (PairReplacement): whoever opens them next finds both old or both new. Raises as
  // writeBytes does.
  void replacePair(std::string_view first, std::span<const std::uint8_t> firstBytes, std::string_view second,
                   std::span<const std::uint8_t> secondBytes) const;
  // Finishes a replacement of the pair whose first file this is that a writer stopped half way
  // left (PairReplacement::finish), before the pair is read. A write-protected diskette is left as
  // it is. Raises 64 and 71 as resolve does, and what renaming raises.
  void finishPair(std::string_view first) const;
  // NAME from AS to, both on the same drive; a file already called to is replaced in the same
  // step, so there is never a moment without one of the two. Raises 53 for a missing from, 70,
  // 71, 64, and 64 too when the drives differ.
  void rename(std::string_view from, std::string_view to) const;
  // When the file was last written, in seconds (only for comparing times and for showing them
  // with fileDate). Raises 53, 71, 64.
  long long modifiedTime(std::string_view dosName) const;
  // The local date of a time modifiedTime gave.
  static CalendarDate fileDate(long long modified);
  // OPEN FOR OUTPUT (replacing) or FOR APPEND. Replacing takes away what an earlier replacement
  // of the file, killed before it was done, left beside it.
  std::unique_ptr<FieldWriter> openOutput(std::string_view dosName, bool append = false) const;
  // Takes away what replacements of the file killed before they were done left beside it (in any
  // spelling; FileReplacement::removeLeftovers), never what another machine is writing now.
  // Raises nothing: a drive that is not ready or is write-protected keeps them for the next time.
  void removeLeftovers(std::string_view dosName) const;
  // OPEN FOR OUTPUT as the PC did it, for a file whose every line must stay on the disk even
  // when the program never closes it: the old file is emptied at once and written in place.
  std::unique_ptr<FieldWriter> openOutputInPlace(std::string_view dosName) const;
  // OPEN ... LEN = length (random access): the file is created when missing.
  std::unique_ptr<RandomFile> openRandom(std::string_view dosName, int recordLength) const;
  // As openRandom, but a missing file raises 53 instead of being created.
  std::unique_ptr<RandomFile> openRandomExisting(std::string_view dosName, int recordLength) const;
  // KILL. Raises 53 when missing.
  void remove(std::string_view dosName) const;
  // FILES: the NAME.EXT of every file matching a pattern such as "B:*.CBT" (? and * as DOS
  // reads them), sorted by name so that every listing of a drive comes in the same order. No
  // match gives an empty list; raises 71 for a drive that is not ready, 64 for a bad pattern.
  std::vector<std::string> list(std::string_view pattern) const;
  // Starts d:NAME.EXE in place of this program. Raises 53 when the file is missing.
  void startProgram(std::string_view dosName, ProgramStarter& starter, const ProgramEnvironment& environment = {}) const;
  // The write-protect tab of the diskette in a drive. While it is on, opening a file of the
  // drive for output, deleting one and writing a record of a random file opened then raise 70,
  // as on the PC; reading goes on. A read-only host folder does the same for an ordinary user
  // but not for root, so tests that must see 70 turn the tab on.
  void setWriteProtected(char drive, bool on);
  // How long the random files opened from now on wait for a record another program has locked.
  void setLockPatience(std::chrono::milliseconds patience) { lockPatience_ = patience; }

 private:
  std::filesystem::path driveFolder(char drive) const;  // raises 71 when it is not ready
  void checkWritable(const DosName& name) const;        // raises 70 behind a write-protect tab
  bool isWriteProtected(const DosName& name) const;
  std::map<char, std::filesystem::path> drives_;
  char currentDrive_;
  std::set<char> writeProtected_;
  std::chrono::milliseconds lockPatience_{RandomFile::DEFAULT_LOCK_PATIENCE};
};

// Turns an operating-system error number into the system's ErrorCode.
int errorCodeFromErrno(int osError, bool writing);

}  // namespace ks
