// Sound effects 48 to 69, built with the music's instruments. Random detail (crackle, debris and
// droplet timing) comes from the same state that drives the recipe's noise notes, so its draws and
// its noise interleave in a fixed order.
#include <initializer_list>

#include "audio/dsp_math.h"
#include "audio/music/piece.h"
#include "audio/sounds.h"
#include "audio/synth.h"

namespace {

// The recipes' patches in the composers' shorthand: the fields they name are all that matter (a
// default filter decay or vibrato rate only acts where a recipe names a filter envelope or vibrato).
using music_detail::Patch;
using music_detail::samplesOf;

// Short aliases for the three noise filter constants, passed unchanged to renderNoiseNote.
enum Filter { LP = kNoiseLowPass, BP = kNoiseBandPass, HP = kNoiseHighPass };

// Holds one seeded sound's buffer and random state; every helper writes into buf, draw() and
// noise() both use state, and finish() hands the samples out.
struct Seeded {
    SynthBuffer buf;
    uint32_t state;

    // The seed depends only on the id, so each sound starts from the same state and renders
    // identically on every call; the buffer is sized once, up front.
    Seeded(SoundId id, float seconds) : state(static_cast<uint32_t>(id) * 7919u + 5000u) {
        buf.samples = makeSilence(seconds);
        buf.wrap = false;
    }

    // One random draw in [0, 1).
    double draw() {
        // The state is advanced in place before it is read, so every draw moves the point that
        // later draws and noise calls start from.
        state = dsp::lcgStep(state);
        return static_cast<double>(dsp::lcgBits(state)) / 65536.0;
    }
    void noise(double t, double d, float gain, Filter type, float f0, float f1, float attack,
               float ampDecay, float release, float damping) {
        // Passes the same state member that draw() steps.
        renderNoiseNote(buf, state, t, d, gain, type, f0, f1, attack, ampDecay, release, damping);
    }
    void modal(double t, float f, float gain, float scale, std::initializer_list<Partial> partials) {
        renderModalNote(buf, t, f, gain, scale, partials);
    }
    void drum(double t, float from, float to, float pitchDecay, float ampDecay, float gain) {
        renderDrumNote(buf, t, from, to, pitchDecay, ampDecay, gain);
    }
    void glide(double t, int32_t wave, std::initializer_list<PitchPoint> points, float gain,
               float attack, float release, float vibratoDepth = 0.0f, float vibratoRate = 0.0f,
               float cutoff = 0.0f) {
        renderGlideNote(buf, t, points, wave, gain, attack, release, vibratoDepth, vibratoRate, cutoff);
    }
    void fm(double t, double d, float f, float ratio, float index, float indexDecay, float ampDecay,
            float gain, float attack) {
        renderFmNote(buf, t, d, f, ratio, index, indexDecay, ampDecay, gain, attack);
    }
    // Clips, normalizes to gain and fades the tail, then moves the samples out, which leaves
    // buf.samples moved-from.
    std::vector<float> finish(float gain) {
        finishSound(buf.samples, gain);
        return std::move(buf.samples);
    }
};

}  // namespace

std::vector<float> synthSeededSound(SoundId id) {
    switch (id) {
        // Every layer starts and ends inside the 0.5 s buffer; the last noise body runs from 0.14
        // s to 0.46 s.
        case 48: {  // grenade
            Seeded s(id, 0.5f);
            s.modal(0.0, 2900.0f, 0.25f, 0.05f, {{1.0f, 1.0f, 1.0f}, {2.43f, 0.6f, 0.6f}, {4.1f, 0.3f, 0.4f}});
            s.noise(0.0, 0.03, 0.3f, HP, 5000.0f, 5000.0f, 0.0005f, 0.006f, 0.01f, 1.4f);
            s.drum(0.09, 520.0f, 300.0f, 0.01f, 0.02f, 0.2f);
            s.noise(0.14, 0.32, 0.5f, BP, 500.0f, 1800.0f, 0.12f, 0.0f, 0.18f, 1.0f);
            return s.finish(0.5f);
        }
        case 49: {  // blink
            Seeded s(id, 0.32f);
            // The sine falls from 2600 to 380 Hz while the triangle, entering at 0.07 s, rises
            // from 300 to 2200 Hz.
            s.glide(0.0, kWaveSine, {{0.0f, 2600.0f}, {0.09f, 380.0f}}, 0.5f, 0.002f, 0.04f);
            s.glide(0.07, kWaveTriangle, {{0.0f, 300.0f}, {0.2f, 2200.0f}}, 0.35f, 0.01f, 0.08f);
            s.noise(0.0, 0.26, 0.22f, BP, 6000.0f, 1500.0f, 0.004f, 0.0f, 0.12f, 0.8f);
            return s.finish(0.35f);
        }
        case 50: {  // stun
            Seeded s(id, 0.55f);
            s.fm(0.0, 0.5, 110.0f, 3.03f, 9.0f, 0.12f, 0.15f, 0.45f, 0.002f);
            // The buzz goes straight through the patch voice, so it gets that voice's decay,
            // filter envelope and resonance; its length comes from samplesOf(0.3), not from the
            // helpers.
            const SynthPatch buzz = Patch{.waveform = kWaveSquare, .gain = 0.25f, .attack = 0.002f, .decay = 0.08f,
                                          .release = 0.05f, .cutoff = 2500.0f, .filterEnv = 4000.0f,
                                          .filterDecay = 0.05f, .resonance = 0.5f};
            renderSquareNote(s.buf, 0.0, samplesOf(0.3), 95.0f, buzz, 1.0f);
            s.drum(0.0, 180.0f, 55.0f, 0.03f, 0.08f, 0.5f);
            // Twelve clicks 0.028 s apart, each pushed later by up to 0.01 s from a draw; gain
            // falls linearly from 0.4 at L = 0 to about 0.033 at L = 11. Each draw comes before
            // its noise call, so the state is used as draw, noise, draw, noise.
            for (int32_t L = 0; L <= 11; ++L) {
                const double r = s.draw();
                s.noise(0.01 * r + 0.028 * L + 0.015, 0.01, static_cast<float>((1.0 - L / 12.0) * 0.4),
                        HP, 4000.0f, 4000.0f, 0.0003f, 0.003f, 0.003f, 1.4f);
            }
            s.glide(0.03, kWaveSine, {{0.0f, 1700.0f}, {0.4f, 380.0f}}, 0.12f, 0.005f, 0.2f, 0.03f, 23.0f);
            return s.finish(0.6f);
        }
        case 51: {  // eat
            Seeded s(id, 0.55f);
            // Three bites 0.13 s apart with up to 0.01 s of drawn jitter; the band-passed crunch
            // starts at 2200, 1900 and then 1600 Hz.
            for (int32_t L = 0; L <= 2; ++L) {
                const double r = s.draw();
                const double T = 0.01 * r + 0.13 * L;
                s.noise(T, 0.07, 0.5f, BP, static_cast<float>(2200 - 300 * L), 1500.0f, 0.002f, 0.018f, 0.01f, 1.0f);
                s.noise(T, 0.06, 0.4f, LP, 700.0f, 400.0f, 0.002f, 0.02f, 0.01f, 1.4f);
                // Four short clicks 0.012 s apart, the first 0.015 s after the bite begins.
                for (int32_t P = 0; P <= 3; ++P) {
                    s.noise(T + 0.015 + 0.012 * P, 0.008, 0.25f, HP, 3000.0f, 3000.0f, 0.0004f, 0.002f, 0.002f, 1.4f);
                }
            }
            // A rising drum, from 170 to 330 Hz, comes after the third bite, which begins near
            // 0.26 s.
            s.drum(0.44, 170.0f, 330.0f, 0.02f, 0.035f, 0.4f);
            return s.finish(0.5f);
        }
        case 52: {  // shield_up
            Seeded s(id, 0.55f);
            // The triangle's pitch points are 1.5 times the sine's, with identical attack, release
            // and vibrato settings.
            s.glide(0.0, kWaveSine, {{0.0f, 220.0f}, {0.4f, 880.0f}}, 0.35f, 0.02f, 0.1f, 0.03f, 18.0f);
            s.glide(0.0, kWaveTriangle, {{0.0f, 330.0f}, {0.4f, 1320.0f}}, 0.16f, 0.02f, 0.1f, 0.03f, 18.0f);
            s.modal(0.36, 1760.0f, 0.3f, 0.09f, {{1.0f, 1.0f, 1.0f}, {2.0f, 0.4f, 0.7f}, {3.0f, 0.2f, 0.5f}});
            s.noise(0.0, 0.4, 0.07f, HP, 5000.0f, 9000.0f, 0.3f, 0.0f, 0.05f, 1.4f);
            return s.finish(0.38f);
        }
        case 53: {  // skill_offer
            Seeded s(id, 1.2f);
            const int32_t bells[] = {76, 80, 83, 88, 92};
            // The five bells enter 0.055 s apart, the last at 0.22 s.
            for (int32_t i = 0; i <= 4; ++i) {
                s.modal(0.055 * i, dsp::noteFrequency(bells[i]), 0.22f, 0.3f,
                        {{1.0f, 1.0f, 1.0f}, {2.0f, 0.3f, 0.6f}, {3.01f, 0.15f, 0.4f}, {4.2f, 0.06f, 0.3f}});
            }
            const SynthPatch pad = Patch{.waveform = kWaveSine, .gain = 0.08f, .attack = 0.08f, .sustain = 1.0f,
                                         .release = 0.6f, .filterDecay = 0.2f, .vibratoDepth = 0.004f,
                                         .vibratoRate = 7.0f};
            // Both pad notes go straight through the patch voice from 0.2 s, with their length
            // given as a sample count instead of through samplesOf.
            for (int32_t m : {88, 95}) renderSineNote(s.buf, 0.2, 41895, dsp::noteFrequency(m), pad, 1.0f);
            s.noise(0.05, 1.0, 0.06f, HP, 7000.0f, 9000.0f, 0.2f, 0.0f, 0.7f, 1.4f);
            return s.finish(0.55f);
        }
        case 54: {  // skill_pick
            Seeded s(id, 0.8f);
            const SynthPatch chord = Patch{.waveform = kWaveSquare, .gain = 0.12f, .attack = 0.004f, .decay = 0.25f,
                                           .sustain = 0.3f, .release = 0.25f, .cutoff = 2400.0f,
                                           .filterEnv = 2000.0f, .filterDecay = 0.1f};
            const int32_t notes[] = {60, 67, 72, 76};
            // Each note enters 0.018 s after the previous one and is shortened by the same amount,
            // so all four end at 0.72 s; j = 3 starts at 0.054 s and lasts 0.666 s.
            for (int32_t j = 0; j <= 3; ++j) {
                renderSquareNote(s.buf, 0.018 * j, samplesOf(0.72 - 0.018 * j),
                                 dsp::noteFrequency(notes[j]), chord, 1.0f);
            }
            s.modal(0.07, dsp::noteFrequency(84), 0.15f, 0.25f, {{1.0f, 1.0f, 1.0f}, {2.0f, 0.3f, 0.5f}});
            s.drum(0.0, 220.0f, 120.0f, 0.02f, 0.06f, 0.3f);
            return s.finish(0.6f);
        }
        case 55: {  // fortify
            Seeded s(id, 0.9f);
            s.drum(0.0, 160.0f, 45.0f, 0.03f, 0.16f, 0.9f);
            s.modal(0.0, 196.0f, 0.5f, 0.32f,
                    {{1.0f, 1.0f, 1.0f}, {2.32f, 0.7f, 0.8f}, {3.67f, 0.5f, 0.6f}, {5.11f, 0.35f, 0.45f}, {6.93f, 0.2f, 0.3f}});
            s.noise(0.0, 0.25, 0.6f, BP, 3500.0f, 1800.0f, 0.0005f, 0.04f, 0.05f, 1.0f);
            s.glide(0.05, kWaveSine, {{0.0f, 600.0f}, {0.7f, 900.0f}}, 0.1f, 0.05f, 0.4f, 0.01f, 7.0f);
            return s.finish(0.8f);
        }
        case 56: {  // renewal
            Seeded s(id, 1.2f);
            const SynthPatch low = Patch{.waveform = kWaveSine, .gain = 0.22f, .attack = 0.15f, .decay = 0.5f,
                                         .sustain = 0.3f, .release = 0.4f, .filterDecay = 0.2f,
                                         .vibratoDepth = 0.004f, .vibratoRate = 5.0f};
            const SynthPatch high = Patch{.waveform = kWaveTriangle, .gain = 0.05f, .attack = 0.2f, .decay = 0.4f,
                                          .sustain = 0.2f, .release = 0.4f, .filterDecay = 0.2f};
            const int32_t notes[] = {65, 69, 72, 77};
            // Each pair starts 0.08 s later and is shortened to end at 1.05 s; the triangle plays
            // the note number 12 above the sine's.
            for (int32_t N = 0; N <= 3; ++N) {
                const double O = 0.08 * N;
                const uint64_t S = samplesOf(1.05 - O);
                renderSineNote(s.buf, O, S, dsp::noteFrequency(notes[N]), low, 1.0f);
                renderTriangleNote(s.buf, O, S, dsp::noteFrequency(notes[N] + 12), high, 1.0f);
            }
            s.glide(0.0, kWaveSine, {{0.0f, 330.0f}, {0.6f, 660.0f}}, 0.1f, 0.2f, 0.3f);
            s.noise(0.1, 1.0, 0.05f, HP, 6000.0f, 9000.0f, 0.3f, 0.0f, 0.5f, 1.4f);
            return s.finish(0.5f);
        }
        case 57: {  // overdrive
            Seeded s(id, 0.9f);
            // The square's pitch points are about 1.5 times the saw's at the same times, so the
            // two move together; the saw uses the higher cutoff, 1600 against 1200.
            s.glide(0.0, kWaveSaw, {{0.0f, 55.0f}, {0.22f, 130.0f}, {0.32f, 95.0f}, {0.8f, 260.0f}},
                    0.45f, 0.01f, 0.1f, 0.02f, 31.0f, 1600.0f);
            s.glide(0.0, kWaveSquare, {{0.0f, 82.0f}, {0.22f, 195.0f}, {0.32f, 142.0f}, {0.8f, 390.0f}},
                    0.15f, 0.01f, 0.1f, 0.02f, 29.0f, 1200.0f);
            s.noise(0.0, 0.8, 0.2f, LP, 400.0f, 3000.0f, 0.05f, 0.0f, 0.1f, 1.4f);
            s.glide(0.55, kWaveSine, {{0.0f, 1200.0f}, {0.3f, 2400.0f}}, 0.15f, 0.02f, 0.15f);
            return s.finish(0.55f);
        }
        case 58: {  // siren
            Seeded s(id, 2.7f);
            // At each of the shared times the saw's pitch is 1.19 times the square's, e.g. 560
            // against 666.4 at 1.0 s.
            s.glide(0.0, kWaveSquare, {{0.0f, 150.0f}, {1.0f, 560.0f}, {1.5f, 580.0f}, {2.6f, 200.0f}},
                    0.22f, 0.25f, 0.5f, 0.004f, 6.0f, 1800.0f);
            s.glide(0.0, kWaveSaw, {{0.0f, 178.5f}, {1.0f, 666.4f}, {1.5f, 690.2f}, {2.6f, 238.0f}},
                    0.16f, 0.25f, 0.5f, 0.004f, 6.0f, 2200.0f);
            return s.finish(0.45f);
        }
        case 59: {  // jet_pass
            Seeded s(id, 2.1f);
            // Band-passed bursts enter at 0, 0.45 and 0.88 s; the first two sweep upward and the
            // third falls from 2600 to 300 Hz, while a low layer from 0.3 s spans 1.7 s.
            s.noise(0.0, 0.6, 0.22f, BP, 700.0f, 1500.0f, 0.6f, 0.0f, 0.1f, 1.0f);
            s.noise(0.45, 0.5, 0.6f, BP, 1400.0f, 3000.0f, 0.45f, 0.0f, 0.06f, 1.0f);
            s.noise(0.88, 1.2, 0.75f, BP, 2600.0f, 300.0f, 0.03f, 0.4f, 0.3f, 1.0f);
            s.noise(0.3, 1.7, 0.5f, LP, 200.0f, 110.0f, 0.55f, 0.6f, 0.4f, 1.4f);
            s.glide(0.0, kWaveSaw, {{0.0f, 3100.0f}, {0.75f, 2900.0f}, {1.05f, 1800.0f}, {2.0f, 1550.0f}},
                    0.12f, 0.8f, 0.9f, 0.0f, 0.0f, 5000.0f);
            return s.finish(0.9f);
        }
        case 60: {  // air_strike
            Seeded s(id, 2.6f);
            const double times[] = {0.0, 0.32, 0.58, 0.95, 1.3};
            // Five blasts at the listed times; N scales every layer and falls 1.0, 0.9, 0.8, 0.7,
            // 0.6, and the drum's starting pitch drops from 90 to 66 Hz.
            for (int32_t k = 0; k <= 4; ++k) {
                const double T = times[k];
                const float N = static_cast<float>(1.0 - 0.1 * k);
                s.noise(T, 1.1, 1.2f * N, LP, 4000.0f, 120.0f, 0.002f, 0.35f, 0.3f, 1.4f);
                s.drum(T, static_cast<float>(90 - 6 * k), 28.0f, 0.05f, 0.3f, N);
                s.noise(T, 0.05, 0.6f * N, HP, 5000.0f, 3000.0f, 0.0005f, 0.015f, 0.01f, 1.4f);
            }
            // A continuous rumble that runs 2.55 s of the 2.6 s buffer under all the blasts.
            s.noise(0.0, 2.55, 0.5f, LP, 200.0f, 90.0f, 0.1f, 0.9f, 0.5f, 1.4f);
            return s.finish(0.95f);
        }
        case 61: {  // meteor_fall
            Seeded s(id, 1.5f);
            // The triangle's pitch points are exactly 1.5 times the sine's.
            s.glide(0.0, kWaveSine, {{0.0f, 2400.0f}, {1.45f, 420.0f}}, 0.3f, 0.15f, 0.05f, 0.015f, 9.0f);
            s.glide(0.0, kWaveTriangle, {{0.0f, 3600.0f}, {1.45f, 630.0f}}, 0.06f, 0.15f, 0.05f, 0.015f, 9.0f);
            s.noise(0.0, 1.45, 0.5f, BP, 500.0f, 2200.0f, 1.2f, 0.0f, 0.05f, 1.4f);
            return s.finish(0.45f);
        }
        case 62: {  // meteor_impact
            Seeded s(id, 2.0f);
            s.drum(0.0, 80.0f, 22.0f, 0.08f, 0.45f, 0.8f);
            s.drum(0.0, 180.0f, 45.0f, 0.02f, 0.12f, 0.7f);
            s.noise(0.0, 1.9, 1.3f, LP, 4500.0f, 150.0f, 0.002f, 0.5f, 0.3f, 1.4f);
            s.noise(0.0, 0.7, 0.9f, BP, 1400.0f, 300.0f, 0.002f, 0.2f, 0.1f, 1.2f);
            s.noise(0.0, 0.08, 0.6f, HP, 4000.0f, 2500.0f, 0.0005f, 0.02f, 0.02f, 1.4f);
            // Fourteen debris pings, two draws each in a fixed order: r1 places the start in [0.2,
            // 1.2) s and r2 sets the starting frequency between 1500 and 3500 Hz. Gain (1.2 - T) *
            // 0.2 falls from 0.2 toward 0, so later pings are quieter; T = 0.7 gives 0.1.
            for (int32_t i = 0; i < 14; ++i) {
                const double r1 = s.draw();
                const double r2 = s.draw();
                const double T = 0.2 + r1;
                s.noise(T, 0.03, static_cast<float>((1.2 - T) * 0.2), BP,
                        static_cast<float>(1500.0 + 2000.0 * r2), 1200.0f, 0.001f, 0.01f, 0.01f, 1.0f);
            }
            return s.finish(0.95f);
        }
        case 63: {  // portal_open
            Seeded s(id, 1.0f);
            // The triangle follows the sine at 1.5 times its pitch, and a saw drone that only
            // moves from 80 to 90 Hz sits under both behind a 500 Hz cutoff.
            s.glide(0.0, kWaveSine, {{0.0f, 160.0f}, {0.95f, 720.0f}}, 0.4f, 0.2f, 0.25f, 0.06f, 9.0f);
            s.glide(0.0, kWaveTriangle, {{0.0f, 240.0f}, {0.95f, 1080.0f}}, 0.2f, 0.25f, 0.25f, 0.07f, 7.0f);
            s.glide(0.0, kWaveSaw, {{0.0f, 80.0f}, {0.95f, 90.0f}}, 0.15f, 0.3f, 0.3f, 0.02f, 4.0f, 500.0f);
            s.noise(0.0, 0.95, 0.15f, BP, 400.0f, 3500.0f, 0.4f, 0.0f, 0.3f, 0.6f);
            return s.finish(0.5f);
        }
        case 64: {  // warp
            Seeded s(id, 0.6f);
            // The triangle's pitch points are 1.5 times the sine's, both falling by a factor of
            // ten.
            s.glide(0.0, kWaveSine, {{0.0f, 1400.0f}, {0.5f, 140.0f}}, 0.45f, 0.01f, 0.15f, 0.05f, 12.0f);
            s.glide(0.0, kWaveTriangle, {{0.0f, 2100.0f}, {0.5f, 210.0f}}, 0.18f, 0.01f, 0.15f, 0.05f, 12.0f);
            s.drum(0.0, 220.0f, 60.0f, 0.05f, 0.12f, 0.35f);
            s.noise(0.0, 0.45, 0.2f, BP, 4000.0f, 500.0f, 0.005f, 0.15f, 0.1f, 0.8f);
            return s.finish(0.4f);
        }
        case 65: {  // flare_alarm
            Seeded s(id, 2.05f);
            // Four alarm cycles 0.5 s apart; the last starts at 1.5 s and its pitch points end 0.4
            // s later, inside the 2.05 s buffer. The square's points are about 1.19 times the
            // saw's.
            for (int32_t l = 0; l <= 3; ++l) {
                s.glide(0.5 * l, kWaveSaw, {{0.0f, 380.0f}, {0.3f, 400.0f}, {0.4f, 330.0f}},
                        0.3f, 0.015f, 0.05f, 0.012f, 35.0f, 2400.0f);
                s.glide(0.5 * l, kWaveSquare, {{0.0f, 452.0f}, {0.3f, 476.0f}, {0.4f, 392.0f}},
                        0.18f, 0.015f, 0.05f, 0.012f, 35.0f, 2000.0f);
            }
            return s.finish(0.5f);
        }
        case 66: {  // breach
            Seeded s(id, 2.5f);
            s.drum(0.0, 120.0f, 40.0f, 0.02f, 0.1f, 0.7f);
            s.noise(0.0, 0.06, 0.6f, HP, 3000.0f, 2000.0f, 0.0005f, 0.02f, 0.02f, 1.4f);
            // The three long layers run from 0.02 to 2.47 s, inside the 2.5 s buffer.
            s.noise(0.02, 2.45, 0.6f, BP, 1800.0f, 1100.0f, 0.06f, 1.6f, 0.4f, 1.6f);
            s.noise(0.02, 2.45, 0.22f, HP, 5000.0f, 4000.0f, 0.06f, 1.2f, 0.4f, 1.4f);
            s.noise(0.02, 2.45, 0.5f, LP, 500.0f, 250.0f, 0.1f, 1.4f, 0.4f, 1.4f);
            s.noise(0.05, 2.3, 0.12f, BP, 2600.0f, 1900.0f, 0.2f, 1.2f, 0.4f, 0.08f);
            return s.finish(0.65f);
        }
        case 67: {  // wheel_spin
            Seeded s(id, 2.5f);
            // The ticks slow down like a wheel losing speed: each gap 1.07 times the one before.
            double gap = 0.045;
            // The gaps run 0.045, 0.04815 and so on, so tick k falls at 0.045 * (1.07^k - 1) /
            // 0.07 s; tick 22 lands near 2.2 s and tick 23 would pass 2.35 s, giving 23 ticks.
            for (double T = 0.0; T < 2.35; T += gap, gap *= 1.07) {
                s.modal(T, 1500.0f, 0.3f, 0.012f, {{1.0f, 1.0f, 1.0f}, {2.3f, 0.6f, 0.6f}, {3.9f, 0.3f, 0.4f}});
                s.noise(T, 0.015, 0.25f, BP, 3000.0f, 3000.0f, 0.0005f, 0.004f, 0.003f, 1.0f);
            }
            return s.finish(0.6f);
        }
        case 68: {  // wheel_stop
            Seeded s(id, 1.25f);
            s.drum(0.0, 300.0f, 150.0f, 0.01f, 0.04f, 0.4f);
            s.modal(0.0, 1800.0f, 0.2f, 0.02f, {{1.0f, 1.0f, 1.0f}, {2.3f, 0.5f, 0.6f}});
            const SynthPatch stab = Patch{.waveform = kWaveSaw, .gain = 0.14f, .attack = 0.01f, .decay = 0.2f,
                                          .sustain = 0.6f, .release = 0.05f, .cutoff = 1500.0f, .filterEnv = 2500.0f,
                                          .filterDecay = 0.08f};
            const int32_t fanfare[] = {67, 72, 76};
            // Three stabs 0.1 s apart from 0.08 s; the last starts at 0.28 s, before the chord
            // enters at 0.38 s.
            for (int32_t i = 0; i <= 2; ++i) {
                renderSawNote(s.buf, 0.08 + 0.1 * i, 4851, dsp::noteFrequency(fanfare[i]), stab, 1.0f);
            }
            // With vibratoDelay at 0.15 s, the chord's vibrato only begins 0.53 s into the sound.
            const SynthPatch chord = Patch{.waveform = kWaveSaw, .gain = 0.11f, .attack = 0.01f, .decay = 0.3f,
                                           .sustain = 0.5f, .release = 0.3f, .cutoff = 1800.0f, .filterEnv = 2500.0f,
                                           .filterDecay = 0.1f, .vibratoDepth = 0.006f, .vibratoRate = 6.0f,
                                           .vibratoDelay = 0.15f};
            for (int32_t m : {60, 64, 67, 72, 76}) {
                renderSawNote(s.buf, 0.38, 37485, dsp::noteFrequency(m), chord, 1.0f);
            }
            s.noise(0.38, 0.8, 0.1f, HP, 6000.0f, 6000.0f, 0.002f, 0.25f, 0.3f, 1.4f);
            return s.finish(0.65f);
        }
        case 69: {  // splash
            Seeded s(id, 0.6f);
            s.noise(0.0, 0.35, 0.5f, BP, 1800.0f, 500.0f, 0.004f, 0.12f, 0.05f, 1.0f);
            // Twelve droplets, two draws each: r1 puts the start in [0.03, 0.43) s and r2 the
            // starting pitch between 350 and 1050 Hz, and each drum sweeps up to 2.6 times its
            // start. Gain (1 - T) * 0.25 makes later drops quieter, e.g. T = 0.23 gives about
            // 0.19.
            for (int32_t i = 0; i < 12; ++i) {
                const double r1 = s.draw();
                const double r2 = s.draw();
                const double T = 0.03 + 0.4 * r1;
                const float F = static_cast<float>(350.0 + 700.0 * r2);
                s.drum(T, F, 2.6f * F, 0.025f, 0.03f, static_cast<float>((1.0 - T) * 0.25));
            }
            return s.finish(0.5f);
        }
        default:
            // Ids with no case get a fixed-length silent buffer that is not finished and draws no
            // random values.
            return std::vector<float>(2205, 0.0f);
    }
}
