/*
 * Maps DOS file names, a drive letter and an 8.3 name, onto folders of the host and does the file
 * work there. Nearly every call goes through resolve, which parses the name, finds the drive's
 * folder and picks the host file whose spelling matches without regard to case. Calls that change
 * a disk ask checkWritable before they touch it, while openRandom and openRandomExisting hand the
 * protection on to the file they open. Failures come out as SystemError or through raiseOsError,
 * whose flag is true where the call was changing the disk. The drive map, current drive and set of
 * protected drives are shared by these calls.
 */
#include "platform/dos/dos.h"
#include "platform/dos/pair_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <set>

#include "platform/dos/os_error.h"
#include "platform/error.h"
#include "platform/program_starter.h"
#include "platform/ascii_case.h"

namespace ks {
namespace {

std::string upperCase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), asciiUpper);
  return result;
}

// Follows symbolic links, and any failure of stat, a missing file included, counts as no.
bool isRegularFile(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The DOS name a folder entry answers to, when it has one: an 8.3 name DOS could have written.
std::optional<DosName> entryName(const std::string& entry) {
  try {
    DosName name = parseDosName(entry);
    // A host name that parses but would be written back differently is not listed, and neither is
    // one that carries a drive. Case alone does not matter: lesson.bas answers to LESSON.BAS.
    if (name.drive != 0 || name.fileName() != upperCase(entry)) return std::nullopt;
    return name;
  } catch (const SystemError&) {
    return std::nullopt;
  }
}

// A FILES pattern as DOS reads it: 8 + 3 positions, * filling the rest of its part with ?.
struct Pattern {
  char drive = 0;
  std::string positions;  // 11 characters: name then extension, ? for any

  bool matches(const DosName& name) const {
    // The listing form has one character between the 8 name positions and the extension. Taking it
    // out lines the form up with the 11 positions of the pattern.
    std::string form = name.listingForm();
    form.erase(8, 1);
    for (std::size_t i = 0; i < positions.size(); ++i)
      if (positions[i] != '?' && positions[i] != form[i]) return false;
    return true;
  }
};

// One part of a pattern, in capitals and exactly `length` long: for length 8, "ab" gives AB and
// six blanks, "a*" gives A and seven question marks. Whatever follows a * or the last position is
// dropped without being checked. `whole` serves only the error text.
std::string patternPart(std::string_view part, std::size_t length, std::string_view whole) {
  std::string result;
  for (char c : part) {
    if (result.size() == length) break;
    if (c == '*') {
      result.resize(length, '?');
      break;
    }
    if (c != '?' && !isDosNameCharacter(c)) throw SystemError(ERR_BAD_FILE_NAME, std::string(whole));
    result += asciiUpper(c);
  }
  result.resize(length, ' ');
  return result;
}

// The names in a folder; raises the system's code when it cannot be read.
std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) raiseOsError(errno, false, folder);
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  return names;
}

Pattern parsePattern(std::string_view text) {
  Pattern pattern;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() >= 2 && text[1] == ':') {
    char letter = asciiUpper(text[0]);
    if (letter < 'A' || letter > 'Z') throw SystemError(ERR_BAD_FILE_NAME, std::string(text));
    pattern.drive = letter;
    text.remove_prefix(2);
  }
  // A drive alone, such as "B:", asks for all its files too.
  if (text.empty()) text = "*.*";
  auto dot = text.find('.');
  std::string_view name = text.substr(0, dot);
  // Without a dot the extension is three blanks, so "LES*" matches only names that have no
  // extension.
  std::string_view extension = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  if (extension.find('.') != std::string_view::npos) throw SystemError(ERR_BAD_FILE_NAME, std::string(text));
  pattern.positions = patternPart(name, 8, text) + patternPart(extension, 3, text);
  return pattern;
}

}  // namespace

// Only the current drive is turned into a capital. The keys of the map are kept as they come and
// must be capitals for the current drive to be found among them.
Dos::Dos(std::map<char, std::filesystem::path> drives, char currentDrive)
    : drives_(std::move(drives)), currentDrive_(asciiUpper(currentDrive)) {}

// The folder is looked at again on each call, so a drive whose folder disappears while the program
// runs becomes "not ready" from then on.
std::filesystem::path Dos::driveFolder(char drive) const {
  char letter = drive == 0 ? currentDrive_ : drive;
  auto found = drives_.find(letter);
  if (found == drives_.end()) throw SystemError(ERR_DISK_NOT_READY, std::string(1, letter) + ": not ready");
  struct stat info {};
  if (::stat(found->second.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    throw SystemError(ERR_DISK_NOT_READY, std::string(1, letter) + ": not ready");
  return found->second;
}

// A file that does not exist is no error here: the result is then the path in capitals, which is
// the name a new file gets. Callers that need an existing file check for it themselves.
std::filesystem::path Dos::resolve(std::string_view dosName) const {
  DosName name = parseDosName(dosName);
  std::filesystem::path folder = driveFolder(name.drive);
  std::string wanted = name.fileName();
  std::filesystem::path exact = folder / wanted;
  if (::access(exact.c_str(), F_OK) == 0) return exact;
  // Case-insensitive: of several spellings the first in name order wins, every time.
  std::set<std::string> spellings;
  // The folder is read in no promised order, so the sorted set is what makes the choice
  // repeatable. With Lesson.bas and lesson.bas present the first is taken, as capitals sort before
  // small letters.
  for (const auto& host : folderEntries(folder))
    if (host.size() == wanted.size() && upperCase(host) == wanted) spellings.insert(host);
  return spellings.empty() ? exact : folder / *spellings.begin();
}

// A folder of that name counts as absent. A bad name or a drive that is not ready still raises.
bool Dos::exists(std::string_view dosName) const { return isRegularFile(resolve(dosName)); }

FieldReader Dos::openInput(std::string_view dosName) const { return FieldReader(readBytes(dosName)); }

std::vector<std::uint8_t> Dos::readBytes(std::string_view dosName) const {
  std::filesystem::path path = resolve(dosName);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) raiseOsError(errno, false, path);
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Kept before the close, which may change errno.
      int error = errno;
      ::close(fd);
      raiseOsError(error, false, path);
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  ::close(fd);
  return bytes;
}

// Writes into the file itself, so the old contents are gone once it is open; replaceBytes goes
// through a FileReplacement instead. The protection check has to come before the open, because
// O_TRUNC already empties the file.
void Dos::writeBytes(std::string_view dosName, std::span<const std::uint8_t> bytes) const {
  std::filesystem::path path = resolve(dosName);
  checkWritable(parseDosName(dosName));
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) raiseOsError(errno, true, path);
  if (const int error = writeWhole(fd, {reinterpret_cast<const char*>(bytes.data()), bytes.size()})) {
    ::close(fd);
    raiseOsError(error, true, path);
  }
  // EINVAL means that this kind of file cannot be synced, which is not a failed write.
  if (::fsync(fd) != 0 && errno != EINVAL) {
    int error = errno;
    ::close(fd);
    raiseOsError(error, true, path);
  }
  // Some file systems report a failed write only at the close, so its result counts as well.
  if (::close(fd) != 0) raiseOsError(errno, true, path);
}

void Dos::replaceBytes(std::string_view dosName, std::span<const std::uint8_t> bytes) const {
  FileReplacement file = replacement(dosName);
  file.write(bytes);
  file.commit();
}

FileReplacement Dos::replacement(std::string_view dosName) const {
  std::filesystem::path path = resolve(dosName);
  checkWritable(parseDosName(dosName));
  return FileReplacement(path);
}

// Both names are resolved and both drives checked before either file is touched, so a protected
// second drive leaves the first file as it was.
void Dos::replacePair(std::string_view first, std::span<const std::uint8_t> firstBytes, std::string_view second,
                      std::span<const std::uint8_t> secondBytes) const {
  const std::filesystem::path firstPath = resolve(first);
  const std::filesystem::path secondPath = resolve(second);
  checkWritable(parseDosName(first));
  checkWritable(parseDosName(second));
  PairReplacement::replace(firstPath, firstBytes, secondPath, secondBytes);
}

void Dos::finishPair(std::string_view first) const {
  if (isWriteProtected(parseDosName(first))) return;
  PairReplacement::finish(resolve(first));
}

// Drive 0 is replaced by the current drive before the two are compared, so with B current, "X" to
// "B:Y" stays on one drive. That is also why checking the target's drive for protection covers the
// source.
void Dos::rename(std::string_view from, std::string_view to) const {
  const DosName source = parseDosName(from);
  const DosName target = parseDosName(to);
  const char sourceDrive = source.drive == 0 ? currentDrive_ : source.drive;
  const char targetDrive = target.drive == 0 ? currentDrive_ : target.drive;
  if (sourceDrive != targetDrive) throw SystemError(ERR_BAD_FILE_NAME, std::string(to));
  std::filesystem::path sourcePath = resolve(from);
  if (!isRegularFile(sourcePath)) throw SystemError(ERR_FILE_NOT_FOUND, sourcePath.string());
  checkWritable(target);
  // Resolved like any other name, so a file already there in another spelling is the one replaced,
  // not left beside the new one.
  std::filesystem::path targetPath = resolve(to);
  if (::rename(sourcePath.c_str(), targetPath.c_str()) != 0) raiseOsError(errno, true, targetPath);
  // The new name is on the disk too, not only the data.
  int folder = ::open(targetPath.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename has already happened, so a folder that cannot be opened or synced raises nothing.
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

long long Dos::modifiedTime(std::string_view dosName) const {
  std::filesystem::path path = resolve(dosName);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) raiseOsError(errno, false, path);
  if (!S_ISREG(info.st_mode)) throw SystemError(ERR_FILE_NOT_FOUND, path.string());
  return static_cast<long long>(info.st_mtime);
}

CalendarDate Dos::fileDate(long long modified) {
  const std::time_t when = static_cast<std::time_t>(modified);
  std::tm local {};
  // A time that cannot be converted gives the default CalendarDate, 1 January 1985. Otherwise the
  // result is in local time; the system counts years from 1900 and months from 0, so 85 and 0
  // become 1985 and 1.
  if (!::localtime_r(&when, &local)) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void Dos::setWriteProtected(char drive, bool on) {
  if (on) {
    writeProtected_.insert(asciiUpper(drive));
  } else {
    writeProtected_.erase(asciiUpper(drive));
  }
}

bool Dos::isWriteProtected(const DosName& name) const {
  return writeProtected_.contains(name.drive == 0 ? currentDrive_ : name.drive);
}

void Dos::checkWritable(const DosName& name) const {
  if (!isWriteProtected(name)) return;
  const char drive = name.drive == 0 ? currentDrive_ : name.drive;
  throw SystemError(ERR_WRITE_PROTECTED, std::string(1, drive) + ": write-protected");
}

std::unique_ptr<FieldWriter> Dos::openOutput(std::string_view dosName, bool append) const {
  std::filesystem::path path = resolve(dosName);
  checkWritable(parseDosName(dosName));
  return std::make_unique<FieldWriter>(path, append);
}

void Dos::removeLeftovers(std::string_view dosName) const {
  try {
    // Asked before resolve, so a protected drive is left alone without its folder being looked at.
    if (isWriteProtected(parseDosName(dosName))) return;
    FileReplacement::removeLeftovers(resolve(dosName));
  } catch (const SystemError&) {
    // Not ready or a bad name: nothing of this file can be there to take away.
  }
}

std::unique_ptr<FieldWriter> Dos::openOutputInPlace(std::string_view dosName) const {
  std::filesystem::path path = resolve(dosName);
  checkWritable(parseDosName(dosName));
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) raiseOsError(errno, true, path);
  ::close(fd);
  // Appending to the emptied file writes every line where it stays.
  return std::make_unique<FieldWriter>(path, true);
}

// A protected drive does not raise here: the file is told of the protection as it is opened.
std::unique_ptr<RandomFile> Dos::openRandom(std::string_view dosName, int recordLength) const {
  auto file = std::make_unique<RandomFile>(resolve(dosName), recordLength, isWriteProtected(parseDosName(dosName)));
  file->setLockPatience(lockPatience_);
  return file;
}

std::unique_ptr<RandomFile> Dos::openRandomExisting(std::string_view dosName, int recordLength) const {
  std::filesystem::path path = resolve(dosName);
  // Checked before the RandomFile is made, so a missing file raises "file not found" at this
  // point.
  if (!isRegularFile(path)) throw SystemError(ERR_FILE_NOT_FOUND, path.string());
  auto file = std::make_unique<RandomFile>(path, recordLength, isWriteProtected(parseDosName(dosName)));
  file->setLockPatience(lockPatience_);
  return file;
}

void Dos::remove(std::string_view dosName) const {
  std::filesystem::path path = resolve(dosName);
  // A missing file is reported ahead of write protection when both apply.
  if (!isRegularFile(path)) throw SystemError(ERR_FILE_NOT_FOUND, path.string());
  checkWritable(parseDosName(dosName));
  if (::unlink(path.c_str()) != 0) raiseOsError(errno, true, path);
}

std::vector<std::string> Dos::list(std::string_view pattern) const {
  Pattern wanted = parsePattern(pattern);
  std::filesystem::path folder = driveFolder(wanted.drive);
  // The set sorts the names and merges spellings: a.bas and A.BAS on the host are listed once, as
  // A.BAS.
  std::set<std::string> names;
  for (const auto& host : folderEntries(folder)) {
    auto name = entryName(host);
    if (name && wanted.matches(*name) && isRegularFile(folder / host)) names.insert(name->fileName());
  }
  return {names.begin(), names.end()};
}

void Dos::startProgram(std::string_view dosName, ProgramStarter& starter, const ProgramEnvironment& environment) const {
  std::filesystem::path path = resolve(dosName);
  if (!isRegularFile(path)) throw SystemError(ERR_FILE_NOT_FOUND, path.string());
  starter.start(path, environment);
}

}  // namespace ks
