// Sound effects 0 to 47: a silent buffer, a few noise bursts and tones, and the finishing step.
// Single precision throughout, as the recipes were tuned.
#include <algorithm>
#include <cmath>

#include "audio/dsp_math.h"
#include "audio/sounds.h"

// The length is seconds * kSampleRateF truncated toward zero; zero, negative or NaN seconds fail
// the n > 0 test and give an empty buffer.
std::vector<float> makeSilence(float seconds) {
    const float n = seconds * dsp::kSampleRateF;
    return std::vector<float>(n > 0.0f ? static_cast<size_t>(n) : 0u, 0.0f);
}

// Adds a noise burst into buffer: each sample takes a draw from noiseState, passes it through a
// one-pole low-pass whose cutoff sweeps from f0 toward f1, and shapes it with an attack ramp and a
// (1 - t)^k fall. noiseState is updated in place, so the burst depends on everything that used the
// state before.
void synthNoise(std::vector<float>& buffer, uint32_t& noiseState, float start, float length,
                float gain, float f0, float f1, float attack, float k) {
    const float nf = length * dsp::kSampleRateF;
    const float sf = start * dsp::kSampleRateF;
    // Bursts shorter than one sample, or starting before time zero, add nothing and use no draws.
    if (nf < 1.0f || sf < 0.0f) return;
    const uint32_t n = static_cast<uint32_t>(nf);
    const size_t s0 = static_cast<size_t>(sf);
    const float attackSamples = attack * dsp::kSampleRateF;
    // The cutoff follows f0 * (f1 / f0)^t, an exponential sweep; f0 = 6000 and f1 = 700 give about
    // 2049 Hz at t = 0.5. Since t only reaches (n - 1) / n, f1 itself is approached but not
    // reached.
    const float sweep = f1 / f0;
    float y = 0.0f;
    // The loop also stops at the end of the buffer, and a burst cut short that way takes fewer
    // draws, which shifts the noise every later burst on the same state receives.
    for (uint32_t i = 0; i < n && s0 + i < buffer.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float f = f0 * dsp::powf(sweep, t);
        noiseState = dsp::lcgStep(noiseState);
        // A draw in [0, 65536) is scaled by 1/32768 and shifted down by one, landing in [-1, 1).
        const float noise = static_cast<float>(dsp::lcgBits(noiseState)) * 3.0517578125e-05f - 1.0f;
        // c grows with f, so a higher cutoff lets y follow the noise more closely; y starts at 0
        // and carries over from sample to sample.
        const float c = 1.0f - dsp::expf(-2.0f * dsp::kPiF * f / dsp::kSampleRateF);
        y = y + c * (noise - y);
        // A one-pole at a low cutoff passes little; lift it so sweeps keep their loudness.
        const float compensation = 2500.0f / (f + 400.0f) + 1.0f;
        // A linear rise from 0 to 1 over attack seconds; an attack of zero skips the ramp and the
        // division.
        const float ramp = attackSamples > 0.0f ? std::min(static_cast<float>(i) / attackSamples, 1.0f) : 1.0f;
        // At t = 0.5, k = 2 gives 0.25 and k = 0.7 about 0.62, so a larger k fades sooner.
        const float envelope = dsp::powf(1.0f - t, k);
        buffer[s0 + i] += envelope * ramp * y * gain * compensation;
    }
}

// Adds a tone whose frequency sweeps exponentially from f0 toward f1, shaped by the same attack
// ramp and (1 - t)^k fall as synthNoise; waveform 0 is sine, 1 square, 2 saw and anything else
// triangle.
void synthTone(std::vector<float>& buffer, float start, float length, float f0, float f1,
               int32_t waveform, float gain, float attack, float k) {
    const float nf = length * dsp::kSampleRateF;
    const float sf = start * dsp::kSampleRateF;
    if (nf < 1.0f || sf < 0.0f) return;
    const uint32_t n = static_cast<uint32_t>(nf);
    const size_t s0 = static_cast<size_t>(sf);
    const float attackSamples = attack * dsp::kSampleRateF;
    const float sweep = f1 / f0;
    // The phase is kept in double and advanced by each sample's own frequency, so the sweep
    // changes pitch without jumping; only its fraction q drives the waveform.
    double p = 0.0;
    for (uint32_t i = 0; i < n && s0 + i < buffer.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float f = f0 * dsp::powf(sweep, t);
        p += static_cast<double>(f) / dsp::kSampleRate;
        const double q = p - std::floor(p);
        double value;
        switch (waveform) {
            case 0: value = dsp::sin(dsp::kTwoPi * q); break;
            case 1: value = q < 0.5 ? 1.0 : -1.0; break;
            case 2: value = 2.0 * q - 1.0; break;
            // Gives 1 at q = 0 and -1 at q = 0.5.
            default: value = std::fabs(q - 0.5) * 4.0 - 1.0; break;
        }
        const float envelope = dsp::powf(1.0f - t, k);
        const float ramp = attackSamples > 0.0f ? std::min(static_cast<float>(i) / attackSamples, 1.0f) : 1.0f;
        buffer[s0 + i] += envelope * ramp * static_cast<float>(value) * gain;
    }
}

namespace {

// Soft clip with tanh(drive x) and scale to the wanted peak. The scale is applied in double so the
// loudest sample lands on the target exactly.
void clipAndNormalize(std::vector<float>& buffer, float drive, float target) {
    // Starting the peak at 1e-4 keeps the division finite for a silent buffer, whose zeros stay
    // zero after scaling.
    float peak = 1e-4f;
    for (float& x : buffer) {
        // drive 1.4 maps 1.0 to about 0.885 and 0.1 to about 0.139, so loud samples are pressed
        // together more than quiet ones.
        x = dsp::tanhf(drive * x);
        peak = std::max(peak, std::fabs(x));
    }
    // The peak is measured after clipping; a peak of 0.885 with target 0.5 gives a scale of about
    // 0.565.
    const double scale = static_cast<double>(target) / static_cast<double>(peak);
    for (float& x : buffer) x = static_cast<float>(static_cast<double>(x) * scale);
}

}  // namespace

// Clips with drive 1.4 and normalizes the peak to gain, then fades the last min(n, 300) samples
// linearly to silence.
void finishSound(std::vector<float>& buffer, float gain) {
    clipAndNormalize(buffer, 1.4f, gain);
    const size_t n = buffer.size();
    const size_t m = std::min<size_t>(n, 300);
    // Sample n - 1 - k is multiplied by k / m, so the final sample becomes 0 and the 300th from
    // the end keeps 299/300; a buffer shorter than 300 is ramped over its whole length, and an
    // empty one gives m = 0 and is left alone.
    for (size_t k = 0; k < m; ++k) {
        buffer[n - 1 - k] *= static_cast<float>(k) / static_cast<float>(m);
    }
}

// Uses a gentler drive of 1.2 and adds no tail fade; the vector is taken by value and returned.
std::vector<float> softClipNormalize(std::vector<float> samples, float target) {
    clipAndNormalize(samples, 1.2f, target);
    return samples;
}

namespace {

// The values match the cases of synthTone's switch, which receives them as int32_t.
enum Wave { kSine = 0, kSquare = 1, kSaw = 2, kTri = 3 };

// One recipe being built: the buffer and the noise state all its bursts share.
struct Recipe {
    // Sized once by makeSilence; bursts that run past its end are cut off by the synth loops'
    // bounds.
    std::vector<float> b;
    // Shared by every noise call in the recipe, so adding, removing or reordering a noise call
    // changes every later burst.
    uint32_t state;

    // The seed depends only on the id, so repeated calls produce identical samples.
    Recipe(SoundId id, float seconds)
        : b(makeSilence(seconds)), state(static_cast<uint32_t>(id) * 7919u + 1000u) {}

    void noise(float start, float length, float gain, float f0, float f1, float attack, float k) {
        synthNoise(b, state, start, length, gain, f0, f1, attack, k);
    }
    void tone(Wave w, float start, float length, float f0, float f1, float gain, float attack, float k) {
        synthTone(b, start, length, f0, f1, w, gain, attack, k);
    }
    // A tone held at one MIDI note.
    void note(Wave w, float start, float length, int32_t m, float gain, float attack, float k) {
        // With equal start and end frequencies the sweep ratio is 1 and the pitch stays fixed.
        const float f = dsp::noteFrequency(m);
        synthTone(b, start, length, f, f, w, gain, attack, k);
    }
    // The buffer is moved out, so nothing should be drawn from b afterwards.
    std::vector<float> finish(float gain) {
        finishSound(b, gain);
        return std::move(b);
    }
};

// Each case builds a Recipe sized to the sound's length, layers bursts and tones, and finishes it
// to a peak gain.
std::vector<float> recipe(SoundId id) {
    switch (id) {
        case 0: {  // rifle
            Recipe r(id, 0.16f);
            // A noise burst falling from 6000 to 700 Hz under a square falling from 320 to 90 Hz,
            // both inside the 0.16 s buffer.
            r.noise(0.0f, 0.12f, 0.7f, 6000.0f, 700.0f, 0.002f, 2.0f);
            r.tone(kSquare, 0.0f, 0.1f, 320.0f, 90.0f, 0.35f, 0.004f, 2.5f);
            return r.finish(0.55f);
        }
        case 1: {  // shotgun
            Recipe r(id, 0.38f);
            r.noise(0.0f, 0.32f, 1.0f, 4500.0f, 250.0f, 0.002f, 2.0f);
            r.tone(kSine, 0.0f, 0.22f, 150.0f, 38.0f, 0.9f, 0.004f, 2.5f);
            r.tone(kSquare, 0.0f, 0.06f, 420.0f, 120.0f, 0.3f, 0.004f, 2.5f);
            return r.finish(0.85f);
        }
        case 2: {  // smg
            Recipe r(id, 0.1f);
            r.noise(0.0f, 0.07f, 0.6f, 7000.0f, 1200.0f, 0.002f, 2.0f);
            r.tone(kSquare, 0.0f, 0.06f, 420.0f, 160.0f, 0.3f, 0.004f, 2.5f);
            return r.finish(0.42f);
        }
        case 3: {  // rail
            Recipe r(id, 0.55f);
            r.tone(kSaw, 0.0f, 0.45f, 2400.0f, 140.0f, 0.5f, 0.002f, 1.6f);
            r.tone(kSine, 0.0f, 0.5f, 1203.0f, 70.0f, 0.6f, 0.002f, 1.8f);
            r.noise(0.0f, 0.3f, 0.4f, 9000.0f, 1500.0f, 0.002f, 2.0f);
            return r.finish(0.8f);
        }
        case 4: {  // rocket
            Recipe r(id, 0.5f);
            // A rising sweep, 500 to 3500 Hz, with a 0.03 s attack and k of 1.2, so it fades more
            // slowly than the k = 2 bursts.
            r.noise(0.0f, 0.45f, 0.9f, 500.0f, 3500.0f, 0.03f, 1.2f);
            r.tone(kSine, 0.0f, 0.3f, 120.0f, 60.0f, 0.7f, 0.004f, 2.5f);
            return r.finish(0.7f);
        }
        case 5: {  // plasma
            Recipe r(id, 0.2f);
            r.tone(kSine, 0.0f, 0.17f, 900.0f, 260.0f, 0.6f, 0.004f, 2.5f);
            r.tone(kTri, 0.0f, 0.17f, 1350.0f, 400.0f, 0.3f, 0.004f, 2.5f);
            return r.finish(0.5f);
        }
        case 6: {  // enemy_shot
            Recipe r(id, 0.14f);
            r.tone(kSquare, 0.0f, 0.12f, 620.0f, 240.0f, 0.4f, 0.004f, 2.5f);
            r.noise(0.0f, 0.05f, 0.25f, 3000.0f, 1000.0f, 0.002f, 2.0f);
            return r.finish(0.4f);
        }
        case 7: {  // enemy_bolt
            Recipe r(id, 0.3f);
            r.tone(kSaw, 0.0f, 0.26f, 1400.0f, 220.0f, 0.5f, 0.002f, 1.8f);
            r.noise(0.0f, 0.1f, 0.3f, 6000.0f, 2000.0f, 0.002f, 2.0f);
            return r.finish(0.6f);
        }
        case 8: {  // boss_shot
            Recipe r(id, 0.22f);
            r.tone(kSquare, 0.0f, 0.2f, 260.0f, 90.0f, 0.5f, 0.004f, 2.5f);
            r.tone(kSaw, 0.0f, 0.2f, 131.0f, 45.0f, 0.4f, 0.004f, 2.5f);
            return r.finish(0.5f);
        }
        case 9: {  // hit
            Recipe r(id, 0.06f);
            r.noise(0.0f, 0.045f, 0.8f, 9000.0f, 3000.0f, 0.002f, 2.0f);
            r.tone(kTri, 0.0f, 0.04f, 900.0f, 500.0f, 0.3f, 0.004f, 2.5f);
            return r.finish(0.3f);
        }
        case 10: {  // shield_hit
            Recipe r(id, 0.14f);
            r.tone(kSine, 0.0f, 0.12f, 1500.0f, 900.0f, 0.6f, 0.004f, 2.5f);
            r.tone(kSine, 0.0f, 0.12f, 2260.0f, 1400.0f, 0.25f, 0.004f, 2.5f);
            return r.finish(0.35f);
        }
        case 11: {  // wall_hit
            Recipe r(id, 0.05f);
            r.noise(0.0f, 0.04f, 0.8f, 5000.0f, 1500.0f, 0.002f, 2.0f);
            return r.finish(0.16f);
        }
        case 12: {  // explosion
            Recipe r(id, 0.95f);
            r.noise(0.0f, 0.9f, 1.0f, 3500.0f, 120.0f, 0.002f, 1.6f);
            // The sine's gain of 1.2 can push the sum past 1 before finishing; the tanh clip
            // bounds it.
            r.tone(kSine, 0.0f, 0.6f, 95.0f, 28.0f, 1.2f, 0.002f, 1.5f);
            r.noise(0.0f, 0.08f, 0.8f, 9000.0f, 4000.0f, 0.002f, 2.0f);
            return r.finish(0.95f);
        }
        case 13: {  // enemy_death
            Recipe r(id, 0.3f);
            r.noise(0.0f, 0.22f, 0.7f, 5000.0f, 400.0f, 0.002f, 2.0f);
            r.tone(kSquare, 0.0f, 0.26f, 520.0f, 60.0f, 0.4f, 0.004f, 2.5f);
            return r.finish(0.5f);
        }
        case 14: {  // boss_death
            Recipe r(id, 2.2f);
            // Seven blasts 0.2 s apart, the last starting at 1.2 s and ending at 1.9 s; each sine
            // starts 8 Hz lower, from 110 down to 62 Hz.
            for (int32_t i = 0; i <= 6; ++i) {
                const float t = 0.2f * static_cast<float>(i);
                r.noise(t, 0.7f, 0.9f, 3000.0f, 100.0f, 0.002f, 1.5f);
                r.tone(kSine, t, 0.5f, 110.0f - 8.0f * static_cast<float>(i), 26.0f, 1.0f, 0.004f, 2.5f);
            }
            // The saw falls from 880 to 40 Hz across 2.0 s of the 2.2 s buffer, under all the
            // blasts.
            r.tone(kSaw, 0.0f, 2.0f, 880.0f, 40.0f, 0.25f, 0.01f, 1.2f);
            return r.finish(0.95f);
        }
        case 15: {  // pickup
            Recipe r(id, 0.2f);
            r.note(kSquare, 0.0f, 0.09f, 81, 0.3f, 0.004f, 2.5f);
            // The second note starts at 0.07 s, overlapping the first, which ends at 0.09 s.
            r.note(kSquare, 0.07f, 0.12f, 88, 0.3f, 0.004f, 2.5f);
            return r.finish(0.35f);
        }
        case 16: {  // heal
            Recipe r(id, 0.4f);
            for (int32_t i = 0; i <= 2; ++i) {
                // Notes 72, 76 and 80 start 0.09 s apart; the last ends at 0.38 s, inside the 0.4
                // s buffer.
                r.note(kSine, 0.09f * static_cast<float>(i), 0.2f, 72 + 4 * i, 0.5f, 0.01f, 1.5f);
            }
            return r.finish(0.45f);
        }
        case 17: {  // powerup
            Recipe r(id, 0.6f);
            const int32_t notes[] = {69, 73, 76, 81, 85, 88};
            // Six steps 0.07 s apart, each square doubled by a sine 12 note numbers higher; the
            // last starts at 0.35 s and ends at 0.55 s.
            for (int32_t i = 0; i <= 5; ++i) {
                const float t = 0.07f * static_cast<float>(i);
                r.note(kSquare, t, 0.2f, notes[i], 0.3f, 0.004f, 1.6f);
                r.note(kSine, t, 0.2f, notes[i] + 12, 0.2f, 0.004f, 1.6f);
            }
            return r.finish(0.5f);
        }
        case 18: {  // weapon_get
            Recipe r(id, 0.4f);
            r.noise(0.0f, 0.04f, 0.9f, 8000.0f, 2000.0f, 0.002f, 2.0f);
            r.tone(kSquare, 0.0f, 0.1f, 180.0f, 120.0f, 0.5f, 0.004f, 2.5f);
            r.noise(0.14f, 0.05f, 0.9f, 6000.0f, 1500.0f, 0.002f, 2.0f);
            r.tone(kSquare, 0.14f, 0.2f, 260.0f, 180.0f, 0.5f, 0.004f, 2.5f);
            r.note(kTri, 0.14f, 0.24f, 76, 0.4f, 0.004f, 2.5f);
            return r.finish(0.6f);
        }
        case 19: {  // hurt
            Recipe r(id, 0.25f);
            r.tone(kSaw, 0.0f, 0.2f, 260.0f, 80.0f, 0.6f, 0.004f, 2.5f);
            r.noise(0.0f, 0.12f, 0.6f, 2500.0f, 500.0f, 0.002f, 2.0f);
            return r.finish(0.6f);
        }
        case 20: {  // shield_hurt
            Recipe r(id, 0.2f);
            r.tone(kSine, 0.0f, 0.16f, 1100.0f, 500.0f, 0.6f, 0.004f, 2.5f);
            r.tone(kTri, 0.0f, 0.16f, 733.0f, 333.0f, 0.4f, 0.004f, 2.5f);
            r.noise(0.0f, 0.05f, 0.3f, 6000.0f, 2000.0f, 0.002f, 2.0f);
            return r.finish(0.5f);
        }
        case 21: {  // death
            Recipe r(id, 1.1f);
            r.tone(kSaw, 0.0f, 1.0f, 440.0f, 36.0f, 0.6f, 0.005f, 1.3f);
            r.tone(kSquare, 0.0f, 1.0f, 220.0f, 30.0f, 0.3f, 0.005f, 1.3f);
            r.noise(0.0f, 0.5f, 0.6f, 3000.0f, 200.0f, 0.002f, 2.0f);
            return r.finish(0.75f);
        }
        case 22: {  // dash
            Recipe r(id, 0.22f);
            r.noise(0.0f, 0.2f, 0.8f, 800.0f, 5000.0f, 0.02f, 1.4f);
            return r.finish(0.35f);
        }
        case 23: {  // checkpoint
            Recipe r(id, 1.2f);
            for (int32_t m : {60, 64, 67, 72}) {
                // The start offset (m - 60) * 0.0125 gives 0, 0.05, 0.0875 and 0.15 s, so the
                // lower notes enter first.
                r.note(kSine, static_cast<float>(m - 60) * 0.0125f, 1.0f, m, 0.3f, 0.01f, 1.8f);
            }
            r.note(kTri, 0.2f, 0.9f, 84, 0.2f, 0.01f, 2.0f);
            return r.finish(0.55f);
        }
        case 24: {  // teleport
            Recipe r(id, 0.4f);
            r.tone(kSine, 0.0f, 0.35f, 180.0f, 1500.0f, 0.5f, 0.02f, 0.8f);
            r.tone(kTri, 0.0f, 0.35f, 277.0f, 2200.0f, 0.25f, 0.02f, 0.8f);
            return r.finish(0.3f);
        }
        case 25: {  // boss_roar
            Recipe r(id, 1.6f);
            r.tone(kSaw, 0.0f, 1.5f, 95.0f, 42.0f, 0.9f, 0.08f, 1.0f);
            r.tone(kSquare, 0.0f, 1.5f, 143.0f, 60.0f, 0.4f, 0.08f, 1.0f);
            r.tone(kSine, 0.0f, 1.2f, 48.0f, 30.0f, 0.9f, 0.05f, 1.0f);
            r.noise(0.0f, 1.3f, 0.5f, 700.0f, 200.0f, 0.1f, 1.0f);
            return r.finish(0.9f);
        }
        case 26: {  // victory
            Recipe r(id, 1.8f);
            struct Step { float t; int32_t a, b; };
            const Step steps[] = {{0.0f, 72, 60}, {0.14f, 76, 64}, {0.28f, 79, 67}, {0.42f, 84, 72}, {0.7f, 79, 67}};
            // Each step pairs square note a with triangle note b, twelve numbers lower, before the
            // held pair at 0.84 s.
            for (const Step& s : steps) {
                r.note(kSquare, s.t, 0.22f, s.a, 0.3f, 0.005f, 1.4f);
                r.note(kTri, s.t, 0.22f, s.b, 0.3f, 0.005f, 1.4f);
            }
            r.note(kSquare, 0.84f, 0.9f, 84, 0.3f, 0.005f, 1.4f);
            r.note(kTri, 0.84f, 0.9f, 72, 0.3f, 0.005f, 1.4f);
            return r.finish(0.6f);
        }
        case 27: {  // level_start
            Recipe r(id, 0.9f);
            r.noise(0.0f, 0.6f, 0.5f, 300.0f, 6000.0f, 0.2f, 1.0f);
            // The three triangle notes sound together from 0.25 s, while the rising noise from 0 s
            // is still playing.
            for (int32_t m : {57, 64, 69}) r.note(kTri, 0.25f, 0.6f, m, 0.3f, 0.02f, 1.6f);
            return r.finish(0.5f);
        }
        case 28: {  // ui_click
            Recipe r(id, 0.08f);
            r.tone(kSquare, 0.0f, 0.06f, 880.0f, 660.0f, 0.4f, 0.004f, 2.5f);
            return r.finish(0.3f);
        }
        case 29: {  // ui_hover
            Recipe r(id, 0.04f);
            r.tone(kTri, 0.0f, 0.03f, 1320.0f, 1320.0f, 0.4f, 0.004f, 2.5f);
            return r.finish(0.14f);
        }
        case 30: {  // prop_break
            Recipe r(id, 0.3f);
            r.noise(0.0f, 0.2f, 0.9f, 3500.0f, 500.0f, 0.002f, 2.0f);
            r.tone(kTri, 0.0f, 0.14f, 180.0f, 70.0f, 0.6f, 0.004f, 2.5f);
            r.noise(0.05f, 0.1f, 0.4f, 7000.0f, 2500.0f, 0.002f, 2.0f);
            return r.finish(0.55f);
        }
        case 31: {  // bounce
            Recipe r(id, 0.08f);
            r.tone(kSine, 0.0f, 0.07f, 1700.0f, 1300.0f, 0.5f, 0.004f, 2.5f);
            return r.finish(0.2f);
        }
        case 32: {  // charge
            Recipe r(id, 0.12f);
            r.tone(kTri, 0.0f, 0.1f, 500.0f, 1000.0f, 0.5f, 0.01f, 1.0f);
            return r.finish(0.22f);
        }
        case 33: {  // respawn
            Recipe r(id, 0.7f);
            r.tone(kSine, 0.0f, 0.6f, 200.0f, 800.0f, 0.5f, 0.05f, 1.0f);
            for (int32_t m : {69, 76}) r.note(kTri, 0.3f, 0.4f, m, 0.3f, 0.01f, 1.5f);
            return r.finish(0.45f);
        }
        case 34: {  // ability
            Recipe r(id, 0.8f);
            r.tone(kTri, 0.0f, 0.6f, 220.0f, 880.0f, 0.5f, 0.03f, 1.0f);
            r.tone(kSine, 0.0f, 0.6f, 331.0f, 1320.0f, 0.35f, 0.03f, 1.0f);
            for (int32_t m : {76, 83, 88}) r.note(kSine, 0.25f, 0.5f, m, 0.3f, 0.01f, 1.6f);
            r.noise(0.0f, 0.5f, 0.25f, 800.0f, 7000.0f, 0.1f, 1.2f);
            return r.finish(0.55f);
        }
        case 35: {  // drain
            Recipe r(id, 1.0f);
            r.tone(kSaw, 0.0f, 0.9f, 900.0f, 70.0f, 0.45f, 0.01f, 1.1f);
            r.tone(kSine, 0.0f, 0.9f, 1350.0f, 52.0f, 0.5f, 0.01f, 1.2f);
            r.noise(0.0f, 0.7f, 0.35f, 6000.0f, 300.0f, 0.02f, 1.3f);
            return r.finish(0.7f);
        }
        case 36: {  // fire
            Recipe r(id, 1.4f);
            r.noise(0.0f, 0.9f, 1.0f, 300.0f, 4500.0f, 0.05f, 0.9f);
            r.tone(kSine, 0.0f, 0.5f, 110.0f, 55.0f, 0.7f, 0.02f, 1.2f);
            // Fourteen crackles from 0.25 s every 0.08 s; the last starts at 1.29 s and ends at
            // 1.33 s, inside the 1.4 s buffer. They draw their noise after the long burst above
            // has used its share of the state.
            for (int32_t i = 0; i <= 13; ++i) {
                r.noise(0.25f + 0.08f * static_cast<float>(i), 0.04f, 0.5f, 7000.0f, 2500.0f, 0.002f, 2.0f);
            }
            return r.finish(0.85f);
        }
        case 37: {  // gas
            Recipe r(id, 1.3f);
            r.noise(0.0f, 1.2f, 0.9f, 9000.0f, 2500.0f, 0.03f, 0.7f);
            r.tone(kTri, 0.0f, 0.25f, 500.0f, 180.0f, 0.4f, 0.004f, 2.5f);
            return r.finish(0.6f);
        }
        case 38: {  // mine
            Recipe r(id, 0.5f);
            // Five beeps at 2100 Hz, 0.095 s apart, the last at 0.38 s.
            for (int32_t i = 0; i <= 4; ++i) {
                r.tone(kSquare, 0.095f * static_cast<float>(i), 0.05f, 2100.0f, 2100.0f, 0.3f, 0.004f, 2.5f);
            }
            r.tone(kTri, 0.0f, 0.06f, 300.0f, 120.0f, 0.5f, 0.004f, 2.5f);
            return r.finish(0.6f);
        }
        case 39: {  // lead
            Recipe r(id, 0.7f);
            r.note(kTri, 0.0f, 0.12f, 72, 0.4f, 0.005f, 1.2f);
            r.note(kTri, 0.1f, 0.12f, 76, 0.4f, 0.005f, 1.2f);
            r.note(kTri, 0.2f, 0.4f, 84, 0.45f, 0.005f, 1.6f);
            r.note(kSine, 0.2f, 0.4f, 79, 0.3f, 0.005f, 1.6f);
            return r.finish(0.5f);
        }
        case 40: {  // coin
            Recipe r(id, 0.3f);
            r.tone(kTri, 0.0f, 0.08f, 1760.0f, 1760.0f, 0.4f, 0.002f, 1.5f);
            r.tone(kSine, 0.06f, 0.2f, 2637.0f, 2637.0f, 0.4f, 0.002f, 2.0f);
            return r.finish(0.4f);
        }
        case 41: {  // loot
            Recipe r(id, 0.6f);
            for (int32_t i = 0; i <= 2; ++i) {
                r.note(kTri, 0.07f * static_cast<float>(i), 0.3f, 76 + 4 * i, 0.35f, 0.004f, 1.6f);
            }
            return r.finish(0.5f);
        }
        case 42: {  // epic_loot
            Recipe r(id, 1.3f);
            for (int32_t i = 0; i <= 4; ++i) {
                r.note(kTri, 0.08f * static_cast<float>(i), 0.6f, 72 + 4 * i, 0.35f, 0.004f, 1.4f);
            }
            r.note(kSine, 0.4f, 0.8f, 96, 0.3f, 0.02f, 1.6f);
            r.noise(0.3f, 0.8f, 0.15f, 6000.0f, 11000.0f, 0.1f, 1.5f);
            return r.finish(0.6f);
        }
        case 43: {  // closet
            Recipe r(id, 0.5f);
            r.tone(kSquare, 0.0f, 0.04f, 900.0f, 300.0f, 0.3f, 0.004f, 2.5f);
            r.noise(0.05f, 0.35f, 0.4f, 500.0f, 1600.0f, 0.02f, 1.2f);
            r.tone(kSaw, 0.08f, 0.3f, 140.0f, 90.0f, 0.2f, 0.02f, 1.2f);
            return r.finish(0.5f);
        }
        case 44: {  // equip
            Recipe r(id, 0.25f);
            r.noise(0.0f, 0.12f, 0.5f, 1800.0f, 600.0f, 0.005f, 1.2f);
            r.tone(kTri, 0.09f, 0.08f, 700.0f, 1100.0f, 0.3f, 0.004f, 2.5f);
            return r.finish(0.4f);
        }
        case 45: {  // buy
            Recipe r(id, 0.5f);
            r.tone(kTri, 0.0f, 0.06f, 1318.0f, 1318.0f, 0.35f, 0.004f, 2.5f);
            r.tone(kTri, 0.07f, 0.06f, 1568.0f, 1568.0f, 0.35f, 0.004f, 2.5f);
            r.tone(kSine, 0.14f, 0.3f, 2093.0f, 2093.0f, 0.4f, 0.003f, 1.8f);
            return r.finish(0.45f);
        }
        case 46: {  // curse
            Recipe r(id, 0.9f);
            r.tone(kSaw, 0.0f, 0.8f, 330.0f, 196.0f, 0.3f, 0.02f, 1.2f);
            r.tone(kSaw, 0.0f, 0.8f, 349.0f, 208.0f, 0.3f, 0.02f, 1.2f);
            r.noise(0.0f, 0.5f, 0.3f, 2500.0f, 400.0f, 0.02f, 1.2f);
            return r.finish(0.5f);
        }
        // Also handles any other id that reaches recipe without a case of its own.
        default: {  // 47 denied
            Recipe r(id, 0.25f);
            r.tone(kSquare, 0.0f, 0.09f, 220.0f, 200.0f, 0.3f, 0.004f, 2.5f);
            r.tone(kSquare, 0.11f, 0.12f, 165.0f, 150.0f, 0.3f, 0.004f, 2.5f);
            return r.finish(0.35f);
        }
    }
}

}  // namespace

std::vector<float> synthSound(SoundId id) {
    // Ids below zero or at or past kFirstSeededSound go to synthSeededSound, which returns silence
    // for ids it has no case for; recipe only receives ids from 0 to kFirstSeededSound - 1.
    if (id < 0 || id >= kFirstSeededSound) return synthSeededSound(id);
    return recipe(id);
}
