#pragma once
// What every answer of ks-web carries, and the small readings of a request that decide whether
// it is let in: the session cookie, the Origin, a sign-in form. Pure functions over text, so
// that each rule can be checked alone.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ks::web {

inline constexpr std::string_view SESSION_COOKIE = "ks_session";
inline constexpr std::string_view CONTENT_SECURITY_POLICY =
    "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data: blob:; connect-src 'self'; "
    "frame-ancestors 'none'; base-uri 'none'; form-action 'self'";

// The headers every answer carries (the page's files and the dynamic answers alike).
std::vector<std::pair<std::string_view, std::string_view>> securityHeaders();

// The session cookie's value in a Cookie header (the first ks_session), or none.
std::optional<std::string> sessionCookieOf(std::string_view cookieHeader);
// The Set-Cookie value that signs a page in.
std::string sessionCookie(std::string_view token, bool secure);
// A Set-Cookie value that takes the cookie away again.
std::string expiredSessionCookie(bool secure);

// The origin a page of this server has: the configured one, else the scheme and the Host asked for.
std::string ownOrigin(std::string_view configured, std::string_view host, bool tls);

// Where a request comes from: the peer's address, or, when the peer is one of the proxies the
// classroom names, the address its X-Forwarded-For header gives last (the one the proxy itself
// added; the entries before it are the browser's word). A header that names no address leaves the peer.
std::string clientAddress(std::string_view peer, std::string_view forwardedFor, const std::vector<std::string>& proxies);
// Whether the peer is one of the proxies the classroom names.
bool isProxy(std::string_view peer, const std::vector<std::string>& proxies);
// Whether a request that would change something comes from a page of this server: its Origin
// (which browsers send with every POST and every WebSocket, so a missing one is another
// program's or an old browser's) is the server's own, and Sec-Fetch-Site, when sent, says no
// other site sent it.
bool fromOwnPage(const std::optional<std::string_view>& origin, std::string_view fetchSite, std::string_view own);
// Whether a Content-Type names a form body (application/x-www-form-urlencoded, any parameters).
bool isFormBody(std::string_view contentType);

// application/x-www-form-urlencoded; none for a body that is not one (bad escapes, a name twice).
std::optional<std::map<std::string, std::string>> parseForm(std::string_view body);

// A fresh session token: 256 random bits, base64url without padding.
std::string newSessionToken();

}  // namespace ks::web
