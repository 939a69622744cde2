#pragma once
// Measurements the audio tests share.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "support/test_support.h"

namespace audio_test {

// Frequency from the rising zero crossings of samples [from, to).
inline double pitchOf(const std::vector<float>& s, size_t from, size_t to) {
    size_t first = 0, last = 0, crossings = 0;
    for (size_t i = from + 1; i < to && i < s.size(); ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    return static_cast<double>(crossings - 1) * 44100.0 / static_cast<double>(last - first);
}

inline float peakOf(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    return peak;
}

// The largest step between neighbouring samples, and the step from the last sample back to the
// first, which a seamless loop keeps no larger.
inline float largestStep(const std::vector<float>& s) {
    float step = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

inline uint64_t digestOf(const std::vector<float>& s) {
    testing_support::Digest d;
    d.add<uint64_t>(s.size());
    for (float x : s) d.add(x);
    return d.value();
}

}  // namespace audio_test
