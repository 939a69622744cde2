#pragma once
// Frame pacing and the frame-time average, kept apart from SDL so they can be checked with made-up
// clocks.
#include <cstdint>

// Nanoseconds to sleep before the next frame starts. A frame that has already used nine tenths of
// its period is not delayed: the sleep would be too short to be precise and would only add jitter.
inline uint64_t framePacingDelay(uint64_t now, uint64_t lastFrameStart, uint64_t framePeriod) {
    if (lastFrameStart == 0 || framePeriod == 0 || now < lastFrameStart) return 0;
    const uint64_t used = now - lastFrameStart;
    if (used >= framePeriod - framePeriod / 10) return 0;
    return framePeriod + lastFrameStart - now;
}

// Ring of the last 30 frame lengths with a running sum. It starts all zero, so the first 29 frames
// average in zeros: the FPS reads high until the ring has filled.
struct FrameTimeRing {
    static constexpr int kSize = 30;
    float times[kSize] = {};
    int index = 0;
    float sum = 0.0f;

    void add(float seconds) {
        sum += seconds - times[index];
        times[index] = seconds;
        index = (index + 1) % kSize;
    }

    int fps() const {
        const float mean = sum / kSize;
        return mean > 0.0f ? static_cast<int>(1.0f / mean + 0.5f) : 0;
    }
};
