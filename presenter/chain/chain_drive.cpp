#include "presenter/chain/chain_state.h"
#include "presenter/core/presenter.h"

namespace ks {

// The one place that says where the chain file lives, for the writer, the reader and the
// chain-failure screen alike.
std::string chainFileDrive(const Presenter& p) { return p.names.lessonDrive; }

}  // namespace ks
