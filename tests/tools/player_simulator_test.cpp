// ks-player, the video-disc player simulator: the presenter's byte sequences of both models
// decoded back into the player's commands, the disc moving on the clock with the end code when
// a segment reaches its frame, and the commands mpv receives on its IPC socket.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "tests/support/temp_folder.h"
#include "tools/player/disc_player.h"
#include "tools/player/mpv_link.h"
#include "tools/player/player_decoder.h"
#include "tools/player/player_line.h"
#include "tools/setup/player_simulator_codes.h"

namespace ks::player {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = PlayerCommand::Kind;
using std::chrono::milliseconds;

// The bytes of the machine's ks.vid for a list of codes of one model.
Bytes codes(int model, std::initializer_list<int> ks) {
  Bytes bytes;
  for (int k : ks) bytes.push_back(static_cast<std::uint8_t>(k == 0 ? 3 : setup::PLAYER_SIMULATOR_CODES.at(model, k)));
  return bytes;
}

std::vector<std::string> decodeAll(const Bytes& bytes) {
  PlayerDecoder decoder(setup::PLAYER_SIMULATOR_CODES);
  std::vector<std::string> seen;
  for (std::uint8_t b : bytes)
    for (const PlayerCommand& c : decoder.feed(b)) seen.push_back(describe(c));
  for (const PlayerCommand& c : decoder.idle()) seen.push_back(describe(c));
  return seen;
}

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(PlayerDecoder, EverySequenceOfBothModelsIsTheCommandItStandsFor) {
  for (int model : {1, 2}) {
    SCOPED_TRACE(model);
    // Code 0 here is the byte 3 of the start-up sequence.
    const Bytes startUp = codes(model, {24, 10, 9, 15, 0, 23, 21, 21, 21, 21});
    const Bytes opening = codes(model, {21, 24, 25, 15, 16, 14});
    const Bytes closing = codes(model, {10, 9, 26, 27, 27, 27, 21, 21, 23, 28, 18});
    // M 1, S 1234, A 1, P 5678, as the presenter sends them.
    const Bytes string = join({opening, codes(model, {22, 1, 22, 2, 22, 3, 22, 4, 22, 5, 17, 16, 14}),
                               codes(model, {22, 1, 22, 6, 22, 7, 22, 8, 22, 9, 20, 16, 12}), closing});
    EXPECT_EQ(decodeAll(join({startUp, string})),
              (std::vector<std::string>{"start-up", "sound both channels", "search to frame 01234",
                                        "sound both channels", "play to frame 05678", "sound channel 1",
                                        "end of the commands"}));
    EXPECT_EQ(decodeAll(codes(model, {21, 19})), std::vector<std::string>{"pause (or skip)"});
    EXPECT_EQ(decodeAll(codes(model, {9, 18})), std::vector<std::string>{"resume"});
    EXPECT_EQ(decodeAll(codes(model, {21, 19, 18})), std::vector<std::string>{"repeat"});
    // A pause, then a string at once: the pause is taken when the string's first byte does not
    // make it a repeat.
    EXPECT_EQ(decodeAll(join({codes(model, {21, 19}), opening, codes(model, {16, 11}), closing})),
              (std::vector<std::string>{"pause (or skip)", "sound both channels", "sound off", "end of the commands"}));
  }
}

TEST(PlayerDecoder, BytesThatFitNothingAreReportedAndTheRestStillDecodes) {
  const Bytes noise{3, 200, 'Z'};
  const std::vector<std::string> seen = decodeAll(join({noise, codes(1, {9, 18}), codes(1, {21})}));
  EXPECT_EQ(seen, (std::vector<std::string>{"unknown byte 3", "unknown byte 200", "unknown byte 90", "resume",
                                            "unknown byte 75"}));
}

class RecordingFollower : public DiscFollower {
 public:
  void seek(int frame) override { done.push_back("seek " + std::to_string(frame)); }
  void play() override { done.push_back("play"); }
  void pause() override { done.push_back("pause"); }
  void sound(Sound s) override { done.push_back("sound " + soundName(s)); }
  std::vector<std::string> done;
};

TEST(DiscPlayer, ASegmentPlaysAtThirtyFramesASecondAndEndsAtItsFrame) {
  RecordingFollower mpv;
  DiscPlayer player(&mpv);
  player.apply({Kind::Search, 1, 1000}, milliseconds(0));
  EXPECT_FALSE(player.apply({Kind::Play, 1, 1090}, milliseconds(0)));
  EXPECT_FALSE(player.advance(milliseconds(1000)));
  EXPECT_EQ(player.frame(), 1030);
  player.apply({Kind::Pause, 1}, milliseconds(1000));
  EXPECT_FALSE(player.advance(milliseconds(5000)));
  EXPECT_EQ(player.frame(), 1030);  // paused
  player.apply({Kind::Resume, 1}, milliseconds(5000));
  EXPECT_FALSE(player.advance(milliseconds(6000)));
  EXPECT_TRUE(player.advance(milliseconds(7000)));  // frame 1090: the end code goes
  EXPECT_EQ(player.frame(), 1090);
  EXPECT_EQ(player.state(), DiscState::Still);
  player.apply({Kind::Repeat, 1}, milliseconds(7000));
  EXPECT_EQ(player.frame(), 1000);
  EXPECT_EQ(player.state(), DiscState::Playing);
  // A play to a frame already passed ends at once.
  EXPECT_TRUE(player.apply({Kind::Play, 1, 10}, milliseconds(7000)));
  EXPECT_EQ(mpv.done, (std::vector<std::string>{"pause", "seek 1000", "play", "pause", "play", "pause", "seek 1090",
                                                "seek 1000", "play", "pause", "seek 10"}));
}

// A stand-in for mpv's IPC socket: it records each line it receives.
class StandInMpv {
 public:
  explicit StandInMpv(const std::filesystem::path& path) : path_(path) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(listener_, 1), 0);
  }
  ~StandInMpv() {
    if (client_ >= 0) ::close(client_);
    ::close(listener_);
  }
  // Everything received until the other end closes.
  std::vector<std::string> lines() {
    if (client_ < 0) client_ = ::accept(listener_, nullptr, nullptr);
    std::string all;
    char buffer[1024];
    for (ssize_t n; (n = ::read(client_, buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<std::size_t>(n));
    std::vector<std::string> out;
    for (std::size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1)
      out.push_back(all.substr(at, end - at));
    return out;
  }

 private:
  std::filesystem::path path_;
  int listener_ = -1;
  int client_ = -1;
};

TEST(MpvLink, ThePlayersCommandsBecomeMpvsSeekPauseMuteAndPan) {
  test::TempFolder place;
  const std::filesystem::path socket = place.path() / "mpv.sock";
  StandInMpv mpv(socket);
  {
    MpvLink link;
    ASSERT_TRUE(link.connect(socket));
    DiscPlayer player(&link);
    player.apply({Kind::Search, 1, 1234}, milliseconds(0));
    player.apply({Kind::Sound, 1, 0, Sound::Channel1}, milliseconds(0));
    player.apply({Kind::Play, 1, 1264}, milliseconds(0));
    player.apply({Kind::Pause, 1}, milliseconds(500));
    player.apply({Kind::Resume, 1}, milliseconds(600));
    player.advance(milliseconds(1200));  // frame 1264 reached
    player.apply({Kind::Sound, 1, 0, Sound::Channel2}, milliseconds(1200));
    player.apply({Kind::Sound, 1, 0, Sound::Both}, milliseconds(1200));
    player.apply({Kind::Sound, 1, 0, Sound::Off}, milliseconds(1200));
  }
  EXPECT_EQ(mpv.lines(), (std::vector<std::string>{
                             R"({"command":["set_property","pause",true]})",
                             R"({"command":["seek",41.175,"absolute+exact"]})",
                             R"({"command":["set_property","af","lavfi=[pan=stereo|c0=c0|c1=c0]"]})",
                             R"({"command":["set_property","mute",false]})",
                             R"({"command":["set_property","pause",false]})",
                             R"({"command":["set_property","pause",true]})",
                             R"({"command":["set_property","pause",false]})",
                             R"({"command":["set_property","pause",true]})",
                             R"({"command":["seek",42.176,"absolute+exact"]})",
                             R"({"command":["set_property","af","lavfi=[pan=stereo|c0=c1|c1=c1]"]})",
                             R"({"command":["set_property","mute",false]})",
                             R"({"command":["set_property","af",""]})",
                             R"({"command":["set_property","mute",false]})",
                             R"({"command":["set_property","mute",true]})",
                         }));
}

// The line is linked where com1 points, over an old link but never over a real file, and the
// link goes with the player; bytes written at the presenter's end come out at the player's.
TEST(PlayerLine, IsLinkedAtCom1AndTakesOnlyItsOwnLinkAway) {
  test::TempFolder place;
  const std::filesystem::path com1 = place.path() / "COM1";
  std::filesystem::create_symlink("/dev/null", com1);
  {
    PlayerLine line;
    line.linkAt(com1);
    EXPECT_EQ(std::filesystem::read_symlink(com1), line.deviceName());
    const int presenter = ::open(com1.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(presenter, 0);
    ASSERT_EQ(::write(presenter, "K", 1), 1);
    pollfd in{line.descriptor(), POLLIN, 0};
    ASSERT_EQ(::poll(&in, 1, 1000), 1);
    char got = 0;
    EXPECT_EQ(::read(line.descriptor(), &got, 1), 1);
    EXPECT_EQ(got, 'K');
    ::close(presenter);
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(com1)));

  test::writeFile(com1, "a file of the owner's");
  PlayerLine line;
  EXPECT_THROW(line.linkAt(com1), std::runtime_error);
  EXPECT_EQ(test::readFile(com1), "a file of the owner's");
}

}  // namespace
}  // namespace ks::player
