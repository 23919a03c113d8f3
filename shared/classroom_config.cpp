/*
 * Turns classroom.conf into a ClassroomConfig and back, and hashes and checks the classroom's
 * secrets. Parsing starts from the struct's defaults and lets the file's lines override them;
 * classroomConfigText writes the same keys, so a key added to one belongs in the other too.
 * changeClassroomConfig ties the parts together: holding a lock on a separate file, it loads the
 * configuration, lets the caller's function change it, and saves it through a new file renamed
 * over the old one.
 */
#include "shared/classroom_config.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <sodium.h>
#include <sys/stat.h>

#include "platform/dos/file_lock.h"
#include "platform/error.h"

namespace ks {
namespace {

constexpr int MAX_SESSIONS = 10'000;
constexpr int MAX_TRIES = 1'000;
constexpr long MAX_IDLE_SECONDS = 7 * 24 * 3600;
// Argon2id at two passes over 19 MiB: the sign-in of a whole class stays quick on one core,
// while a stolen classroom.conf still costs a guesser that much per try.
constexpr unsigned long long HASH_PASSES = 2;
// In bytes, as crypto_pwhash_str takes it: 19,922,944, which the hash string records as m=19456
// (KiB).
constexpr std::size_t HASH_MEMORY = 19u * 1024 * 1024;

// sodium_init returns 1 when the library is already started, so calling this before each use does
// no harm; a negative result alone is a failure.
void needSodium() {
  if (sodium_init() < 0) throw ClassroomError("libsodium cannot be started");
}
constexpr long MAX_MEMORY_MB = 1L << 20;
constexpr long MAX_CPU_SECONDS = 7 * 24 * 3600;
constexpr long MAX_PROCESSES = 10'000;
constexpr long MAX_OPEN_FILES = 1L << 20;
constexpr long MAX_PAUSE_SECONDS = 24 * 3600;
// Also the ceiling of page_idle_seconds, whose floor is 2 so that half of it, when the page is
// pinged, is still a whole second.
constexpr long MAX_REQUEST_SECONDS = 3600;
constexpr int MAX_CONNECTIONS = 1'000'000;

// Returns a view into the caller's text, so that text must outlive the result. A carriage return
// is dropped at the end, which lets a file with CRLF line ends parse like any other.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The message reads like "classroom.conf:12: unknown key ...", with the path as the caller gave
// it.
[[noreturn]] void fail(const std::filesystem::path& file, int line, const std::string& why) {
  throw ClassroomError(file.string() + ":" + std::to_string(line) + ": " + why);
}

// Accepts a whole decimal number within low and high, both included. from_chars stops at the first
// character that does not fit, so the end check is what refuses "600s"; an empty value or one too
// large for a long comes back as an error.
long numberOf(std::string_view value, long low, long high, const std::filesystem::path& file, int line) {
  long number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc{} || end != value.data() + value.size() || number < low || number > high)
    fail(file, line, "\"" + std::string(value) + "\" is not a number from " + std::to_string(low) + " to " + std::to_string(high));
  return number;
}

// Takes numeric IPv4 or IPv6 addresses; host names are refused, since inet_pton looks nothing up.
// Sixteen bytes hold the longer of the two forms.
bool isIpAddress(const std::string& text) {
  unsigned char address[16];
  return ::inet_pton(AF_INET, text.c_str(), address) == 1 || ::inet_pton(AF_INET6, text.c_str(), address) == 1;
}

// Addresses parted by blanks or commas.
std::vector<std::string> addressesOf(std::string_view value, const std::filesystem::path& file, int line) {
  std::vector<std::string> addresses;
  while (!value.empty()) {
    const std::size_t end = value.find_first_of(" \t,");
    std::string address(value.substr(0, end));
    // Without the npos case, end + 1 would wrap round to 0 and the last address would be read
    // again for ever.
    value = end == std::string_view::npos ? std::string_view{} : value.substr(end + 1);
    if (address.empty()) continue;
    if (!isIpAddress(address)) fail(file, line, "\"" + address + "\" is not an IP address");
    addresses.push_back(std::move(address));
  }
  return addresses;
}

}  // namespace

ClassroomConfig parseClassroomConfig(std::string_view text, const std::filesystem::path& file) {
  ClassroomConfig config;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so error messages give the line an
    // editor shows.
    ++lineNumber;
    // A # cuts the line wherever it stands, inside a value too, so no value can contain one.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = trimmed(line);
    if (line.empty()) continue;
    // The split is at the first equals sign, because an Argon2id string has more of them
    // (m=19456,t=2,p=1) that must stay in the value.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) fail(file, lineNumber, "a line of key = value was expected");
    const std::string_view key = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    // A branch overwrites its field, so a repeated key keeps its last value (a second proxy line
    // replaces the first list) and an absent key keeps the default. The final else refuses a
    // misspelt key, which would otherwise leave a default in force unnoticed.
    if (key == "listen") config.listen = value;
    else if (key == "passphrase") config.passphraseHash = value;
    else if (key == "instructor_password") config.instructorPasswordHash = value;
    else if (key == "idle_seconds") config.idleTime = std::chrono::seconds(numberOf(value, 1, MAX_IDLE_SECONDS, file, lineNumber));
    else if (key == "max_sessions") config.maxSessions = static_cast<int>(numberOf(value, 1, MAX_SESSIONS, file, lineNumber));
    else if (key == "sign_in_tries") config.signInTries = static_cast<int>(numberOf(value, 1, MAX_TRIES, file, lineNumber));
    else if (key == "sign_in_pause_seconds") config.signInPause = std::chrono::seconds(numberOf(value, 1, MAX_PAUSE_SECONDS, file, lineNumber));
    else if (key == "sign_in_longest_pause_seconds") config.signInLongestPause = std::chrono::seconds(numberOf(value, 1, MAX_PAUSE_SECONDS, file, lineNumber));
    else if (key == "request_seconds") config.requestTime = std::chrono::seconds(numberOf(value, 1, MAX_REQUEST_SECONDS, file, lineNumber));
    else if (key == "page_idle_seconds") config.pageIdleTime = std::chrono::seconds(numberOf(value, 2, MAX_REQUEST_SECONDS, file, lineNumber));
    else if (key == "connections_before_sign_in") config.waitingConnections = static_cast<int>(numberOf(value, 1, MAX_CONNECTIONS, file, lineNumber));
    else if (key == "connections_before_sign_in_per_address") config.waitingPerAddress = static_cast<int>(numberOf(value, 1, MAX_CONNECTIONS, file, lineNumber));
    else if (key == "origin") config.origin = value;
    else if (key == "proxy") config.proxies = addressesOf(value, file, lineNumber);
    else if (key == "memory_mb") config.limits.memoryMegabytes = numberOf(value, 16, MAX_MEMORY_MB, file, lineNumber);
    else if (key == "cpu_seconds") config.limits.cpuSeconds = numberOf(value, 1, MAX_CPU_SECONDS, file, lineNumber);
    else if (key == "processes") config.limits.processes = numberOf(value, 4, MAX_PROCESSES, file, lineNumber);
    else if (key == "open_files") config.limits.openFiles = numberOf(value, 32, MAX_OPEN_FILES, file, lineNumber);
    else fail(file, lineNumber, "unknown key \"" + std::string(key) + "\"");
  }
  // The passphrase is the one required key; an empty instructor password means that none is set
  // yet.
  if (config.passphraseHash.empty()) throw ClassroomError(file.string() + ": no passphrase: make one with ks-setup --classroom");
  return config;
}

ClassroomConfig loadClassroomConfig(const std::filesystem::path& classroom) {
  const std::filesystem::path file = classroom / CLASSROOM_CONF;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ClassroomError(file.string() + ": cannot be read (is " + classroom.string() + " a classroom made by ks-setup --classroom?)");
  std::ostringstream text;
  // An empty file puts no characters in text, and the parser then reports the missing passphrase.
  text << in.rdbuf();
  return parseClassroomConfig(text.str(), file);
}

// Builds the file from the struct alone, so remarks someone added to classroom.conf by hand are
// gone after a save. Values are not range-checked here: one set in code outside the parser's
// limits is written, then refused at the next load.
std::string classroomConfigText(const ClassroomConfig& config) {
  std::string text =
      "# Kestrune web classroom, served by ks-web. Lines of key = value; # starts a comment.\n"
      "\n"
      "# The address and port ks-web listens on (ks-web --listen overrides it). 0.0.0.0:8080\n"
      "# lets the students' computers in; 127.0.0.1 keeps the classroom to this computer.\n"
      "listen = " + config.listen + "\n"
      "\n"
      "# The class passphrase, as an Argon2id hash: ks-setup --classroom DIR --passphrase-file FILE\n"
      "# sets a new one. The passphrase itself is kept nowhere.\n"
      "passphrase = " + config.passphraseHash + "\n"
      "\n"
      "# The instructor's password for the page /instructor, as an Argon2id hash:\n"
      "# ks-web --classroom DIR --set-instructor-password sets it.\n" +
      (config.instructorPasswordHash.empty() ? std::string("# instructor_password =\n")
                                             : "instructor_password = " + config.instructorPasswordHash + "\n") +
      "\n"
      "# A page away longer than this (a closed laptop, a lost network) ends the student's program.\n"
      "idle_seconds = " + std::to_string(config.idleTime.count()) + "\n"
      "\n"
      "# Students signed in at once, and refused sign-ins from one address in a minute before\n"
      "# it has to wait (right ones do not count).\n"
      "max_sessions = " + std::to_string(config.maxSessions) + "\n"
      "sign_in_tries = " + std::to_string(config.signInTries) + "\n"
      "\n"
      "# An address that comes to that limit a second time is paused: its sign-ins are refused\n"
      "# unheard for this long, each pause after twice the one before, up to the longest. An\n"
      "# address quiet for the longest pause is forgotten.\n"
      "sign_in_pause_seconds = " + std::to_string(config.signInPause.count()) + "\n"
      "sign_in_longest_pause_seconds = " + std::to_string(config.signInLongestPause.count()) + "\n"
      "\n"
      "# A request has this long to arrive whole (its head and body), and a connection waits this\n"
      "# long for its next request; a page's WebSocket that says nothing for page_idle_seconds\n"
      "# (it is pinged at half of it, and browsers answer by themselves) is dropped.\n"
      "request_seconds = " + std::to_string(config.requestTime.count()) + "\n"
      "page_idle_seconds = " + std::to_string(config.pageIdleTime.count()) + "\n"
      "\n"
      "# Connections not signed in yet (a page loading, the sign-in form), in all and from one\n"
      "# address; one past either is closed at once. A signed-in page's connections do not count.\n"
      "connections_before_sign_in = " + std::to_string(config.waitingConnections) + "\n"
      "connections_before_sign_in_per_address = " + std::to_string(config.waitingPerAddress) + "\n"
      "\n"
      "# The address the students open, when ks-web is behind a proxy that changes it\n"
      "# (https://class.example.org); left out, the address the browser asked for.\n";
  // An unset origin is written as a commented example, which parses back to the empty default.
  text += config.origin.empty() ? "# origin = https://class.example.org\n" : "origin = " + config.origin + "\n";
  text +=
      "\n"
      "# The IP addresses of the proxies in front of ks-web (blanks or commas between them): a\n"
      "# request from one of them is the student's computer's that its X-Forwarded-For names last,\n"
      "# for the limit of refused sign-ins and the log. Left out, no header is believed.\n";
  if (config.proxies.empty()) {
    text += "# proxy = 127.0.0.1\n";
  } else {
    text += "proxy =";
    for (const std::string& address : config.proxies) text += " " + address;
    text += "\n";
  }
  const ProgramLimits& limits = config.limits;
  text +=
      "\n"
      "# What each student's programs may use: memory (megabytes of address space of a process),\n"
      "# processor time (seconds, over the whole session), processes at once, open files of a\n"
      "# process. A program that goes past them ends, and the student's page says so.\n"
      "memory_mb = " + std::to_string(limits.memoryMegabytes) + "\n"
      "cpu_seconds = " + std::to_string(limits.cpuSeconds) + "\n"
      "processes = " + std::to_string(limits.processes) + "\n"
      "open_files = " + std::to_string(limits.openFiles) + "\n";
  return text;
}

// A random salt goes into the string, so hashing the same secret twice gives different results;
// compare through classroomSecretIs, not by equality.
std::string hashClassroomSecret(std::string_view secret) {
  needSodium();
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, secret.data(), secret.size(), HASH_PASSES, HASH_MEMORY) != 0)
    throw ClassroomError("not enough memory to hash the passphrase");
  return hash;
}

// The salt and costs are read from the stored string, so hashes made before a change of
// HASH_PASSES or HASH_MEMORY still verify. An empty hash matches nothing, not even an empty typed
// secret.
bool classroomSecretIs(const std::string& hash, std::string_view typed) {
  needSodium();
  return !hash.empty() && crypto_pwhash_str_verify(hash.c_str(), typed.data(), typed.size()) == 0;
}

void saveClassroomConfig(const std::filesystem::path& classroom, const ClassroomConfig& config) {
  const std::filesystem::path file = classroom / CLASSROOM_CONF;
  // A name of its own beside the file (mkstemp: readable by its owner only), so that two writers
  // never write into one new file.
  std::string fresh = (classroom / ("." + std::string(CLASSROOM_CONF) + ".XXXXXX")).string();
  // mkstemp writes the chosen name over the X's in fresh, which from here on names the real file.
  // Standing in the same folder keeps the later rename within one file system.
  const int fd = ::mkstemp(fresh.data());
  if (fd < 0) throw ClassroomError("cannot write " + file.string() + ": " + std::strerror(errno));
  // Hides the parser's fail within this function. The reason is built before the call, so close
  // and unlink cannot disturb the errno it came from. Use it only while fd is open.
  const auto fail = [&](const std::string& why) {
    ::close(fd);
    ::unlink(fresh.c_str());
    throw ClassroomError("cannot write " + file.string() + ": " + why);
  };
  const std::string text = classroomConfigText(config);
  // write may take less than it was given, so done moves on by what was accepted. An interrupted
  // call is repeated; a result of 0 counts as failure, or the loop might never end.
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) fail(std::strerror(errno));
    done += static_cast<std::size_t>(wrote);
  }
  // The file stays its owner's: one written by root (sudo) for a classroom that a service's user
  // serves would be a file that server can no longer read.
  struct stat old {};
  if (::stat(file.c_str(), &old) == 0 && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0)
    fail("it belongs to another user (" + std::to_string(old.st_uid) + "): run this as that user");
  // The contents are forced to disk before the rename, so that a crash does not leave the final
  // name on a file whose data never arrived.
  if (::fsync(fd) != 0) fail(std::strerror(errno));
  // The fail above is not used here, as it would close the descriptor a second time.
  if (::close(fd) != 0) {
    ::unlink(fresh.c_str());
    throw ClassroomError("cannot write " + file.string() + ": " + std::strerror(errno));
  }
  // The rename swaps the files in one step: a reader opening classroom.conf gets the old text or
  // the new one whole, which is why loadClassroomConfig needs no lock.
  if (::rename(fresh.c_str(), file.c_str()) != 0) {
    // Kept first, because unlink may change errno.
    const int error = errno;
    ::unlink(fresh.c_str());
    throw ClassroomError("cannot replace " + file.string() + ": " + std::strerror(error));
  }
}

void changeClassroomConfig(const std::filesystem::path& classroom, const std::function<void(ClassroomConfig&)>& change) {
  // The lock has a file of its own because saving replaces classroom.conf: a lock on the old file
  // would not hold off a writer that opens the new one. For the same reason the lock file is left
  // in place afterwards.
  const std::filesystem::path lockFile = classroom / ".classroom.conf.lock";
  // Opened for writing because a write lock needs it; O_NOFOLLOW refuses a symbolic link under
  // this name, and O_CLOEXEC keeps the descriptor out of programs started meanwhile.
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw ClassroomError("cannot open " + lockFile.string() + ": " + std::strerror(errno));
  // Closes the descriptor, and with it gives up the lock, on every way out, including exceptions
  // from the load, the change or the save.
  struct Closing {
    int fd;
    ~Closing() { ::close(fd); }
  } closing{fd};
  // Made by root (sudo) in a classroom of another user: that user's server must open it too.
  struct stat conf {}, lock {};
  // If classroom.conf is missing, the owner is left alone and the load below reports the trouble.
  if (::stat((classroom / CLASSROOM_CONF).c_str(), &conf) == 0 && ::fstat(fd, &lock) == 0 &&
      (lock.st_uid != conf.st_uid || lock.st_gid != conf.st_gid) && ::fchown(fd, conf.st_uid, conf.st_gid) != 0) {
    // Not this user's to give away: the lock serves this writer all the same.
  }
  // Turned into a ClassroomError so that callers meet the same type as for the other failures
  // here.
  try {
    waitForLock(fd, F_WRLCK, lockFile);
  } catch (const SystemError& error) {
    throw ClassroomError("cannot lock " + lockFile.string() + ": " + error.what());
  }
  // Read only once the lock is held: if another writer has just set a new passphrase, a copy read
  // earlier would put the old one back. If change throws, nothing has been written.
  ClassroomConfig config = loadClassroomConfig(classroom);
  change(config);
  saveClassroomConfig(classroom, config);
}

}  // namespace ks
