// The instruments other than the patch voice: FM, pitch curve, filtered noise, modal and drum.
#include <algorithm>
#include <array>
#include <cmath>

#include "audio/synth.h"
#include "audio/synth_detail.h"

using synth_detail::AttackRelease;
using synth_detail::NoteCursor;
using synth_detail::Rotor;
using synth_detail::Svf;

namespace {

// One subtraction is enough only while each step added is below 1, that is, while the frequency
// stays below the sample rate.
void wrapUnit(double& p) {
    if (p >= 1.0) p -= 1.0;
}

// Multiplies a level by this every sample to fall by 1/e over timeConstant seconds; 1 (no fall)
// for a non-positive time constant.
double perSampleFall(double timeConstant) {
    // For example, a 0.1 s constant at 44100 Hz gives exp(-1/4410), about 0.999773, and 4410 such
    // steps bring a level of 1 down to about 0.368.
    return timeConstant > 0.0 ? dsp::exp(-1.0 / (timeConstant * dsp::kSampleRate)) : 1.0;
}

}  // namespace

// Phase modulation with both phases kept in turns: the modulator's sine, scaled by the index, is
// added to the carrier phase. Index and level each fall exponentially by their own time constant,
// under a linear attack and a 6 ms linear tail.
void renderFmNote(SynthBuffer& buffer, double start, double duration, float frequency, float ratio,
                  float index, float indexDecay, float ampDecay, float gain, float attack) {
    NoteCursor out(buffer, start);
    const uint64_t n = synth_detail::samplesOf(duration);
    if (!out.live() || n == 0) return;
    // The attack is floored at one sample so the ramp never divides by zero; an attack of 0 only
    // silences the first sample.
    const double attackSamples = std::max(static_cast<double>(attack) * dsp::kSampleRate, 1.0);
    constexpr double kTail = 264.6;  // 6 ms fade at the end
    const double dc = static_cast<double>(frequency) / dsp::kSampleRate;
    const double dm = static_cast<double>(ratio) * dc;
    // The index is converted from radians to turns because the phases it shifts are in turns.
    double turns = static_cast<double>(index) / dsp::kTwoPi;  // the index in turns
    const double indexFall = perSampleFall(indexDecay);
    const double levelFall = perSampleFall(ampDecay);
    double level = 1.0;
    double c = 0.0, m = 0.0;
    for (uint64_t i = 0; i < n && out.live(); ++i) {
        c += dc;
        wrapUnit(c);
        m += dm;
        wrapUnit(m);
        const double y = fastSin(fastSin(m) * turns + c);
        const double di = static_cast<double>(i);
        double ramp = di < attackSamples ? di / attackSamples : 1.0;
        const double left = static_cast<double>(n - i);
        // In the last 264 samples the ramp falls linearly, reaching 1/264.6 at the final sample.
        if (left < kTail) ramp *= left / kTail;
        out.add(ramp * level * y, gain);
        // Both falls are applied after the sample is written, so the first sample uses the full
        // index and level.
        turns *= indexFall;
        level *= levelFall;
    }
}

// Glides the pitch exponentially from point to point: within each pair the per-sample step is
// multiplied by a constant ratio so the pair's end frequency is reached at the later point's time.
// The note lasts until the last point.
void renderGlideNote(SynthBuffer& buffer, double start, std::span<const PitchPoint> points,
                     int32_t waveform, float gain, float attack, float release, float vibratoDepth,
                     float vibratoRate, float cutoff) {
    // A single point gives no pair to glide over, so nothing is rendered.
    if (points.size() < 2) return;
    NoteCursor out(buffer, start);
    const uint64_t n = synth_detail::samplesOf(points.back().time);
    if (!out.live() || n == 0) return;

    const AttackRelease ramp(attack, release, n);
    const bool vibrato = vibratoDepth > 0.0f;
    Rotor vib(0.0, dsp::kTwoPi * vibratoRate / dsp::kSampleRate);
    const bool filter = cutoff > 0.0f;
    Svf svf;
    if (filter) svf.set(cutoff, 1.4);

    size_t pair = 0;      // the current pair is (pair - 1, pair); 0 before the first
    uint64_t pairEnd = 0;
    double increment = 0.0, ratio = 1.0;
    double p = 0.0;
    for (uint64_t i = 0; i < n && out.live(); ++i) {
        // A new pair starts on the first sample and whenever the current pair's end sample is
        // reached. After the last pair the ratio keeps applying, but n equals the last point's
        // sample, so the loop ends there.
        if ((i == 0 || i >= pairEnd) && pair + 1 < points.size()) {
            const PitchPoint& from = points[pair];
            const PitchPoint& to = points[pair + 1];
            ++pair;
            const uint64_t end = synth_detail::samplesOf(to.time);
            // Each pair restarts from its own first frequency, not from where the previous glide
            // stopped.
            increment = static_cast<double>(from.frequency) / dsp::kSampleRate;
            if (end <= i) {
                ratio = 1.0;
                pairEnd = i + 1;  // a pair that is already over still takes one sample
            } else {
                // For example, 220 to 440 Hz over 44100 samples gives a ratio of 2^(1/44100),
                // about 1.0000157, and 44100 multiplications double the step.
                ratio = dsp::pow(static_cast<double>(to.frequency) / from.frequency,
                                 1.0 / static_cast<double>(end - i));
                pairEnd = end;
            }
        }
        increment *= ratio;
        double used = increment;
        if (vibrato) {
            vib.advance();
            used = increment * (1.0 + vibratoDepth * vib.s);
        }
        p += used;
        // Wrapping with floor handles any step size, unlike wrapUnit.
        p -= std::floor(p);
        double x = oscillatorSample(waveform, p, used);
        if (filter) {
            svf.process(x);
            x = svf.low;
        }
        out.add(ramp.at(i) * x, gain);
    }
}

// Noise from the caller's LCG state runs through a state-variable filter. The filter's cutoff
// sweeps exponentially from cutoffFrom to cutoffTo and is refreshed every 16 samples. The state is
// advanced for the note's whole length, and the result is written back.
void renderNoiseNote(SynthBuffer& buffer, uint32_t& noiseState, double start, double duration,
                     float gain, int32_t type, float cutoffFrom, float cutoffTo, float attack,
                     float ampDecay, float release, float damping) {
    const uint64_t n = synth_detail::samplesOf(duration);
    // There is no early return on a cursor that is not live, so such a note still advances the
    // noise state in the closing loop.
    if (n == 0) return;
    NoteCursor out(buffer, start);
    const AttackRelease ramp(attack, release, n);
    const double levelFall = perSampleFall(ampDecay);
    // The 16 in the exponent matches the 16-sample update step: after n/16 updates the cutoff has
    // been multiplied by cutoffTo/cutoffFrom. For example, 320 to 160 Hz over 4410 samples gives
    // about 0.99749 per update.
    const double sweep = dsp::pow(static_cast<double>(cutoffTo) / cutoffFrom, 16.0 / static_cast<double>(n));
    double level = 1.0;
    double cutoff = cutoffFrom;
    double compensation = 1.0;
    Svf svf;
    uint32_t x = noiseState;
    uint64_t i = 0;
    for (; i < n && out.live(); ++i) {
        if (i % 16 == 0) {
            svf.set(cutoff, damping);
            // Narrow low and band passes lose level; lift them, within limits.
            compensation = type == kNoiseHighPass
                               ? 1.0
                               : std::clamp(dsp::sqrt(3000.0 / cutoff), 0.4, 6.0);
            // The cutoff moves after it is set, so the first block of 16 samples filters at
            // cutoffFrom.
            cutoff *= sweep;
        }
        x = dsp::lcgStep(x);
        const double noise = static_cast<double>(dsp::lcgBits(x)) / 32768.0 - 1.0;
        svf.process(noise);
        double y;
        if (type == kNoiseBandPass) {
            y = svf.band * damping;
        } else if (type == kNoiseHighPass) {
            y = svf.high(noise);
        } else {
            y = svf.low;
        }
        out.add(ramp.at(i) * level * compensation * y, gain);
        level *= levelFall;
    }
    // Samples the buffer cut off still consume their noise, so the caller's later notes do not
    // depend on where this one landed.
    for (; i < n; ++i) x = dsp::lcgStep(x);
    // Writing the state back lets the caller's next noise note continue the same sequence.
    noiseState = x;
}

// Sums up to six exponentially decaying sinusoidal modes, one per kept partial. Frequency is the
// note frequency times the partial's ratio, and decay is decayScale times the partial's decay. The
// note lasts five of the longest kept decay times, by when that mode is down to e^-5, about
// 0.0067.
void renderModalNote(SynthBuffer& buffer, double start, float frequency, float gain,
                     float decayScale, std::span<const Partial> partials) {
    struct Mode {
        double amplitude;
        double fall;
        Rotor osc;
    };
    std::array<Mode, 6> modes;
    size_t count = 0;
    double longest = 0.0;
    // Partials beyond the sixth are ignored.
    for (size_t k = 0; k < partials.size() && k < modes.size(); ++k) {
        const Partial& partial = partials[k];
        const double f = static_cast<double>(frequency) * partial.ratio;
        const double decay = static_cast<double>(decayScale) * partial.decay;
        // Modes at or above 19845 Hz (0.45 of 44100), or with no decay, are skipped without taking
        // a slot. For example, a 2600 Hz note with ratios 1, 2.76 and 5.4 keeps all three, at
        // 2600, 7176 and 14040 Hz.
        if (f >= 19845.0 || decay <= 0.0) continue;
        modes[count++] = Mode{partial.amplitude, dsp::exp(-1.0 / (decay * dsp::kSampleRate)),
                              Rotor(0.0, dsp::kTwoPi * f / dsp::kSampleRate)};
        longest = std::max(longest, decay);
    }
    if (count == 0) return;
    NoteCursor out(buffer, start);
    const uint64_t n = static_cast<uint64_t>(5.0 * longest * dsp::kSampleRate);
    constexpr double kAttack = 35.28;  // 0.8 ms
    constexpr double kTail = 176.4;    // 4 ms
    for (uint64_t j = 0; j < n && out.live(); ++j) {
        // Only the last kept mode is tested each time, so pruning stops at the first one that is
        // still loud or decays no faster than the first mode. The first mode is never dropped.
        if (j % 256 == 0) {
            // A quiet partial that dies faster than the fundamental costs time and adds nothing.
            while (count > 1 && modes[count - 1].amplitude < 1e-4 &&
                   modes[count - 1].fall < modes[0].fall) {
                --count;
            }
        }
        double value = 0.0;
        // The sum is taken before the modes are advanced, so each sample uses the values from the
        // previous step.
        for (size_t k = 0; k < count; ++k) value += modes[k].amplitude * modes[k].osc.s;
        for (size_t k = 0; k < count; ++k) {
            modes[k].amplitude *= modes[k].fall;
            modes[k].osc.advance();
        }
        const double dj = static_cast<double>(j);
        double ramp = dj < kAttack ? dj / kAttack : 1.0;
        const double left = static_cast<double>(n - j);
        if (left < kTail) ramp *= left / kTail;
        out.add(ramp * value, gain);
    }
}

// A sine whose frequency is freqTo plus (freqFrom minus freqTo) times a factor that falls by 1/e
// every pitchDecay seconds. It has its own linear attack and tail and lasts 5.5 amplitude time
// constants. For example, 110 to 46 Hz with a 0.025 s pitch decay is at about 69.5 Hz after 25 ms.
void renderDrumNote(SynthBuffer& buffer, double start, float freqFrom, float freqTo,
                    float pitchDecay, float ampDecay, float gain) {
    NoteCursor out(buffer, start);
    // A negative amplitude decay is clamped to zero length, and the next line then renders
    // nothing.
    const uint64_t n = static_cast<uint64_t>(std::max(static_cast<double>(ampDecay) * 5.5 * dsp::kSampleRate, 0.0));
    if (!out.live() || n == 0) return;
    constexpr double kAttack = 66.15;  // 1.5 ms
    constexpr double kTail = 220.5;    // 5 ms
    const double pitchFall = perSampleFall(pitchDecay);
    const double levelFall = perSampleFall(ampDecay);
    const double to = freqTo;
    const double span = static_cast<double>(freqFrom) - to;
    double sweep = 1.0, level = 1.0, phase = 0.0;
    for (uint64_t i = 0; i < n && out.live(); ++i) {
        phase += (to + span * sweep) / dsp::kSampleRate;
        const double di = static_cast<double>(i);
        double ramp = di < kAttack ? di / kAttack : 1.0;
        const double left = static_cast<double>(n - i);
        if (left < kTail) ramp *= left / kTail;
        // Unlike the other instruments, the sample is scaled by the gain here and written with
        // addFloat.
        out.addFloat(fastSin(phase) * static_cast<float>(ramp * level) * gain);
        sweep *= pitchFall;
        level *= levelFall;
    }
}
