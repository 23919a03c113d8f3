// The pure rules of ks-web: what a slow page is sent, which URLs name a page file, the cookie
// and the sign-in form as they are read, and the classroom's settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/backends/window/monitor_protocol.h"
#include "shared/classroom_config.h"
#include "web/server/classroom.h"
#include "web/server/http_rules.h"
#include "web/server/page_files.h"
#include "web/server/page_outbox.h"
#include "web/server/sign_in_limit.h"

namespace ks::web {
namespace {

// Tests the small rule functions and classes behind the web server, mostly by passing values in
// and comparing what comes back, with no server running. The first three helpers build encoded
// monitor messages, each in its own shared string. The outbox tests put these in and mostly
// compare the pointers that come out, so they check that the very same message was handed on. Only
// the page file test touches the disk, and the sign-in test passes its own times instead of
// waiting.
SharedBytes screen(Adapter adapter, char first) {
  monitor::ScreenState s;
  s.adapter = adapter;
  s.cells[0].ch = static_cast<std::uint8_t>(first);
  return std::make_shared<const std::string>(monitor::encode(s));
}

// One tone of 100 ms per message; the pitch tells the messages apart.
SharedBytes tones(int hertz) {
  return std::make_shared<const std::string>(monitor::encode(monitor::ToneList{{{static_cast<double>(hertz), std::chrono::milliseconds(100)}}}));
}

SharedBytes active(Adapter adapter) {
  monitor::ActiveState a;
  a.adapter = adapter;
  return std::make_shared<const std::string>(monitor::encode(a));
}

// Empties the box in the order a page would receive it; take gives a null pointer once nothing
// waits, which ends the loop.
std::vector<SharedBytes> drain(PageOutbox& box) {
  std::vector<SharedBytes> out;
  while (auto m = box.take()) out.push_back(m);
  return out;
}

TEST(PageOutbox, ASlowPageGetsTheNewestStateOfEachKindAndEveryTone) {
  PageOutbox box;
  const auto mono1 = screen(Adapter::Mono, '1'), colour = screen(Adapter::Colour, 'c'), mono2 = screen(Adapter::Mono, '2');
  const auto toneA = tones(440), toneB = tones(880), act = active(Adapter::Colour), mono3 = screen(Adapter::Mono, '3');
  // Seven messages go in and five come out. Mono and colour screens count as separate kinds, so
  // only mono1 and mono2 are replaced, while both tones stay because a later tone does not stand
  // for an earlier one.
  for (const auto& m : {mono1, toneA, colour, mono2, act, toneB, mono3}) box.put(m);
  // The mono screen keeps the place of the first one waiting, with the newest bytes.
  EXPECT_EQ(drain(box), (std::vector<SharedBytes>{mono3, toneA, colour, act, toneB}));
}

TEST(PageOutbox, APageThatKeepsUpGetsEveryMessageInOrder) {
  PageOutbox box;
  std::vector<SharedBytes> sent, got;
  for (char c = 'a'; c <= 'e'; ++c) {
    sent.push_back(screen(Adapter::Mono, c));
    box.put(sent.back());
    // Taking each message at once leaves none waiting for the next screen to replace, so all five
    // arrive although they are of one kind.
    got.push_back(box.take());
  }
  EXPECT_EQ(got, sent);
}

TEST(PageOutbox, TonesBeyondTheLimitDropTheOldest) {
  PageOutbox box;
  // Five more than fit: the pitches start at 100, so 100 to 104 are dropped and 105 is the oldest
  // left.
  for (int i = 0; i < static_cast<int>(PageOutbox::MAX_TONE_MESSAGES) + 5; ++i) box.put(tones(100 + i));
  const auto waiting = drain(box);
  ASSERT_EQ(waiting.size(), PageOutbox::MAX_TONE_MESSAGES);
  // Compares the bytes and not the pointers, since tones(105) makes a new message here.
  EXPECT_EQ(*waiting.front(), *tones(105));
}

TEST(PageFileName, OnlyPlainNamesOfTheListAreFiles) {
  EXPECT_EQ(pageFileName("/"), "index.html");
  // The query is cut off before the name is judged.
  EXPECT_EQ(pageFileName("/main.js?v=2"), "main.js");
  EXPECT_EQ(pageFileName("/glyphs/mda.png"), "glyphs/mda.png");
  // A path must start with a slash, and empty parts, a trailing slash, leading dots, backslashes
  // and percent escapes are refused. Escapes are not decoded, so %2e%2e cannot turn into a parent
  // folder later on.
  for (const char* bad : {"", "index.html", "/../x", "/%2e%2e/x", "/a/../b", "/..%2fx", "//x", "/a//b", "/.hidden", "/a\\b",
                          "/a/", "/x%00"})
    EXPECT_EQ(pageFileName(bad), std::nullopt) << bad;
}

TEST(PageFiles, AFolderServesOnlyItsOwnFiles) {
  // The process number keeps test programs running at the same time out of each other's folder.
  const auto root = std::filesystem::temp_directory_path() / ("ks-web-pages-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "page" / "css");
  std::ofstream(root / "page" / "index.html") << "<p>hi</p>";
  std::ofstream(root / "page" / "css" / "look.css") << "p{}";
  std::ofstream(root / "secret.txt") << "secret";
  std::filesystem::create_symlink(root / "secret.txt", root / "page" / "link.txt");
  const PageFiles pages(root / "page");
  EXPECT_EQ(pages.find("/")->bytes, "<p>hi</p>");
  EXPECT_EQ(pages.find("/css/look.css")->contentType, "text/css; charset=utf-8");
  // The link lies inside the page folder but leads out of it, so a check of the name alone would
  // let it through.
  EXPECT_EQ(pages.find("/link.txt"), std::nullopt);
  EXPECT_EQ(pages.find("/../secret.txt"), std::nullopt);
  // A file added while the server runs is found.
  std::ofstream(root / "page" / "new.js") << "x";
  EXPECT_EQ(pages.find("/new.js")->bytes, "x");
  // Put in place of a listed file or folder, a link to the secret is not followed.
  std::filesystem::remove(root / "page" / "new.js");
  // new.js was served as a real file a moment ago, so an earlier answer for the name must not be
  // relied on.
  std::filesystem::create_symlink(root / "secret.txt", root / "page" / "new.js");
  EXPECT_EQ(pages.find("/new.js"), std::nullopt);
  std::filesystem::create_directory(root / "outside");
  std::ofstream(root / "outside" / "look.css") << "secret";
  std::filesystem::remove_all(root / "page" / "css");
  // Here the last part, look.css, is a real file and the link is the folder above it, so every
  // step of the path has to be checked, not just its end.
  std::filesystem::create_directory_symlink(root / "outside", root / "page" / "css");
  EXPECT_EQ(pages.find("/css/look.css"), std::nullopt);
  std::filesystem::remove_all(root);
}

TEST(HttpRules, TheSessionCookieAndTheForm) {
  EXPECT_EQ(sessionCookieOf("a=1; ks_session=abc_-9; b=2"), "abc_-9");
  // The cookie's name must match whole; a longer name that merely ends in ks_session does not
  // count.
  EXPECT_EQ(sessionCookieOf("xks_session=abc"), std::nullopt);
  EXPECT_EQ(sessionCookie("t", true), "ks_session=t; Path=/; HttpOnly; SameSite=Strict; Secure");
  const auto form = parseForm("student=+1001&passphrase=a%2Bb+c%3D");
  ASSERT_TRUE(form);
  // A plus sign in a form is a blank, while %2B is a real plus. The leading blank is kept here and
  // is dropped later by studentNumberOf.
  EXPECT_EQ(form->at("student"), " 1001");
  EXPECT_EQ(form->at("passphrase"), "a+b c=");
  // A field given twice refuses the whole form instead of picking one of the values, and so does
  // an escape cut short.
  EXPECT_EQ(parseForm("student=1&student=2"), std::nullopt);
  EXPECT_EQ(parseForm("student=%4"), std::nullopt);
  const std::string a = newSessionToken(), b = newSessionToken();
  EXPECT_NE(a, b);
  // Each character carries 6 bits, and 256 / 6 is 42.7, so 43 characters without padding.
  EXPECT_EQ(a.size(), 43u);  // 256 bits in base64url
}

TEST(HttpRules, OnlyANamedProxyIsBelievedWhereARequestComesFrom) {
  const std::vector<std::string> proxies{"10.0.0.5", "::1"};
  struct Case {
    const char *peer, *forwardedFor, *client;
  } cases[] = {
      {"10.0.0.5", "192.168.1.7", "192.168.1.7"},
      {"10.0.0.5", "1.2.3.4, 192.168.1.7", "192.168.1.7"},  // the browser's own word comes first
      {"::ffff:10.0.0.5", " 192.168.1.8 ", "192.168.1.8"},   // the proxy seen on an IPv6 socket
      {"::1", "fd00::7", "fd00::7"},
      {"10.0.0.5", "", "10.0.0.5"},
      {"10.0.0.5", "unknown", "10.0.0.5"},
      {"10.0.0.9", "192.168.1.7", "10.0.0.9"},  // not a proxy: its header is anyone's
  };
  for (const Case& c : cases) EXPECT_EQ(clientAddress(c.peer, c.forwardedFor, proxies), c.client) << c.peer << " / " << c.forwardedFor;
  // With no proxy named, the header is ignored and the peer's own address is used.
  EXPECT_EQ(clientAddress("10.0.0.5", "192.168.1.7", {}), "10.0.0.5");
}

TEST(StudentNumber, OnlyDigitsChooseAFolder) {
  EXPECT_EQ(studentNumberOf(" 1001 "), "1001");
  // Leading zeros are dropped, so 007 and 7 give the same student number.
  EXPECT_EQ(studentNumberOf("007"), "7");
  // Besides signs, points, letters and path parts, a number of 16 digits is refused.
  for (const char* bad : {"", "10.5", "-1", "1e3", "../1", "1001a", "1234567890123456"}) EXPECT_EQ(studentNumberOf(bad), std::nullopt) << bad;
}

TEST(SignInLimit, RefusalsInTheLastMinuteCountPerAddress) {
  SignInLimit limit(2);
  const auto start = SignInLimit::Clock::time_point{} + std::chrono::hours(1);
  limit.refused("10.0.0.1", start);
  EXPECT_TRUE(limit.allow("10.0.0.1", start));
  // This second refusal reaches the limit of 2.
  limit.refused("10.0.0.1", start + std::chrono::seconds(30));
  EXPECT_FALSE(limit.allow("10.0.0.1", start + std::chrono::seconds(31)));
  EXPECT_TRUE(limit.allow("10.0.0.2", start + std::chrono::seconds(31)));
  // At the limit the address waits a minute, then its tries are free again.
  EXPECT_FALSE(limit.allow("10.0.0.1", start + std::chrono::seconds(89)));
  EXPECT_TRUE(limit.allow("10.0.0.1", start + std::chrono::seconds(90)));
}

TEST(ClassroomConfig, WrittenAndReadBack) {
  ClassroomConfig config;
  config.passphraseHash = "$argon2id$v=19$m=19456,t=2,p=1$x$y";
  // The value itself holds equals signs and commas, so the reader must split a line at its first
  // equals sign and must not take commas as separators here.
  config.listen = "0.0.0.0:80";
  config.idleTime = std::chrono::seconds(90);
  config.origin = "https://class.example.org";
  config.proxies = {"10.0.0.5", "::1"};
  config.limits = {64, 30, 8, 40};
  EXPECT_EQ(parseClassroomConfig(classroomConfigText(config), "classroom.conf"), config);
  // The round trip above ran without this hash and the next one runs with it, so the setting may
  // be absent or present.
  config.instructorPasswordHash = "$argon2id$v=19$m=19456,t=2,p=1$a$b";
  EXPECT_EQ(parseClassroomConfig(classroomConfigText(config), "classroom.conf"), config);
  EXPECT_EQ(parseClassroomConfig("proxy = 10.0.0.5, 10.0.0.6\npassphrase = x\n", "c").proxies, (std::vector<std::string>{"10.0.0.5", "10.0.0.6"}));
  // Each text from here on has one fault, and all but the listen case include a passphrase, so
  // that a missing one is not what gets them refused.
  EXPECT_THROW(parseClassroomConfig("proxy = 10.0.0.256\npassphrase = x\n", "c"), ClassroomError);
  EXPECT_THROW(parseClassroomConfig("idle_seconds = 0\npassphrase = x\n", "c"), ClassroomError);
  EXPECT_THROW(parseClassroomConfig("listen = 1.2.3.4:5\n", "c"), ClassroomError);  // no passphrase
  EXPECT_THROW(parseClassroomConfig("colour = red\npassphrase = x\n", "c"), ClassroomError);
  EXPECT_THROW(parseClassroomConfig("memory_mb = 0\npassphrase = x\n", "c"), ClassroomError);
}

}  // namespace
}  // namespace ks::web
