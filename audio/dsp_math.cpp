/*
 * Each wrapper only forwards to the matching std function, defined here out of line so callers
 * cannot fold the call at build time.
 */
#include "audio/dsp_math.h"

#include <cmath>

namespace dsp {

double sin(double x) { return std::sin(x); }
double cos(double x) { return std::cos(x); }
double tan(double x) { return std::tan(x); }
double exp(double x) { return std::exp(x); }
double log(double x) { return std::log(x); }
double pow(double x, double y) { return std::pow(x, y); }
double sqrt(double x) { return std::sqrt(x); }
// The float arguments select std's float overloads, so these compute in single precision.
float expf(float x) { return std::exp(x); }
float powf(float x, float y) { return std::pow(x, y); }
float tanhf(float x) { return std::tanh(x); }
float sinf(float x) { return std::sin(x); }

float noteFrequency(int32_t note) {
    // Note 81 gives 2^1 x 440 = 880 Hz; note 57 gives 220 Hz.
    return dsp::powf(2.0f, static_cast<float>(note - 69) / 12.0f) * 440.0f;
}

}  // namespace dsp
