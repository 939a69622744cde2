// The small instruments that only the composers use.
#include <algorithm>
#include <cmath>

#include "audio/dsp_math.h"
#include "audio/music.h"

void addNoiseHit(std::vector<float>& samples, uint32_t& noiseState, double start, double duration,
                 float gain, float cutoff, float highMix) {
    // m is the hit's length in whole samples: 0.012 s gives 529.
    const int64_t m = static_cast<int64_t>(duration * dsp::kSampleRate);
    const int64_t s0 = static_cast<int64_t>(start * dsp::kSampleRate);
    const int64_t size = static_cast<int64_t>(samples.size());
    // a is the one-pole low-pass coefficient for cutoff, 1 - e^(-2π·cutoff / sample rate).
    const float a = 1.0f - dsp::expf(-2.0f * dsp::kPiF * cutoff / dsp::kSampleRateF);
    float lp = 0.0f;
    for (int64_t i = 0; i < m; ++i) {
        noiseState = dsp::lcgStep(noiseState);
        // With an empty buffer nothing is written, but the state still advances m steps, so the
        // caller's later draws stay where they were.
        if (size == 0) continue;
        const float v = static_cast<float>(dsp::lcgBits(noiseState)) / 32768.0f - 1.0f;
        lp += (v - lp) * a;
        const float fall = 1.0f - static_cast<float>(i) / static_cast<float>(m);
        // The high part v - lp and the low part lp are blended by highMix (1 keeps only the high
        // part, 0 only the low) under a squared fade. Halfway through a hit, fall is 0.5 and the
        // level is a quarter.
        const float value = ((v - lp) * highMix + (1.0f - highMix) * lp) * (fall * fall) * gain;
        // A hit may start before the loop's first sample: fold the index back into the loop.
        const int64_t index = ((s0 + i) % size + size) % size;
        samples[static_cast<size_t>(index)] += value;
    }
}

std::vector<float> makeWavetable(const std::vector<float>& amplitudes) {
    std::vector<float> table(kWavetableSteps + 1, 0.0f);
    for (size_t h = 0; h < amplitudes.size(); ++h) {
        const double harmonic = static_cast<double>(h + 1);
        const double a = amplitudes[h];
        for (int32_t i = 0; i <= kWavetableSteps; ++i) {
            // The guard entry takes the phase of entry 0, so the two are equal bit for bit.
            const double turn = static_cast<double>(i % kWavetableSteps) / kWavetableSteps;
            table[static_cast<size_t>(i)] += static_cast<float>(a * dsp::sin(dsp::kTwoPi * harmonic * turn));
        }
    }
    // Peak starts at 1e-4, so a table of zeros, from no amplitudes or zero amplitudes, is divided
    // by a small number rather than by zero. Any other table is scaled to a largest magnitude of
    // 1.
    float peak = 1e-4f;
    for (float x : table) peak = std::max(peak, std::fabs(x));
    for (float& x : table) x /= peak;
    return table;
}

void renderSnare(SynthBuffer& buffer, uint32_t& noiseState, double start, float gain,
                 float frequency, float noiseCutoff, float decay) {
    renderDrumNote(buffer, start, 1.6f * frequency, frequency, 0.012f, 0.045f, 0.7f * gain);
    // The noise lasts four times decay, 0.24 s for a decay of 0.06, and the drum gets 70% of gain.
    renderNoiseNote(buffer, noiseState, start, 4.0 * static_cast<double>(decay), gain, kNoiseBandPass,
                    noiseCutoff, 0.8f * noiseCutoff, 0.0006f, decay, 0.01f, 1.1f);
}

void renderChirps(SynthBuffer& main, SynthBuffer& send, double start, float frequency, int32_t count) {
    const PitchPoint call[] = {{0.0f, frequency}, {0.05f, 1.45f * frequency}, {0.09f, 1.15f * frequency}};
    for (int32_t i = 0; i < count; ++i) {
        // Calls are 0.11 s apart, just past the 0.09 s glide, and each goes both to main and to
        // send.
        const double t = start + 0.11 * i;
        renderGlideNote(main, t, call, kWaveSine, 0.025f, 0.005f, 0.03f, 0.0f, 5.0f, 0.0f);
        renderGlideNote(send, t, call, kWaveSine, 0.03f, 0.005f, 0.03f, 0.0f, 5.0f, 0.0f);
    }
}
