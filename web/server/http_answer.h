#pragma once
// ks-web's HTTP answers as Beast holds them: every one with the security headers, the dynamic
// ones not to be cached.
#include <boost/beast/http.hpp>

#include <string>
#include <string_view>

#include "web/server/http_rules.h"

namespace ks::web {

using Request = boost::beast::http::request<boost::beast::http::string_body>;
using Response = boost::beast::http::response<boost::beast::http::string_body>;

template <class Message>
void secure(Message& message) {
  for (const auto& [name, value] : securityHeaders()) message.set(name, value);
}

Response answer(const Request& request, boost::beast::http::status status, std::string_view contentType, std::string body);
// A text answer: the message to show, or none.
Response plain(const Request& request, boost::beast::http::status status, std::string_view text = {});
std::string_view headerOf(const Request& request, boost::beast::http::field field);

}  // namespace ks::web
