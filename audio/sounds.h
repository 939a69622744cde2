#pragma once
// The 70 sound effects, synthesised from fixed recipes. Every effect depends on nothing but its id,
// so every run and every export sounds the same. Samples are mono floats at 44100 Hz.
#include <cstdint>
#include <string_view>
#include <vector>

// A sound effect number, 0 to 69, in the order of the name table.
using SoundId = int32_t;
inline constexpr int32_t kSoundCount = 70;
// Ids below this come from the simple noise-and-tone recipes, the rest from the instruments.
inline constexpr int32_t kFirstSeededSound = 48;

// The effect's name ("rifle" .. "splash"), which also names its exported file; "" outside 0-69.
std::string_view soundName(SoundId id);

// The effect's finished samples: peak at the recipe's gain, last sample 0. Ids from 48 on are
// handed to synthSeededSound.
std::vector<float> synthSound(SoundId id);
// Ids 48 to 69; any other id gives 0.05 s of silence.
std::vector<float> synthSeededSound(SoundId id);

// trunc(seconds x 44100) zeros, the product taken in single precision.
std::vector<float> makeSilence(float seconds);

// Adds a burst of low-passed noise whose cutoff sweeps exponentially from f0 to f1 (single
// precision throughout). The state is shared, in call order, by every burst of a recipe. A burst
// that runs past the buffer's end is cut there.
void synthNoise(std::vector<float>& buffer, uint32_t& noiseState, float start, float length,
                float gain, float f0, float f1, float attack, float k);
// Adds a tone sweeping exponentially from f0 to f1: waveform 0 sine, 1 square, 2 saw, any other
// triangle, without band limiting. Cut at the buffer's end.
void synthTone(std::vector<float>& buffer, float start, float length, float f0, float f1,
               int32_t waveform, float gain, float attack, float k);

// The last step of every effect: soft clip, normalise the peak to gain, and fade the last
// min(n, 300) samples so the effect ends on 0.
void finishSound(std::vector<float>& buffer, float gain);
// The last step of music: soft clip and normalise the peak to target. No fade: music loops.
std::vector<float> softClipNormalize(std::vector<float> samples, float target);
