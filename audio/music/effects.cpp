// The effects the composers run over whole buffers: reverb, echo and a low-pass.
#include <algorithm>
#include <array>
#include <cmath>

#include "audio/dsp_math.h"
#include "audio/music.h"
#include "audio/synth_detail.h"

namespace {

// A circular buffer: index marks the oldest sample, which is read and then overwritten before
// advance.
struct DelayLine {
    std::vector<float> line;
    size_t index = 0;
    float store = 0.0f;  // the comb's loop filter

    explicit DelayLine(size_t length) : line(length, 0.0f) {}
    void advance() {
        if (++index == line.size()) index = 0;
    }
};

}  // namespace

// Six damped combs in parallel, summed, then three all-passes in series; returns only the wet
// signal, with the input scaled by 0.2.
std::vector<float> applyReverb(const SynthBuffer& input, float feedback, float damping) {
    const size_t n = input.samples.size();
    std::vector<float> out(n, 0.0f);
    if (n == 0) return out;
    std::array<DelayLine, 6> combs = {DelayLine(1116), DelayLine(1188), DelayLine(1277),
                                      DelayLine(1356), DelayLine(1491), DelayLine(1617)};
    std::array<DelayLine, 3> allPasses = {DelayLine(556), DelayLine(441), DelayLine(341)};
    // For a looping input, up to 176400 samples (4 s) of its end run first so their tail reaches
    // sample 0; a shorter buffer is run once in full ahead.
    const size_t preRoll = input.wrap ? std::min<size_t>(n, 176400) : 0;
    for (size_t i = 0; i < n + preRoll; ++i) {
        // During pre-roll, i 0 reads n - preRoll; afterwards e walks 0 to n - 1.
        const size_t e = i < preRoll ? i + n - preRoll : i - preRoll;
        const float x = input.samples[e] * 0.2f;
        float s = 0.0f;
        for (DelayLine& c : combs) {
            const float y = c.line[c.index];
            // Equals store * damping + y * (1 - damping): damping 0 feeds y straight back, higher
            // values darken each pass.
            c.store = (c.store - y) * damping + y;
            c.line[c.index] = c.store * feedback + x;
            c.advance();
            s += y;
        }
        for (DelayLine& a : allPasses) {
            const float b = a.line[a.index];
            a.line[a.index] = b * 0.5f + s;
            // All-pass with coefficient 0.5: the output is the delayed value minus the input.
            s = b - s;
            a.advance();
        }
        if (i >= preRoll) out[e] = s;
    }
    return out;
}

void applyEcho(SynthBuffer& buffer, double delay, float feedback, float damping, float wet) {
    const size_t n = buffer.samples.size();
    const double delaySamples = delay * dsp::kSampleRate;
    // The negated test also rejects a NaN delay; under one sample the line would be empty.
    if (n == 0 || !(delaySamples >= 1.0)) return;
    const size_t t = static_cast<size_t>(delaySamples);
    std::vector<float> line(t, 0.0f);
    size_t index = 0;
    float lp = 0.0f;
    size_t preRoll = 0;
    if (buffer.wrap) {
        // Run the echo over the loop's end until it has died away by 60 dB, so sample 0 already
        // carries the echoes of the end.
        const float f = std::clamp(feedback, 0.01f, 0.95f);
        // Round trips for feedback^k to reach 0.001, times the delay: 0.35 gives about 6.58 trips,
        // so a 17107-sample delay needs about 112,600 samples of pre-roll.
        const double needed = dsp::log(0.001) / dsp::log(static_cast<double>(f)) * static_cast<double>(t);
        preRoll = std::min(n, static_cast<size_t>(needed));
    }
    float* s = buffer.samples.data();
    const float keep = 1.0f - damping;
    for (size_t k = 0; k < preRoll + n; ++k) {
        const size_t j = k < preRoll ? n - preRoll + k : k - preRoll;
        const float y = line[index];
        // keep = 1 - damping: damping 0 leaves the repeats unfiltered, damping near 1 keeps little
        // of each.
        lp += (y - lp) * keep;
        // The line takes the dry sample plus filtered feedback, so it fills during pre-roll as
        // well.
        line[index] = lp * feedback + s[j];
        if (++index == t) index = 0;
        if (k >= preRoll) s[j] += y * wet;
    }
}

void applyLowPass(SynthBuffer& buffer, float cutoff) {
    const size_t n = buffer.samples.size();
    synth_detail::Svf svf;
    svf.set(cutoff, 1.3);
    float* s = buffer.samples.data();
    if (buffer.wrap) {
        // Primes the filter on the last 13230 samples (0.3 s) without writing them, so sample 0
        // continues the loop's end.
        for (size_t i = n - std::min<size_t>(n, 13230); i < n; ++i) svf.process(s[i]);
    }
    for (size_t i = 0; i < n; ++i) {
        svf.process(s[i]);
        s[i] = static_cast<float>(svf.low);
    }
}
