// The patch voice: one body, five oscillators (sine, square, saw, triangle, wavetable).
#include <algorithm>
#include <cmath>

#include "audio/synth.h"
#include "audio/synth_detail.h"

namespace {

using synth_detail::AttackRelease;
using synth_detail::NoteCursor;
using synth_detail::Rotor;
using synth_detail::Svf;

// Selects which waveform expression wave() compiles in; renderPatch is instantiated once per
// value, so the per-sample loop never branches on the oscillator type.
enum class Osc { Sine, Square, Saw, Triangle, Table };

// Folds a phase back into [0, 1) with one step of a whole cycle, which is enough while each
// per-sample increment is smaller than one cycle; it handles both directions, so a negative
// increment also wraps.
void wrapPhase(double& p) {
    if (p >= 1.0) {
        p -= 1.0;
    } else if (p < 0.0) {
        p += 1.0;
    }
}

template <Osc kind>
double wave(double p, double dt, const float* table) {
    if constexpr (kind == Osc::Sine) {
        return fastSin(p);
    } else if constexpr (kind == Osc::Square) {
        // The two corrections smooth the rising edge at p = 0 and the falling edge at p = 0.5; h
        // is the phase shifted by half a cycle and wrapped with floor, so the second call also
        // sees a phase in [0, 1).
        const double h = p + 0.5;
        return (p < 0.5 ? 1.0 : -1.0) + polyBlep(p, dt) - polyBlep(h - std::floor(h), dt);
    } else if constexpr (kind == Osc::Saw) {
        // Ramps from -1 at p = 0 to just under 1, and the correction at p smooths the single drop
        // back to -1.
        return 2.0 * p - 1.0 - polyBlep(p, dt);
    } else if constexpr (kind == Osc::Triangle) {
        // Gives 1 at p = 0, -1 at p = 0.5 and 0 at p = 0.25 (0.25 * 4 - 1).
        return std::fabs(p - 0.5) * 4.0 - 1.0;
    } else {
        // Linear interpolation between neighbouring entries; k is clamped to kWavetableSteps - 1,
        // so table[k + 1] reaches index kWavetableSteps at most, which is why renderWavetableNote
        // demands kWavetableSteps + 1 entries.
        const double t = p * kWavetableSteps;
        const int32_t k = std::min(static_cast<int32_t>(t), kWavetableSteps - 1);
        const double a = table[k];
        return a + (static_cast<double>(table[k + 1]) - a) * (t - k);
    }
}

template <Osc kind>
void renderPatch(SynthBuffer& buffer, double start, uint64_t n, float frequency,
                 const SynthPatch& patch, float gain, const float* table) {
    NoteCursor out(buffer, start);
    // Nothing is written when the cursor reports it is not live or the note has no samples.
    if (!out.live() || n == 0) return;
    const double sr = dsp::kSampleRate;

    // Glide: an exponential slide over G samples that lands exactly on the note's pitch.
    const double target = static_cast<double>(frequency) / sr;
    const int64_t glideSamples =
        patch.glideFrom > 0.0f ? static_cast<int64_t>(static_cast<double>(patch.glideTime) * sr) : 0;
    // A glideTime of zero or below gives G = 0, and the note starts on its target pitch.
    const uint64_t G = glideSamples > 0 ? static_cast<uint64_t>(glideSamples) : 0;
    double w = G > 0 ? static_cast<double>(patch.glideFrom) / sr : target;
    // Since ratio^G equals frequency / glideFrom, G multiplications land on the target. Example:
    // glideFrom 220, frequency 440, G = 4 gives ratio 2^(1/4) ≈ 1.189, and the fourth step reaches
    // 440 / sr. Sample 0 already takes one step, so no sample sounds exactly at glideFrom.
    const double glideRatio =
        G > 0 ? dsp::pow(static_cast<double>(frequency) / patch.glideFrom, 1.0 / static_cast<double>(G))
              : 1.0;

    const bool vibrato = patch.vibratoDepth > 0.0f;
    Rotor vib(0.0, dsp::kTwoPi * patch.vibratoRate / sr);
    // Converted to samples so it can be compared with the loop index.
    const double vibratoDelay = static_cast<double>(patch.vibratoDelay) * sr;

    // The wobble follows the piece's clock, not the note's, so every note of a patch wavers in step.
    const bool lfo = patch.lfoDepth > 0.0f && patch.lfoPeriod > 0.0;
    Rotor wobble;
    if (lfo) {
        // The starting angle is 2π times the piece time one sample after start, divided by
        // lfoPeriod, and each step adds one sample's share of the period; the lfoPeriod > 0 test
        // above keeps both divisions finite.
        wobble = Rotor(dsp::kTwoPi * (start + 1.0 / sr) / patch.lfoPeriod,
                       dsp::kTwoPi / (sr * patch.lfoPeriod));
    }

    const bool detune = patch.detune != 0.0f;
    const bool sub = patch.subLevel > 0.0f;
    const bool filter = patch.cutoff > 0.0f;
    // Resonance 0 gives damping 1.4, 0.5 gives 0.775, 1 gives 0.15.
    const double damping = 1.4 - 1.25 * static_cast<double>(patch.resonance);
    // Applied once per 16-sample update, so the filter envelope falls to 1/e after filterDecay
    // seconds; a filterDecay of zero keeps it at full strength.
    const double filterFall =
        patch.filterDecay > 0.0f ? dsp::exp(-16.0 / (static_cast<double>(patch.filterDecay) * sr)) : 1.0;
    double filterEnv = 1.0;
    Svf svf;

    const AttackRelease ramp(patch.attack, patch.release, n);
    // Per-sample factor that brings level to 1/e after decay seconds; a decay of zero holds level
    // at 1.
    const double decayFall =
        patch.decay > 0.0f ? dsp::exp(-1.0 / (static_cast<double>(patch.decay) * sr)) : 1.0;
    const double sustain = patch.sustain;
    double level = 1.0;
    const float outGain = gain * patch.gain;

    // p drives the main oscillator, q the detuned copy and u the sub; q starts at 0.37 so the two
    // copies are not in phase at the onset.
    double p = 0.0, q = 0.37, u = 0.0;
    for (uint64_t i = 0; i < n && out.live(); ++i) {
        // After the glide, w is assigned the target outright, which discards any rounding drift
        // left by the G multiplications.
        if (i < G) {
            w *= glideRatio;
        } else {
            w = target;
        }
        double w1 = w;
        // Vibrato starts only after the delay, and its depth fades in linearly over 11025 samples;
        // this rotor is advanced before it is read, while the wobble below is read before it
        // advances.
        if (vibrato && static_cast<double>(i) > vibratoDelay) {
            vib.advance();
            const double fadeIn = std::min((static_cast<double>(i) - vibratoDelay) / 11025.0, 1.0);
            w1 = w * (1.0 + fadeIn * patch.vibratoDepth * vib.s);
        }
        double w2 = w1;
        if (lfo) {
            w2 = w1 * (1.0 + patch.lfoDepth * wobble.s);
            wobble.advance();
        }

        p += w2;
        // The main phase only ever wraps upward.
        if (p >= 1.0) p -= 1.0;
        double x = wave<kind>(p, w2, table);
        if (detune) {
            const double w3 = w2 * (1.0 + patch.detune);
            q += w3;
            wrapPhase(q);
            // Averaging keeps the detuned pair near the level of a single oscillator.
            x = (x + wave<kind>(q, w3, table)) / 2.0;
        }
        if (sub) {
            u += w2 * 0.5;
            wrapPhase(u);
            // A triangle at half the phase increment, so one octave below the modulated pitch; it
            // is added on top, scaled by subLevel, not averaged in.
            x += (std::fabs(u - 0.5) * 4.0 - 1.0) * patch.subLevel;
        }
        if (filter) {
            // Coefficients are recomputed every 16 samples, with the cutoff raised by filterEnv
            // scaled by the current envelope level.
            if (i % 16 == 0) {
                svf.set(static_cast<double>(patch.cutoff) + patch.filterEnv * filterEnv, damping);
                filterEnv *= filterFall;
            }
            svf.process(x);
            x = svf.low;
        }

        // Moves from 1 toward sustain as level decays; with sustain 0.3, after decay seconds env
        // is 0.3 + 0.7 / e ≈ 0.56.
        const double env = sustain + (1.0 - sustain) * level;
        out.add(env * ramp.at(i) * x, outGain);
        // Decay begins only once the index reaches ramp.a, so level stays at 1 through the attack.
        if (static_cast<double>(i) >= ramp.a) level *= decayFall;
    }
}

}  // namespace

void renderWavetableNote(SynthBuffer& buffer, double start, uint64_t samples, float frequency,
                         const SynthPatch& patch, float gain, const std::vector<float>& wavetable) {
    // A shorter table renders nothing, because the interpolation in wave() reads up to index
    // kWavetableSteps.
    if (wavetable.size() < static_cast<size_t>(kWavetableSteps + 1)) return;
    renderPatch<Osc::Table>(buffer, start, samples, frequency, patch, gain, wavetable.data());
}

void renderSineNote(SynthBuffer& buffer, double start, uint64_t samples, float frequency,
                    const SynthPatch& patch, float gain) {
    renderPatch<Osc::Sine>(buffer, start, samples, frequency, patch, gain, nullptr);
}

void renderSquareNote(SynthBuffer& buffer, double start, uint64_t samples, float frequency,
                      const SynthPatch& patch, float gain) {
    renderPatch<Osc::Square>(buffer, start, samples, frequency, patch, gain, nullptr);
}

void renderSawNote(SynthBuffer& buffer, double start, uint64_t samples, float frequency,
                   const SynthPatch& patch, float gain) {
    renderPatch<Osc::Saw>(buffer, start, samples, frequency, patch, gain, nullptr);
}

void renderTriangleNote(SynthBuffer& buffer, double start, uint64_t samples, float frequency,
                        const SynthPatch& patch, float gain) {
    renderPatch<Osc::Triangle>(buffer, start, samples, frequency, patch, gain, nullptr);
}

void renderNote(SynthBuffer& buffer, double start, double duration, float frequency,
                const SynthPatch& patch, float gain) {
    const uint64_t n = synth_detail::samplesOf(duration);
    // A wavetable takes precedence over the waveform field.
    if (patch.wavetable != nullptr) {
        renderWavetableNote(buffer, start, n, frequency, patch, gain, *patch.wavetable);
        return;
    }
    switch (patch.waveform) {
        case kWaveSine: renderSineNote(buffer, start, n, frequency, patch, gain); break;
        case kWaveSquare: renderSquareNote(buffer, start, n, frequency, patch, gain); break;
        case kWaveSaw: renderSawNote(buffer, start, n, frequency, patch, gain); break;
        // Any waveform value other than sine, square or saw renders as a triangle.
        default: renderTriangleNote(buffer, start, n, frequency, patch, gain); break;
    }
}
