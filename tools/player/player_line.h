#pragma once
// The player's end of the serial line: a pseudo-terminal whose other end the presenter opens as
// COM1, through a symbolic link at the path machine.conf's com1 names.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace ks::player {

class PlayerLine {
 public:
  // Makes the pseudo-terminal (raw, so nothing is echoed before the presenter sets the line).
  PlayerLine();
  ~PlayerLine();
  PlayerLine(const PlayerLine&) = delete;
  PlayerLine& operator=(const PlayerLine&) = delete;

  // Points `link` at the line. Only a symbolic link (or nothing) may stand there: a real device
  // or file of that name is refused with std::runtime_error. The link goes when the line does.
  void linkAt(const std::filesystem::path& link);

  int descriptor() const { return master_; }
  const std::string& deviceName() const { return device_; }

 private:
  int master_ = -1;
  int slave_ = -1;  // held open so that the line never hangs up between two programs
  std::string device_;
  std::filesystem::path link_;
};

}  // namespace ks::player
