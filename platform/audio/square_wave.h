#pragma once
// The speaker's sound: a square wave, as the PC's timer drives the cone in and out.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/speaker.h"

namespace ks {

constexpr int AUDIO_SAMPLE_RATE = 22050;
constexpr std::int16_t SQUARE_AMPLITUDE = 6000;

// Appends the tones as signed 16-bit mono samples at the given rate. Silence and tones too high
// for the rate to carry come out as zero samples.
void appendSquareWave(std::vector<std::int16_t>& samples, std::span<const Tone> tones, int sampleRate);

}  // namespace ks
