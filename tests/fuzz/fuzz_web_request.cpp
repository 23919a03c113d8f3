// Any bytes off a connection, read as ks-web reads a request: a request within the limits, a
// refusal (400, 413, 431) or a wait for more bytes, never a read past them; and what a request
// says as ks-web reads it: its target as a page file's name (never a way out of the page's
// folder), its session cookie, its Origin and Content-Type, its sign-in form.
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "web/server/classroom.h"
#include "web/server/http_rules.h"
#include "web/server/page_files.h"
#include "web/server/request_reader.h"

namespace {

namespace http = boost::beast::http;
using ks::fuzz::require;

std::string_view headerOf(const ks::web::Request& request, http::field field) {
  const auto found = request.find(field);
  return found == request.end() ? std::string_view{} : std::string_view(found->value());
}

std::string formEncoded(const std::string& text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    out += '%';
    out += HEX[c >> 4];
    out += HEX[c & 15];
  }
  return out;
}

void checkPageFileName(std::string_view target) {
  const auto name = ks::web::pageFileName(target);
  if (!name) return;
  require(!name->empty() && name->front() != '/' && name->back() != '/');
  std::string_view rest = *name;
  while (!rest.empty()) {
    const std::string_view part = rest.substr(0, rest.find('/'));
    require(!part.empty() && part.front() != '.');
    for (const char c : part)
      require((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.');
    rest = part.size() == rest.size() ? std::string_view{} : rest.substr(part.size() + 1);
  }
}

void checkForm(const std::string& body) {
  const auto form = ks::web::parseForm(body);
  if (!form) return;
  // Written out again with every byte escaped, the form reads back the same.
  std::string again;
  for (const auto& [name, value] : *form) again += (again.empty() ? "" : "&") + formEncoded(name) + "=" + formEncoded(value);
  require(ks::web::parseForm(again) == form);
  if (const auto student = form->find("student"); student != form->end()) {
    if (const auto number = ks::web::studentNumberOf(student->second)) {
      require(!number->empty() && number->size() <= 15 && (number->size() == 1 || number->front() != '0'));
      for (const char c : *number) require(c >= '0' && c <= '9');
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = ks::fuzz::textOf(data, size);
  const ks::web::RequestRead read = ks::web::readRequest(bytes);
  require(read.used <= bytes.size());
  require(!(read.request && read.refusal));
  if (read.refusal)
    require(*read.refusal == http::status::bad_request || *read.refusal == http::status::payload_too_large ||
            *read.refusal == http::status::request_header_fields_too_large);
  if (!read.request) return 0;
  const ks::web::Request& request = *read.request;
  require(request.body().size() <= ks::web::BODY_LIMIT);
  // The request is all in the bytes it took: those alone read the same request.
  const ks::web::RequestRead alone = ks::web::readRequest(bytes.substr(0, read.used));
  require(alone.request && alone.used == read.used && alone.request->target() == request.target() &&
          alone.request->body() == request.body() && alone.request->method_string() == request.method_string());

  checkPageFileName(request.target());
  if (const auto token = ks::web::sessionCookieOf(headerOf(request, http::field::cookie))) {
    require(token->find(';') == std::string::npos);
    require(token->empty() || (token->front() != ' ' && token->back() != ' '));
  }
  const auto origin = request.find(http::field::origin);
  const std::optional<std::string_view> originValue =
      origin == request.end() ? std::nullopt : std::optional<std::string_view>(origin->value());
  const std::string own = ks::web::ownOrigin("", headerOf(request, http::field::host), false);
  if (ks::web::fromOwnPage(originValue, headerOf(request, http::field::sec_fetch_site), own)) require(originValue == own);
  ks::web::isFormBody(headerOf(request, http::field::content_type));
  checkForm(request.body());
  return 0;
}
