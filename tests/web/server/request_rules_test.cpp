// What ks-web refuses before a request reaches a session: requests from other sites' pages, heads
// and bodies too large or not HTTP, too many connections that never sign in, and an address that
// keeps guessing the passphrase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/server/http_rules.h"
#include "web/server/request_reader.h"
#include "web/server/sign_in_limit.h"
#include "web/server/waiting_connections.h"

namespace ks::web {
namespace {

using std::chrono::seconds;
namespace http = boost::beast::http;

// Covers two checks on a posted form: where it was sent from and how its body is encoded. A
// request with no Origin counts as foreign, so silence from the browser is never taken as proof
// that the page was ours.
TEST(CrossSite, OnlyOurOwnPagesFormsGetThrough) {
  const std::string own = "http://class.example:8080";
  struct Case {
    const char* what;
    // Optional, so a header that was not sent stays distinct from one whose text is "null".
    std::optional<std::string_view> origin;
    // Empty stands for a browser that does not send this header; the Origin then decides alone.
    std::string_view fetchSite;
    bool allowed;
  };
  for (const Case& c : std::vector<Case>{{"our page", own, "", true},
                                         {"our page, as a new browser says it", own, "same-origin", true},
                                         {"no Origin", std::nullopt, "", false},
                                         {"another site", "http://evil.example", "", false},
                                         {"our address on another port", "http://class.example:8081", "", false},
                                         {"a sandboxed frame", "null", "", false},
                                         {"our Origin, but the browser says another site sent it", own, "cross-site", false},
                                         {"a sibling site", own, "same-site", false},
                                         {"our Origin with a path", own + "/", "", false}}) {
    // The port is part of the comparison: 8081 is refused although scheme and host match 8080.
    EXPECT_EQ(fromOwnPage(c.origin, c.fetchSite, own), c.allowed) << c.what;
  }
  // Letter case and anything after the semicolon do not matter, but the type must match to its
  // end: one extra x is refused, as is an empty type.
  for (const auto& [type, form] : std::vector<std::pair<std::string_view, bool>>{{"application/x-www-form-urlencoded", true},
                                                                                {"Application/X-WWW-Form-URLEncoded; charset=UTF-8", true},
                                                                                {"", false},
                                                                                {"text/plain", false},
                                                                                {"multipart/form-data; boundary=x", false},
                                                                                {"application/json", false},
                                                                                {"application/x-www-form-urlencodedx", false}})
    EXPECT_EQ(isFormBody(type), form) << type;
}

TEST(RequestReader, RefusesWhatIsTooLargeOrNotHttp) {
  // This one header value takes the head past its limit by itself, whatever else the head holds.
  // Without the closing blank line it must still be refused, or a sender could make the server
  // buffer a head that never ends.
  const std::string big(9000, 'a');
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<http::status> refusal;
  };
  // The declared length of 5000 is refused with no body byte present. In the chunked case hex 800
  // is 2048, so two chunks make 4096, and the last size line announces hex 10, 16 more: 4112 in
  // all, refused before that chunk's data comes. The count of 29 keeps the NUL, and what follows
  // it, in the string.
  for (const Case& c : std::vector<Case>{
           {"a head too large", "GET / HTTP/1.1\r\nHost: x\r\nX-Large: " + big + "\r\n\r\n", http::status::request_header_fields_too_large},
           {"a head too large, not yet whole", "GET / HTTP/1.1\r\nX-Large: " + big, http::status::request_header_fields_too_large},
           {"a body too large by its length", "POST /signin HTTP/1.1\r\nHost: x\r\nContent-Length: 5000\r\n\r\n", http::status::payload_too_large},
           {"a body too large in chunks",
            "POST /signin HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n800\r\n" + std::string(2048, 'a') + "\r\n800\r\n" +
                std::string(2048, 'a') + "\r\n10\r\n",
            http::status::payload_too_large},
           {"a chunk size that is no number", "POST /signin HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n0\r\n\r\n",
            http::status::bad_request},
           {"a chunk longer than it says", "POST /signin HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n",
            http::status::bad_request},
           {"a length that is no number", "POST /signin HTTP/1.1\r\nHost: x\r\nContent-Length: 1x\r\n\r\n", http::status::bad_request},
           {"two lengths", "POST /signin HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", http::status::bad_request},
           {"a method with a space in it", "GE T / HTTP/1.1\r\n\r\n", http::status::bad_request},
           {"no version", "GET /\r\n\r\n", http::status::bad_request},
           {"a NUL in the target", std::string("GET /index.html\0 HTTP/1.1\r\n\r\n", 29), http::status::bad_request},
           {"a header without a colon", "GET / HTTP/1.1\r\nHost x\r\n\r\n", http::status::bad_request},
           {"bytes that are not HTTP", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", http::status::bad_request}}) {
    const RequestRead read = readRequest(c.bytes);
    EXPECT_FALSE(read.request) << c.what;
    EXPECT_EQ(read.refusal, c.refusal) << c.what;
  }
}

// A read has three outcomes: a request, a refusal, or neither, which means more bytes are needed.
TEST(RequestReader, ReadsAWholeRequestAndWaitsForTheRestOfOne) {
  // The length of 12 is exact: "student" is 7, "=" is 1 and "1001" is 4.
  const std::string signIn = "POST /signin HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 12\r\n\r\nstudent=1001";
  // A second request follows at once in the same buffer and must not leak into the first one's
  // body.
  const RequestRead read = readRequest(signIn + "GET / HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(read.request);
  EXPECT_EQ(read.request->target(), "/signin");
  EXPECT_EQ(read.request->body(), "student=1001");
  // Counts the head and body of the first request only, so the caller knows where the next one
  // starts.
  EXPECT_EQ(read.used, signIn.size());
  // Chunks of 7 and 5 bytes join into the same 12-byte body, with the size lines taken out.
  const RequestRead chunked = readRequest("POST /signin HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n7\r\nstudent\r\n5\r\n=1001\r\n0\r\n\r\n");
  ASSERT_TRUE(chunked.request);
  EXPECT_EQ(chunked.request->body(), "student=1001");
  // Cuts at nothing at all, in the middle of the target ("POST /sign"), and one byte short of the
  // full body.
  for (std::size_t cut : {std::size_t{0}, std::size_t{10}, signIn.size() - 1}) {
    const RequestRead part = readRequest(std::string_view(signIn).substr(0, cut));
    EXPECT_FALSE(part.request) << cut;
    EXPECT_FALSE(part.refusal) << cut;
  }
}

TEST(WaitingConnections, BoundedInAllAndPerAddressUntilTheyLeave) {
  // Three places in all, and two for one address.
  WaitingConnections waiting(3, 2);
  std::vector<WaitingConnections::Place> places;
  for (const char* address : {"10.0.0.1", "10.0.0.1"}) places.push_back(*waiting.enter(address));
  // Only two of the three places are taken, so it is the address's own limit that refuses. The
  // refused attempt takes no place, since the next address still gets the third.
  EXPECT_FALSE(waiting.enter("10.0.0.1")) << "a third from one address";
  places.push_back(*waiting.enter("10.0.0.2"));
  EXPECT_FALSE(waiting.enter("10.0.0.3")) << "a fourth in all";
  // One signs in: its place is free for another.
  places[0].leave();
  EXPECT_EQ(waiting.waitingFrom("10.0.0.1"), 1u);
  // Assigns over a Place that has already left; the new place must count once and the old one not
  // be given back again.
  places[0] = *waiting.enter("10.0.0.1");
  // Closed connections leave too, and leave once.
  places[1].leave();
  // Destroying a Place gives it back. The second one left by hand just before, so counting it
  // again here would spoil the zeros below.
  places.clear();
  EXPECT_EQ(waiting.waiting(), 0u);
  EXPECT_EQ(waiting.waitingFrom("10.0.0.1"), 0u);
  // The Place returned here is a temporary and is gone by the end of the statement, so all three
  // places are free for the loop below.
  EXPECT_TRUE(waiting.enter("10.0.0.3"));
  // A proxy's connections are held to the limit in all alone: three from it, not two.
  std::vector<WaitingConnections::Place> proxied;
  for (int i = 0; i < 3; ++i) proxied.push_back(*waiting.enter("10.0.0.9", false));
  EXPECT_FALSE(waiting.enter("10.0.0.9", false));
}

TEST(SignInLimit, AnAddressAtTheLimitIsPausedLongerEachTimeUpToTheLongest) {
  // Two refusals bring a pause; the first lasts 60 s and none lasts more than 240 s.
  SignInLimit limit(2, seconds(60), seconds(240));
  // Time is handed in by the caller, so the test goes through minutes of pauses without sleeping.
  auto now = SignInLimit::Clock::time_point{} + std::chrono::hours(1);
  // Guessing two at a time, each time the address may: 60 s, 120 s, 240 s, and no longer.
  std::vector<long> paused;
  for (int round = 0; round < 5; ++round) {
    // From the second round on, this is the exact moment the pause ends, and the address is
    // already let in.
    ASSERT_TRUE(limit.allow("10.0.0.1", now));
    // The first refusal of each pair is below the limit of two and costs nothing.
    EXPECT_EQ(limit.refused("10.0.0.1", now), seconds(0));
    now += seconds(10);
    paused.push_back(limit.refused("10.0.0.1", now).count());
    EXPECT_EQ(std::chrono::ceil<seconds>(limit.waitOf("10.0.0.1", now)).count(), paused.back());
    // One second before the end the address is still held off, while another address is not
    // affected.
    EXPECT_FALSE(limit.allow("10.0.0.1", now + seconds(paused.back()) - seconds(1)));
    EXPECT_TRUE(limit.allow("10.0.0.2", now));
    now += seconds(paused.back());
  }
  // Doubling would give 480 in the fourth round; the cap holds it at 240.
  EXPECT_EQ(paused, (std::vector<long>{60, 120, 240, 240, 240}));
  // Quiet for the longest pause and a minute, the address starts afresh.
  now += seconds(300);
  // The first of a new pair, below the limit. The second then gives 60 s and not 240 s, which
  // shows that the earlier pauses are forgotten.
  limit.refused("10.0.0.1", now);
  EXPECT_EQ(limit.refused("10.0.0.1", now), seconds(60));
}

}  // namespace
}  // namespace ks::web
