#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/sdl_audio_out.h"

namespace ks {
namespace {

#ifdef KS_HAVE_SDL2
// The programs are not linked with SDL: the speaker finds the library and its audio functions
// when the first tone is wanted. SDL's dummy driver stands in for a sound card.
TEST(SdlSpeaker, LoadsSdlAtTheFirstToneAndOpensTheDevice) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudioOut out;
  ASSERT_TRUE(out.hasDevice());
  const Tone tones[] = {{440, std::chrono::milliseconds(50)}};
  out.play(tones, std::chrono::milliseconds(0));
}

TEST(SdlSpeaker, NoDeviceMeansTheBell) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  int bells = 0;
  SdlAudioOut out([&bells] { ++bells; });
  EXPECT_FALSE(out.hasDevice());
  out.bell();
  EXPECT_EQ(bells, 1);
}
#endif

}  // namespace
}  // namespace ks
