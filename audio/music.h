#pragma once
// All music is composed in code: each piece is one function that builds its loop note by note,
// applies a few effects and returns the raw mono mix at 44100 Hz. Soft clipping and normalising are
// the caller's (softClipNormalize: level pieces to 0.8, the boss piece to 0.85). Composers read no
// clock, settings or random source, so every run yields the same samples, and every piece is a
// seamless loop: its buffers wrap, and its effects start already carrying the end of the loop.
#include <cstdint>
#include <vector>

#include "audio/synth.h"

// A level music number 0 to 9, the theme id of the level's entry in the level table.
using MusicTrack = int32_t;
inline constexpr int32_t kMusicTrackCount = 10;

// 1 THE TRENCHES, 2 NEON CITY, 3 THE WARSHIP, 4 THE JUNGLE, 5 ORBITAL STATION, 6 THE OLD LAB,
// 7 THE REEF, 8 MIDNIGHT CARNIVAL, 9 ASTEROID COLONY; 0 and every other value THE COMPLEX.
std::vector<float> composeMusic(MusicTrack track);
// The loop that plays during a boss fight.
std::vector<float> composeBossMusic();

std::vector<float> composeComplex();
std::vector<float> composeTrenches();
std::vector<float> composeNeonCity();
std::vector<float> composeWarship();
std::vector<float> composeJungle();
std::vector<float> composeStation();
std::vector<float> composeOldLab();
std::vector<float> composeReef();
std::vector<float> composeCarnival();
std::vector<float> composeAsteroid();

// A Schroeder reverberator (six damped feedback combs, three all-passes), single precision. Returns
// the wet signal only, as long as the input. On a wrapping input it first listens to the last 4 s of
// the loop, so the loop's start carries the tail of its end.
std::vector<float> applyReverb(const SynthBuffer& input, float feedback, float damping);
// A feedback delay with a one-pole low-pass in the loop, added in place. Nothing happens for a delay
// below one sample. On a wrapping buffer the echo is first run over the loop's end until it has
// fallen by 60 dB.
void applyEcho(SynthBuffer& buffer, double delay, float feedback, float damping, float wet);
// The state-variable low-pass (damping 1.3) at a fixed cutoff, in place; on a wrapping buffer the
// filter first runs over the last 0.3 s so the join has no step.
void applyLowPass(SynthBuffer& buffer, float cutoff);
// A noise burst for hats and snares: a one-pole split into low and high parts mixed by highMix
// (1 pure high, 0 pure low), falling quadratically to 0. Always wraps at the end of the vector.
void addNoiseHit(std::vector<float>& samples, uint32_t& noiseState, double start, double duration,
                 float gain, float cutoff, float highMix);
// One cycle of a sum of harmonics (amplitude k is harmonic k + 1) in 4096 steps and the first value
// again, normalised to a peak of 1.
std::vector<float> makeWavetable(const std::vector<float>& amplitudes);
// A pitched body and a band of decaying noise.
void renderSnare(SynthBuffer& buffer, uint32_t& noiseState, double start, float gain,
                 float frequency, float noiseCutoff, float decay);
// count bird calls 0.11 s apart into the mix and, a little louder, into the reverb send.
void renderChirps(SynthBuffer& main, SynthBuffer& send, double start, float frequency, int32_t count);
