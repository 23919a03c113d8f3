/*
 * Feeds bytes to a Beast parser until one message is whole or an error stops it. refusalOf turns
 * errors into answers, and readRequest adds one where it gives none.
 */
#include "web/server/request_reader.h"

#include <boost/asio/buffer.hpp>

namespace ks::web {

namespace http = boost::beast::http;

void limitRequest(RequestParser& parser) {
  parser.header_limit(HEADER_LIMIT);
  parser.body_limit(BODY_LIMIT);
}

std::optional<http::status> refusalOf(const boost::system::error_code& error) {
  if (error == http::error::header_limit) return http::status::request_header_fields_too_large;
  if (error == http::error::body_limit) return http::status::payload_too_large;
  // The stream ended: a connection closed between requests, or in the middle of one.
  if (error == http::error::end_of_stream || error == http::error::partial_message) return std::nullopt;
  // The limits and endings above share this category, so they must be tested first.
  if (error.category() == http::make_error_code(http::error::bad_method).category()) return http::status::bad_request;
  return std::nullopt;
}

RequestRead readRequest(std::string_view bytes) {
  RequestParser parser;
  limitRequest(parser);
  RequestRead read;
  boost::system::error_code error;
  while (!parser.is_done()) {
    const std::size_t used = parser.put(boost::asio::buffer(bytes.data() + read.used, bytes.size() - read.used), error);
    read.used += used;
    if (error == http::error::need_more || (!error && used == 0)) {
      // No progress or no bytes left: request and refusal both stay empty.
      if (used == 0 || read.used == bytes.size()) return read;
      error = {};
      continue;
    }
    if (error) {
      read.refusal = refusalOf(error);
      // Bytes in memory have no connection to lose, so any other error is answered 400.
      if (!read.refusal) read.refusal = http::status::bad_request;
      return read;
    }
  }
  read.request = parser.release();
  return read;
}

}  // namespace ks::web
