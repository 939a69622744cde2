#pragma once
// Oscillators computed in place, without the instruments: the two pieces written this way (THE
// COMPLEX and the boss loop) use plain, unband-limited waves, one-pole low-passes whose state starts
// at 0 for every note, and envelopes built from clamped linear ramps.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/dsp_math.h"

namespace direct_voice {

// A phase that grows by frequency / 44100 before each sample; the value is its fractional part.
struct Phase {
    double p = 0.0;
    double increment;
    explicit Phase(float frequency) : increment(static_cast<double>(frequency) / dsp::kSampleRate) {}
    double next() {
        p += increment;
        return p - std::floor(p);
    }
};

inline double saw(double q) { return 2.0 * q - 1.0; }
inline double square(double q) { return q < 0.5 ? 1.0 : -1.0; }
inline double triangle(double q) { return std::fabs(q - 0.5) * 4.0 - 1.0; }

struct OnePole {
    double a;
    double y = 0.0;
    explicit OnePole(float cutoff)
        : a(1.0f - dsp::expf(-2.0f * dsp::kPiF * cutoff / dsp::kSampleRateF)) {}
    double operator()(double x) {
        y += (x - y) * a;
        return y;
    }
};

// A linear rise over rise seconds times a linear fall over the last fall seconds of a note of
// length seconds, both clamped to 1.
inline double ramps(double t, double length, double fall, double rise) {
    return std::min(1.0, (length - t) / fall) * std::min(1.0, t / rise);
}

// Adds n samples of value(i, t) (t in seconds since the note's start), each converted to float and
// multiplied by gain, from trunc(start x 44100) on, wrapping at the end of the buffer.
template <class Value>
void addNote(std::vector<float>& buffer, double start, uint32_t n, float gain, Value value) {
    const int64_t size = static_cast<int64_t>(buffer.size());
    if (size == 0) return;
    int64_t index = static_cast<int64_t>(start * dsp::kSampleRate);
    index = (index % size + size) % size;
    for (uint32_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / dsp::kSampleRate;
        buffer[static_cast<size_t>(index)] += static_cast<float>(value(i, t)) * gain;
        if (++index == size) index = 0;
    }
}

// The kick of both pieces: 9702 samples (0.22 s) of a sine sweeping from 150 Hz down by 0.27
// over the note, with a quadratic fall.
inline void kick(std::vector<float>& buffer, double start, float gain) {
    constexpr uint32_t kLength = 9702;
    double phase = 0.0;
    addNote(buffer, start, kLength, gain, [&](uint32_t i, double) {
        const double u = static_cast<double>(i) / kLength;
        phase += 150.0 * dsp::pow(0.27, u) / dsp::kSampleRate;
        return dsp::sin(dsp::kTwoPi * phase) * (1.0 - u) * (1.0 - u);
    });
}

}  // namespace direct_voice
