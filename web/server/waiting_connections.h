#pragma once
// The connections that have shown no signed-in session yet (a page loading, the sign-in form, or
// a client that never signs in), counted in all and per address. Past either limit a new
// connection is closed at once, so that a flood of connections that never sign in holds a
// bounded share of the server and leaves room for the class. A connection leaves the count when
// it shows a signed-in session, or when it closes.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ks::web {

class WaitingConnections {
  struct Count {
    std::size_t all = 0;
    std::map<std::string, std::size_t> byAddress;
  };

 public:
  WaitingConnections(std::size_t most, std::size_t mostPerAddress)
      : most_(most), mostPerAddress_(mostPerAddress), count_(std::make_shared<Count>()) {}

  // A connection's place in the count, held while it waits; empty once it has left.
  class Place {
   public:
    Place() = default;
    Place(Place&& other) noexcept : count_(std::move(other.count_)), address_(std::move(other.address_)) {}
    Place& operator=(Place&& other) noexcept;
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    ~Place() { leave(); }
    void leave();
    bool held() const { return count_ != nullptr; }

   private:
    friend class WaitingConnections;
    Place(std::shared_ptr<Count> count, std::string address) : count_(std::move(count)), address_(std::move(address)) {}
    std::shared_ptr<Count> count_;
    std::string address_;
  };

  // A place for a new connection of the address, or none when it is one too many. `perAddress`
  // false: only the limit in all holds (a proxy's connections are the whole class's).
  std::optional<Place> enter(const std::string& address, bool perAddress = true);
  std::size_t waiting() const { return count_->all; }
  std::size_t waitingFrom(const std::string& address) const;

 private:
  std::size_t most_, mostPerAddress_;
  std::shared_ptr<Count> count_;
};

}  // namespace ks::web
