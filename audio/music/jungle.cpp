// THE JUNGLE: a percussive piece in D minor, twelve steps of 0.2 s to the bar (four dotted beats),
// twelve bars, 28.8 s, with marimba, flute, birds and insects.
#include <cmath>

#include "audio/music.h"
#include "audio/music/piece.h"

using namespace music_detail;

std::vector<float> composeJungle() {
    // 28.8 s at 44100 samples a second is 1270080; the buffer holds one fewer.
    constexpr size_t kSamples = 1270079;
    constexpr double kStep = 0.2;
    constexpr double kBar = 12.0 * kStep;
    // main is returned; send only feeds the reverb mixed in at the end.
    SynthBuffer main = loopBuffer(kSamples), send = loopBuffer(kSamples);
    uint32_t noise = 1871;

    struct Chord { int32_t bass; int32_t upper[5]; };
    const Chord chords[12] = {
        {38, {62, 65, 69, 72, 74}}, {38, {62, 65, 69, 72, 74}}, {36, {60, 64, 67, 72, 76}},
        {36, {60, 64, 67, 72, 76}}, {38, {62, 65, 69, 72, 74}}, {38, {62, 65, 69, 72, 74}},
        {43, {62, 67, 71, 74, 79}}, {43, {62, 67, 71, 74, 79}}, {41, {60, 65, 69, 72, 77}},
        {36, {60, 64, 67, 72, 76}}, {43, {62, 67, 71, 74, 79}}, {45, {64, 69, 72, 76, 81}},
    };
    const Partial marimba[] = {{1.0f, 1.0f, 1.0f}, {3.93f, 0.35f, 0.2f}, {9.2f, 0.08f, 0.07f}};
    const SynthPatch bass = Patch{.waveform = kWaveTriangle, .gain = 0.17f, .attack = 0.004f, .decay = 0.25f,
                                  .sustain = 0.2f, .release = 0.08f, .cutoff = 500.0f};
    const SynthPatch flute = Patch{.waveform = kWaveTriangle, .gain = 0.06f, .attack = 0.06f, .sustain = 1.0f,
                                   .release = 0.12f, .cutoff = 2600.0f, .vibratoDepth = 0.008f,
                                   .vibratoRate = 5.0f, .vibratoDelay = 0.15f};
    const SynthPatch drip = Patch{.waveform = kWaveSine, .gain = 0.012f, .attack = 0.003f, .sustain = 1.0f,
                                  .release = 0.006f};
    const SynthPatch croak = Patch{.waveform = kWaveSquare, .gain = 0.05f, .attack = 0.005f, .sustain = 1.0f,
                                   .release = 0.02f, .cutoff = 900.0f, .resonance = 0.5f};

    // Which of the chord's five upper notes each of the twelve steps plays.
    const int32_t marimbaIndex[12] = {0, 2, 4, 2, 1, 3, 0, 3, 2, 4, 1, 3};
    for (int32_t g = 0; g < 12; ++g) {
        const double G = kBar * g;
        const Chord& c = chords[g];
        for (int32_t i = 0; i < 12; ++i) {
            // Odd bars drop steps 5 and 10, leaving ten marimba notes.
            if (g % 2 == 1 && (i == 5 || i == 10)) continue;
            // Accents fall on steps 0, 3, 6 and 9.
            const bool accent = i % 3 == 0;
            renderModalNote(main, G + kStep * i, note(c.upper[marimbaIndex[i]]), accent ? 0.075f : 0.055f, 0.26f,
                            marimba);
        }
        for (int32_t i : {0, 3, 5, 8}) {
            // Steps 3 and 8 take upper[2], steps 0 and 5 take upper[0].
            const int32_t n = (i == 3 || i == 8) ? c.upper[2] : c.upper[0];
            renderModalNote(main, G + kStep * i, octaveDown(n), 0.08f, 0.26f, marimba);
        }
        // 22932 samples (0.52 s) on the downbeat and 14112 (0.32 s) at step 7, 1.4 s in, at 0.8
        // level.
        renderTriangleNote(main, G, 22932, note(c.bass), bass, 1.0f);
        renderTriangleNote(main, G + 7.0 * kStep, 14112, note(c.bass), bass, 0.8f);
    }

    const Partial bell[] = {{1.0f, 1.0f, 1.0f}, {2.21f, 0.5f, 0.6f}};
    const float shakerLevels[3] = {0.8f, 0.4f, 0.55f};
    for (int32_t i = 0; i < 12; ++i) {
        const double W = kBar * i;
        for (int32_t step = 0; step < 12; ++step) {
            const double at = W + kStep * step;
            // Seven of the twelve steps; step 0 is louder.
            if (step == 0 || step == 2 || step == 4 || step == 5 || step == 7 || step == 9 || step == 11) {
                renderModalNote(main, at, 1180.0f, step == 0 ? 0.06f : 0.04f, 0.05f, bell);
            }
            // Shaker on every step, its level cycling 0.8, 0.4, 0.55 with step % 3.
            renderNoiseNote(main, noise, at, 0.09, 0.07f * shakerLevels[step % 3], kNoiseBandPass, 7000.0f, 6500.0f,
                            0.012f, 0.03f, 0.02f, 1.0f);
        }
        renderDrumNote(main, W, 90.0f, 50.0f, 0.03f, 0.28f, 0.45f);
        // Each click is 0.18 of its drum's gain: 0.081 / 0.45 and 0.054 / 0.3.
        click(main, noise, W, 0.081f);
        renderDrumNote(main, W + 6.0 * kStep, 90.0f, 50.0f, 0.03f, 0.28f, 0.3f);
        click(main, noise, W + 6.0 * kStep, 0.054f);

        struct Conga { double offset; float from, to, gain, noiseGain; };
        const auto conga = [&](const Conga& h) {
            renderDrumNote(main, W + h.offset, h.from, h.to, 0.018f, 0.16f, h.gain);
            // The noise is always 0.3 of the drum gain, for example 0.066 for 0.22.
            renderNoiseNote(main, noise, W + h.offset, 0.03, h.noiseGain, kNoiseBandPass, 1500.0f, 1200.0f, 0.0005f,
                            0.012f, 0.005f, 1.2f);
        };
        // Odd bars get five conga hits, even bars three; both add the hit at 2.2 s (step 11).
        if (i % 2 == 1) {
            for (const Conga& h : {Conga{0.6, 256, 160, 0.22f, 0.066f}, Conga{0.8, 256, 160, 0.14f, 0.042f},
                                   Conga{1.4, 176, 110, 0.24f, 0.072f}, Conga{1.8, 368, 230, 0.15f, 0.045f},
                                   Conga{2.0, 368, 230, 0.13f, 0.039f}}) {
                conga(h);
            }
        } else {
            for (const Conga& h : {Conga{0.6, 256, 160, 0.22f, 0.066f}, Conga{1.6, 256, 160, 0.18f, 0.054f},
                                   Conga{1.8, 368, 230, 0.15f, 0.045f}}) {
                conga(h);
            }
        }
        conga(Conga{2.2, 368, 230, 0.18f, 0.054f});
    }

    struct Note { int32_t bar, step, length, note; };
    const Note melody[] = {
        {4, 0, 3, 69}, {4, 3, 3, 72}, {4, 6, 6, 74}, {5, 0, 3, 77}, {5, 3, 1, 76}, {5, 4, 2, 74},
        {5, 6, 3, 72}, {5, 9, 3, 69}, {6, 0, 3, 71}, {6, 3, 3, 74}, {6, 6, 6, 79}, {7, 0, 3, 77},
        {7, 3, 3, 74}, {7, 6, 6, 74}, {8, 0, 3, 72}, {8, 3, 3, 77}, {8, 6, 6, 81}, {9, 0, 4, 79},
        {9, 4, 2, 76}, {9, 6, 6, 72}, {10, 0, 3, 74}, {10, 3, 3, 79}, {10, 6, 3, 71}, {10, 9, 3, 74},
        {11, 0, 6, 76}, {11, 6, 3, 72}, {11, 9, 3, 69},
    };
    for (const Note& m : melody) {
        // Bars 4 to 11 only; {4, 6, 6, 74} starts at 9.6 + 1.2 = 10.8 s and lasts 6 × 0.2 × 0.95 =
        // 1.14 s.
        const double at = kBar * m.bar + kStep * m.step;
        const double d = m.length * kStep * 0.95;
        const float f = note(m.note);
        renderTriangleNote(main, at, samplesOf(d), f, flute, 1.0f);
        // The same note at half level into the send.
        renderTriangleNote(send, at, samplesOf(d), f, flute, 0.5f);
        // The breath: a narrow band of noise at the second harmonic.
        renderNoiseNote(main, noise, at, d, 0.012f, kNoiseBandPass, 2.0f * f, 2.0f * f, 0.05f, 0.0f, 0.1f, 0.5f);
    }

    renderChirps(main, send, 1.3, 2300.0f, 4);
    renderChirps(main, send, 9.7, 2700.0f, 3);
    renderChirps(main, send, 20.5, 2100.0f, 5);

    const PitchPoint callHigh[] = {{0.0f, 1900.0f}, {0.18f, 1850.0f}};
    const PitchPoint callLow[] = {{0.0f, 1500.0f}, {0.3f, 1380.0f}};
    // Each call is a higher glide and, 0.24 s later, a lower one, in both buffers.
    for (double at : {5.2, 16.1, 25.3}) {
        renderGlideNote(main, at, callHigh, kWaveSine, 0.03f, 0.02f, 0.05f, 0.004f, 8.0f, 0.0f);
        renderGlideNote(main, at + 0.24, callLow, kWaveSine, 0.03f, 0.02f, 0.08f, 0.004f, 8.0f, 0.0f);
        renderGlideNote(send, at, callHigh, kWaveSine, 0.04f, 0.02f, 0.05f, 0.0f, 5.0f, 0.0f);
        renderGlideNote(send, at + 0.24, callLow, kWaveSine, 0.04f, 0.02f, 0.08f, 0.0f, 5.0f, 0.0f);
    }

    const PitchPoint cricket[] = {{0.0f, 3100.0f}, {0.035f, 3500.0f}};
    for (int32_t k = 0; k < 8; ++k) {
        // Eight glides 0.045 s apart from 12.6 s.
        renderGlideNote(main, 12.6 + 0.045 * k, cricket, kWaveSine, 0.018f, 0.004f, 0.01f, 0.0f, 0.0f, 0.0f);
    }

    for (double at : {2.0, 17.5}) {
        for (int32_t m = 0; m < 160; ++m) {
            // Level follows sin² over 160 bursts 0.025 s apart (4 s): 0 at m 0, peak 0.022 at m
            // 80, 2 s in.
            const double swell = dsp::sin(dsp::kPi * m / 160.0);
            renderNoiseNote(main, noise, at + 0.025 * m, 0.014, static_cast<float>(0.022 * swell * swell),
                            kNoiseBandPass, 4700.0f, 4900.0f, 0.003f, 0.0f, 0.006f, 0.35f);
        }
    }

    for (int32_t m = 0; m < 12; ++m) {
        // Twelve groups 0.42 s apart from 9.0 s, three notes 0.03 s apart in each; 617 samples is
        // about 14 ms.
        for (int32_t k = 0; k < 3; ++k) renderSineNote(main, 9.0 + 0.42 * m + 0.03 * k, 617, 4300.0f, drip, 1.0f);
    }
    // Two pairs 0.15 s apart, 3087 samples (0.07 s) each.
    for (double at : {7.4, 7.55, 23.0, 23.15}) renderSquareNote(main, at, 3087, 120.0f, croak, 1.0f);

    mixInto(main, applyReverb(send, 0.82f, 0.5f));
    return std::move(main.samples);
}
