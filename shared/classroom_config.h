#pragma once
// A web classroom's folder, as ks-setup --classroom makes it and ks-web serves it:
//   classroom.conf  the listen address, the class passphrase's hash and the session limits
//   course/         the class's one course folder (lessons and record files), every student's B:
//   machine/        the machine folder each student's is copied from at the first sign-in
//   students/N/     student N's machine folder
//   instructor/     the instructor's machine: the machine/ programs and the instructor's
//                   programs on its drive A, drive B the class's course
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

inline constexpr std::string_view CLASSROOM_CONF = "classroom.conf";
inline constexpr std::string_view CLASSROOM_COURSE = "course";
inline constexpr std::string_view CLASSROOM_MACHINE = "machine";
inline constexpr std::string_view CLASSROOM_STUDENTS = "students";
inline constexpr std::string_view CLASSROOM_INSTRUCTOR = "instructor";
inline constexpr std::string_view DEFAULT_LISTEN = "127.0.0.1:8080";
// The instructor's programs on drive A of the instructor's machine, by their DOS names: no drive
// a student can reach holds them.
inline constexpr std::array<std::string_view, 3> INSTRUCTOR_PROGRAMS = {"KSREP.EXE", "KSAUTH.EXE", "KSPREP.EXE"};

// What each student's programs may use (each process but for `processes`, which counts those of
// one machine at once).
struct ProgramLimits {
  long memoryMegabytes = 512;  // address space
  long cpuSeconds = 600;       // processor time, over the whole session (KSMENU and KSPLAY are one process)
  long processes = 64;
  long openFiles = 256;

  bool operator==(const ProgramLimits&) const = default;
};

struct ClassroomConfig {
  std::string listen{DEFAULT_LISTEN};   // ADDRESS:PORT ([ADDRESS]:PORT for IPv6)
  std::string passphraseHash;           // Argon2id, in libsodium's string form; never the passphrase
  std::string instructorPasswordHash;   // the same for the instructor's page; empty: none set yet
  std::chrono::seconds idleTime{600};   // a page away longer ends its program
  int maxSessions = 200;                // students signed in at once
  int signInTries = 10;                 // per address and minute
  std::chrono::seconds signInPause{60};          // an address at the limit again waits this long,
  std::chrono::seconds signInLongestPause{900};  // twice as long each time after, up to this
  std::chrono::seconds requestTime{10};          // a request's head and body, or the wait for the next
  std::chrono::seconds pageIdleTime{40};         // a WebSocket silent this long (pinged at half) is dropped
  int waitingConnections = 2000;                 // connections not yet signed in, in all
  int waitingPerAddress = 1000;                  // ... and from one address
  std::string origin;                   // the page's origin when behind a proxy; empty: the Host asked for
  std::vector<std::string> proxies;     // the proxies' IP addresses, whose X-Forwarded-For names the student's
  ProgramLimits limits;

  bool operator==(const ClassroomConfig&) const = default;
};

// A classroom.conf that cannot be used; the message names the file and the line.
class ClassroomError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

ClassroomConfig parseClassroomConfig(std::string_view text, const std::filesystem::path& file);
ClassroomConfig loadClassroomConfig(const std::filesystem::path& classroom);
// The file's text, every key written out with a line that says what it is for.
std::string classroomConfigText(const ClassroomConfig& config);
// A passphrase or password as libsodium's Argon2id string (its salt and costs inside), and
// whether a typed one is the one hashed (false for an empty or broken hash). Slow on purpose.
// Both raise ClassroomError when libsodium cannot be started or the memory is not there.
std::string hashClassroomSecret(std::string_view secret);
bool classroomSecretIs(const std::string& hash, std::string_view typed);

// classroom.conf written anew beside the old one and put in its place whole, readable by its
// owner only (the hashes are no passwords, but they are what a guesser would want), and kept the
// old file's owner's whoever writes it.
void saveClassroomConfig(const std::filesystem::path& classroom, const ClassroomConfig& config);
// classroom.conf read, changed and written anew while nobody else does the same (another
// server of the classroom, ks-setup): two changes at once both hold. Waits for the other's.
void changeClassroomConfig(const std::filesystem::path& classroom, const std::function<void(ClassroomConfig&)>& change);

}  // namespace ks
