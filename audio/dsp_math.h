#pragma once
// The transcendental functions of the synthesiser. Every sound and track must come out bit for bit
// the same from every build (GCC -O2 and Clang -O0 alike): a compiler that sees a libm call with
// constant arguments may evaluate it at build time with a differently rounded result, so all
// synthesis code calls libm only through these out-of-line wrappers, which always reach the run-time
// library.
#include <cstdint>

namespace dsp {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr float kPiF = 3.14159265f;
inline constexpr double kSampleRate = 44100.0;
inline constexpr float kSampleRateF = 44100.0f;

double sin(double x);
double cos(double x);
double tan(double x);
double exp(double x);
double log(double x);
double pow(double x, double y);
double sqrt(double x);
float expf(float x);
float powf(float x, float y);
float tanhf(float x);
float sinf(float x);

// Frequency of MIDI note n (69 is A 440): 440 x 2^((n - 69) / 12) in single precision, the power
// of two taken as a float.
float noteFrequency(int32_t note);

// The audio's one random step (a 32-bit linear congruential generator) and its two readings.
inline uint32_t lcgStep(uint32_t x) { return x * 1664525u + 1013904223u; }
// 16 bits of the state as a value in [0, 2): callers subtract 1 for noise or scale for timing.
inline uint32_t lcgBits(uint32_t x) { return (x >> 8) & 0xffffu; }

}  // namespace dsp
