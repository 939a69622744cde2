#pragma once
// Pieces shared by the note renderers: where a note's samples land and the state-variable filter.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "audio/dsp_math.h"
#include "audio/synth.h"

namespace synth_detail {

// Walks a note's samples through a buffer: starts at floor(start x 44100), wraps to 0 after the
// last sample when the buffer wraps and stops there when it does not. A note never writes outside
// the buffer.
class NoteCursor {
public:
    NoteCursor(SynthBuffer& buffer, double start)
        : data_(buffer.samples.data()), size_(static_cast<int64_t>(buffer.samples.size())),
          wrap_(buffer.wrap) {
        int64_t s = static_cast<int64_t>(std::floor(start * dsp::kSampleRate));
        if (size_ == 0) {
            index_ = -1;
        } else if (wrap_) {
            index_ = ((s % size_) + size_) % size_;
        } else {
            index_ = (s >= 0 && s < size_) ? s : -1;
        }
    }

    // False once the note has nowhere left to write.
    bool live() const { return index_ >= 0; }

    // Adds float(value) x gain at the current sample and moves on.
    void add(double value, float gain) {
        data_[index_] += static_cast<float>(value) * gain;
        advance();
    }
    void addFloat(float value) {
        data_[index_] += value;
        advance();
    }

private:
    void advance() {
        if (++index_ == size_) index_ = wrap_ ? 0 : -1;
    }

    float* data_;
    int64_t size_;
    bool wrap_;
    int64_t index_ = -1;
};

// The trapezoidal state-variable filter with low, band and high outputs.
struct Svf {
    double a1 = 0.0, a2 = 0.0, a3 = 0.0, k = 1.4;
    double c1 = 0.0, c2 = 0.0;
    double low = 0.0, band = 0.0;

    // The cutoff is held inside 5 to 19845 Hz, where the filter stays stable.
    void set(double cutoff, double damping) {
        const double fc = std::clamp(cutoff, 5.0, 19845.0);
        k = damping;
        const double g = dsp::tan(dsp::kPi * fc / dsp::kSampleRate);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = a1 * g;
        a3 = a2 * g;
    }
    void process(double x) {
        band = a1 * c1 + a2 * (x - c2);
        low = c2 + a2 * c1 + a3 * (x - c2);
        c1 = 2.0 * band - c1;
        c2 = 2.0 * low - c2;
    }
    double high(double x) const { return x - k * band - low; }
};

// Linear attack over A samples and linear release over the last R of n, both at least one sample.
struct AttackRelease {
    double a, r;
    uint64_t n;
    AttackRelease(double attackSeconds, double releaseSeconds, uint64_t samples)
        : a(std::max(attackSeconds * dsp::kSampleRate, 1.0)),
          r(std::max(releaseSeconds * dsp::kSampleRate, 1.0)), n(samples) {}
    double at(uint64_t i) const {
        const double di = static_cast<double>(i);
        double ramp = di < a ? di / a : 1.0;
        const double left = static_cast<double>(n - i);
        if (left < r) ramp *= left / r;
        return ramp;
    }
};

// A sine oscillator kept as a rotating sine/cosine pair: no transcendental call per sample.
struct Rotor {
    double s = 0.0, c = 1.0, ds = 0.0, dc = 1.0;
    Rotor() = default;
    Rotor(double phaseRadians, double stepRadians)
        : s(dsp::sin(phaseRadians)), c(dsp::cos(phaseRadians)), ds(dsp::sin(stepRadians)),
          dc(dsp::cos(stepRadians)) {}
    void advance() {
        const double ns = s * dc + c * ds;
        c = c * dc - s * ds;
        s = ns;
    }
};

inline uint64_t samplesOf(double seconds) {
    return static_cast<uint64_t>(std::max(seconds, 0.0) * dsp::kSampleRate);
}

}  // namespace synth_detail
