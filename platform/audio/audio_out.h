#pragma once
// The audio output machine.conf asks for: SDL audio, a WAV file, or none. bell rings the
// display's bell for a beep on a machine without audio.
#include <functional>
#include <memory>

#include "platform/machine/machine_config.h"
#include "platform/speaker.h"

namespace ks {

std::unique_ptr<AudioOut> makeAudioOut(const MachineConfig& config, std::function<void()> bell);

}  // namespace ks
