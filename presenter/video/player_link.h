#pragma once
// The link to the video-disc player on the first serial port. Every byte sent is a code of the
// player's model from ks.vid; the presenter fixes only which codes go in which order. From the
// player it takes only the end code 3, which says that a played segment is over.
#include <cstdint>
#include <string_view>

namespace ks {

struct Presenter;

// The byte the player sends when a played segment reaches its frame.
constexpr std::uint8_t PLAYER_END_CODE = 3;

// Opens the port once a run and sends the start-up sequence. False, after " Oops!  Video Disk
// isn't ready " on row 24, when the port did not open.
bool openPlayerLink(Presenter& p);
// The opening sequence, the string ("V:" and its tokens, ended by ".") translated into codes,
// the closing sequence. A write that fails raises its error for the general handler.
void playVideoString(Presenter& p, std::string_view videoCommandString);
// Reads everything the player has sent so far; true once the end code has come.
bool pollPlayerEnd(Presenter& p);

void sendPause(Presenter& p);
void sendResume(Presenter& p);
void sendRepeat(Presenter& p);
void sendSkip(Presenter& p);

}  // namespace ks
