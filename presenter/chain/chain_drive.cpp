#include "presenter/chain/chain_state.h"
#include "presenter/core/presenter.h"

namespace ks {

// The one place that says where the chain file lives, for the writer, the reader and the
// chain-failure screen alike.
// The machine may keep it on a drive of its own, for course programs that look for it there.
std::string chainFileDrive(const Presenter& p) {
  const char drive = p.pc.config.chainDrive;
  return drive == 0 ? p.names.lessonDrive : std::string{drive, ':'};
}

}  // namespace ks
