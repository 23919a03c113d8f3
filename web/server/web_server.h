#pragma once
// ks-web's HTTP and WebSocket side on one event loop: the page's files, sign-in and sign-out,
// the session cookie, and each page's WebSocket joined to its student's session.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ks::web {

class Classroom;
class PageFiles;

struct ServerOptions {
  std::string listen;  // ADDRESS:PORT, [ADDRESS]:PORT; port 0 takes a free one
  std::optional<std::filesystem::path> tlsCertificate;
  std::optional<std::filesystem::path> tlsKey;
  bool sandboxed = true;  // the students' programs each in a sandbox (prepareSandbox has been called)
};

// ADDRESS:PORT as an endpoint; throws std::invalid_argument.
boost::asio::ip::tcp::endpoint listenEndpoint(const std::string& text);

class WebServer {
 public:
  // Listens at once; throws std::system_error when the address cannot be had, std::runtime_error
  // for a certificate or key that cannot be used.
  WebServer(boost::asio::io_context& io, Classroom& classroom, const PageFiles& pages, const ServerOptions& options);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  boost::asio::ip::tcp::endpoint endpoint() const;
  bool tls() const;
  // Stops taking connections and ends every student's program; `done` once none runs.
  void stop(std::function<void()> done);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace ks::web
