/*
 * Turns a phase given in cycles into one sample of a basic waveform. fastSin approximates sin(2πx)
 * with a short polynomial. oscillatorSample adds polyBlep's correction at the jumps of the square
 * and the saw, where dt is the phase step per sample.
 */
#include <cmath>

#include "audio/synth.h"

float fastSin(double x) {
    x -= std::floor(x + 0.5);
    // Folding to a quarter turn uses sin(½ - x) = sin(x) in turns: x 0.3 becomes 0.2, and both
    // give 0.951.
    if (x > 0.25) x = 0.5 - x;
    if (x < -0.25) x = -0.5 - x;
    const double y = 6.283185307179586 * x;
    const double y2 = y * y;
    const double poly =
        1.0 + y2 * (-1.0 / 6.0 + y2 * (1.0 / 120.0 + y2 * (-1.0 / 5040.0 + y2 * (1.0 / 362880.0))));
    return static_cast<float>(y * poly);
}

double polyBlep(double t, double dt) {
    if (t < dt) {
        const double x = t / dt;
        return 2.0 * x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return x * x + 2.0 * x + 1.0;
    }
    return 0.0;
}

double oscillatorSample(int32_t waveform, double p, double dt) {
    switch (waveform) {
        case kWaveSine:
            return fastSin(p);
        case kWaveSquare: {
            const double h = p + 0.5;
            return (p < 0.5 ? 1.0 : -1.0) + polyBlep(p, dt) - polyBlep(h - std::floor(h), dt);
        }
        case kWaveSaw:
            return 2.0 * p - 1.0 - polyBlep(p, dt);
        default:
            return std::fabs(p - 0.5) * 4.0 - 1.0;
    }
}
