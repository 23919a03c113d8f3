#pragma once
// How ks-web reads a request off a connection: the limits of its head and body, and what a
// request that breaks them, or HTTP's grammar, is answered. Apart from the socket, so that any
// bytes can be put to the reader as a connection would bring them.
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>

#include <cstddef>
#include <optional>
#include <string_view>

namespace ks::web {

using Request = boost::beast::http::request<boost::beast::http::string_body>;
using RequestParser = boost::beast::http::request_parser<boost::beast::http::string_body>;

inline constexpr std::size_t HEADER_LIMIT = 8 * 1024;
inline constexpr std::size_t BODY_LIMIT = 4 * 1024;

// Sets ks-web's limits on a parser before it reads.
void limitRequest(RequestParser& parser);
// What a reading that failed is answered: 431 for a head too large, 413 for a body too large,
// 400 for bytes that are not a request; none when the connection is simply gone (closed, timed
// out), which is answered nothing.
std::optional<boost::beast::http::status> refusalOf(const boost::system::error_code& error);

struct RequestRead {
  std::optional<Request> request;                      // the request, read whole
  std::optional<boost::beast::http::status> refusal;   // or what it is refused with
  std::size_t used = 0;                                // the bytes it took
};
// The first request of `bytes`, read as from a connection with the same limits; neither request
// nor refusal while bytes are missing.
RequestRead readRequest(std::string_view bytes);

}  // namespace ks::web
