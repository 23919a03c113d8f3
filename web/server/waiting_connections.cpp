/*
 * Adds each admitted connection to a shared total and to its address's tally, and the place handed
 * out subtracts both once.
 */
#include "web/server/waiting_connections.h"

namespace ks::web {

WaitingConnections::Place& WaitingConnections::Place::operator=(Place&& other) noexcept {
  if (this != &other) {
    // Gives back the place held so far, which would otherwise stay counted.
    leave();
    count_ = std::move(other.count_);
    address_ = std::move(other.address_);
  }
  return *this;
}

void WaitingConnections::Place::leave() {
  if (!count_) return;
  --count_->all;
  if (const auto found = count_->byAddress.find(address_); found != count_->byAddress.end() && --found->second == 0)
    count_->byAddress.erase(found);
  // Emptied so that the destructor, after an early leave, subtracts nothing more.
  count_.reset();
}

std::optional<WaitingConnections::Place> WaitingConnections::enter(const std::string& address, bool perAddress) {
  if (count_->all >= most_) return std::nullopt;
  // Comes after the total check because it inserts a zero entry for a new address.
  std::size_t& fromAddress = count_->byAddress[address];
  if (perAddress && fromAddress >= mostPerAddress_) return std::nullopt;
  ++fromAddress;
  ++count_->all;
  return Place(count_, address);
}

std::size_t WaitingConnections::waitingFrom(const std::string& address) const {
  const auto found = count_->byAddress.find(address);
  return found == count_->byAddress.end() ? 0 : found->second;
}

}  // namespace ks::web
