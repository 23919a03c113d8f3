/*
 * Turns header and body text into the decisions and values that signing in needs. The readers cut
 * views out of the caller's text, trim them and copy out what they return; malformed input comes
 * back as none, false or the peer's own address. Addresses are parsed before they are compared, so
 * two spellings of one address match. A form is split first and decoded after, and one bad field
 * discards all of it.
 */
#include "web/server/http_rules.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <boost/asio/ip/address.hpp>
#include <optional>

namespace ks::web {
namespace {

constexpr std::size_t TOKEN_BYTES = 32;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// An address as one form for comparing: an IPv4 address seen on an IPv6 socket is the IPv4 one.
std::optional<boost::asio::ip::address> addressOf(std::string_view text) {
  boost::system::error_code error;
  const auto address = boost::asio::ip::make_address(std::string(text), error);
  if (error) return std::nullopt;
  if (address.is_v6() && address.to_v6().is_v4_mapped()) return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6());
  return address;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> formDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%') {
      // An escape needs two more characters: in "a%4" i is 1 and the size 3, so 3 >= 3 refuses it,
      // while "%41" passes and gives 4 * 16 + 1 = 65, an 'A'.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::vector<std::pair<std::string_view, std::string_view>> securityHeaders() {
  return {{"Content-Security-Policy", CONTENT_SECURITY_POLICY},
          {"X-Content-Type-Options", "nosniff"},
          {"Referrer-Policy", "no-referrer"},
          {"X-Frame-Options", "DENY"},
          {"Cross-Origin-Opener-Policy", "same-origin"},
          {"Cross-Origin-Resource-Policy", "same-origin"}};
}

std::optional<std::string> sessionCookieOf(std::string_view header) {
  while (!header.empty()) {
    const std::size_t semicolon = header.find(';');
    const std::string_view pair = trimmed(header.substr(0, semicolon));
    // The header moves on before the pair is looked at, so the continue below cannot loop on the
    // same pair.
    header = semicolon == std::string_view::npos ? std::string_view{} : header.substr(semicolon + 1);
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) continue;
    // The whole name is compared, and the cut is at the first '=', so a value may hold further
    // ones.
    if (trimmed(pair.substr(0, equals)) == SESSION_COOKIE) return std::string(trimmed(pair.substr(equals + 1)));
  }
  return std::nullopt;
}

std::string sessionCookie(std::string_view token, bool secure) {
  return std::string(SESSION_COOKIE) + "=" + std::string(token) + "; Path=/; HttpOnly; SameSite=Strict" + (secure ? "; Secure" : "");
}

std::string expiredSessionCookie(bool secure) {
  // Path has to match the one in sessionCookie, or the browser takes this for another cookie and
  // keeps the first.
  return std::string(SESSION_COOKIE) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict" + (secure ? "; Secure" : "");
}

std::string ownOrigin(std::string_view configured, std::string_view host, bool tls) {
  if (!configured.empty()) return std::string(configured);
  return std::string(tls ? "https://" : "http://") + std::string(host);
}

bool isProxy(std::string_view peer, const std::vector<std::string>& proxies) {
  const auto from = addressOf(peer);
  // The test of from comes first: an unreadable peer and an unreadable proxy entry are both none
  // and would compare equal.
  return from && std::any_of(proxies.begin(), proxies.end(), [&](const std::string& proxy) { return addressOf(proxy) == from; });
}

std::string clientAddress(std::string_view peer, std::string_view forwardedFor, const std::vector<std::string>& proxies) {
  if (!isProxy(peer, proxies)) return std::string(peer);
  const std::size_t comma = forwardedFor.rfind(',');
  const auto client = addressOf(trimmed(comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1)));
  return client ? client->to_string() : std::string(peer);
}

bool fromOwnPage(const std::optional<std::string_view>& origin, std::string_view fetchSite, std::string_view own) {
  if (!origin || *origin != own) return false;
  // "same-site", "cross-site" and "none" are all refused; an empty value stands for a browser that
  // sends no such header.
  return fetchSite.empty() || fetchSite == "same-origin";
}

bool isFormBody(std::string_view contentType) {
  const std::string_view type = trimmed(contentType.substr(0, contentType.find(';')));
  constexpr std::string_view FORM = "application/x-www-form-urlencoded";
  return type.size() == FORM.size() && std::equal(type.begin(), type.end(), FORM.begin(), [](char a, char b) {
           // Just the request's side is folded to lower case, since FORM is lower case already.
           return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
         });
}

std::optional<std::map<std::string, std::string>> parseForm(std::string_view body) {
  std::map<std::string, std::string> fields;
  while (!body.empty()) {
    const std::size_t amp = body.find('&');
    const std::string_view pair = body.substr(0, amp);
    body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
    if (pair.empty()) continue;
    const std::size_t equals = pair.find('=');
    // Decoding after the split keeps an escaped %26 or %3D inside its name or value instead of
    // ending it.
    const auto name = formDecoded(pair.substr(0, equals));
    const auto value = formDecoded(equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1));
    if (!name || !value || !fields.emplace(*name, *value).second) return std::nullopt;
  }
  return fields;
}

std::string newSessionToken() {
  std::array<unsigned char, TOKEN_BYTES> bytes;
  randombytes_buf(bytes.data(), bytes.size());
  // 32 bytes make 43 characters, and the length counts the closing zero as well: 44. The resize
  // below cuts that zero off, so that it does not end up in the cookie.
  std::string text(sodium_base64_ENCODED_LEN(TOKEN_BYTES, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  text.resize(text.find('\0'));
  return text;
}

}  // namespace ks::web
