#include "presenter/chain/chain_state.h"

namespace ks {

// Chains are not written yet: every lesson starts at its first record.
void resumeFromChain(Presenter&) {}

}  // namespace ks
