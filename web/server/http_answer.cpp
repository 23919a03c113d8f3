/*
 * Builds string-bodied answers, filling the header first and the body after it, and reads a
 * request's header fields as plain text.
 */
#include "web/server/http_answer.h"

namespace ks::web {

namespace http = boost::beast::http;

Response answer(const Request& request, http::status status, std::string_view contentType, std::string body) {
  Response response{status, request.version()};
  secure(response);
  response.set(http::field::cache_control, "no-store");
  if (!contentType.empty()) response.set(http::field::content_type, contentType);
  response.body() = std::move(body);
  response.keep_alive(request.keep_alive());
  // Works out Content-Length from the body, so it has to follow the body's assignment.
  response.prepare_payload();
  return response;
}

Response plain(const Request& request, http::status status, std::string_view text) {
  return answer(request, status, text.empty() ? std::string_view{} : "text/plain; charset=utf-8", std::string(text));
}

std::string_view headerOf(const Request& request, http::field field) {
  const auto found = request.find(field);
  // An absent field reads as empty; the view points into the request, which must outlive it.
  return found == request.end() ? std::string_view{} : std::string_view(found->value());
}

}  // namespace ks::web
