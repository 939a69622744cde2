#pragma once
// The clock the drawing animates by. Pulses, blinks, waves and the level art read it, and the
// world frame takes its frame step from how far it moved. A single-precision clock that grows for
// the whole run stops taking frame steps after about a day and a half (1/144 s no longer changes
// 2^17 s) and everything drawn stands still, so the drawing's clock runs round a bounded period
// instead: below 2048 s a float still resolves an eighth of a millisecond.
//
// The period, 400 pi s (about 21 minutes), holds a whole number of turns of every sine and cosine
// whose rate is a multiple of 0.005 per second, as the drawing's rates are, so those wave on
// smoothly across the wrap; a saw-tooth blink or a palette change may skip once a period.
#include <cmath>

inline constexpr double kAnimationPeriod = 400.0 * 3.14159265358979323846;

// Seconds of the run as the drawing's clock, in 0 .. kAnimationPeriod.
inline float animationClock(double seconds) {
    const double t = std::fmod(seconds, kAnimationPeriod);
    return static_cast<float>(t < 0.0 ? t + kAnimationPeriod : t);
}

// How long ago the drawing's clock read `since`, for waits much shorter than the period: a wait
// that spans the wrap still counts from `since`.
inline float animationElapsed(float now, float since) {
    const float d = now - since;
    return d < 0.0f ? d + static_cast<float>(kAnimationPeriod) : d;
}
