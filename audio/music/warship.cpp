// THE WARSHIP: a march in B flat major, 124 beats a minute, sixteen bars of one chord each, 31 s.
#include "audio/music.h"
#include "audio/music/piece.h"

using namespace music_detail;

std::vector<float> composeWarship() {
    // At 124 beats a minute a bar is 1.9355 s, and sixteen bars are 30.968 s, which is 1365677.4
    // samples, truncated to 1365677.
    constexpr size_t kSamples = 1365677;
    constexpr double kBeat = 60.0 / 124.0;
    constexpr double kBar = 4.0 * kBeat;
    SynthBuffer main = loopBuffer(kSamples), bus = loopBuffer(kSamples), send = loopBuffer(kSamples);
    uint32_t noise = 1805;

    struct Chord { int32_t bass1, bass2; int32_t upper[3]; };
    const Chord chords[16] = {
        {46, 41, {58, 62, 65}}, {39, 46, {58, 63, 67}}, {46, 41, {58, 62, 65}}, {41, 36, {57, 60, 65}},
        {43, 38, {58, 62, 67}}, {39, 46, {58, 63, 67}}, {36, 43, {55, 60, 64}}, {41, 36, {57, 60, 63}},
        {46, 41, {58, 62, 65}}, {38, 45, {57, 62, 66}}, {43, 38, {58, 62, 67}}, {39, 46, {58, 63, 67}},
        {41, 46, {58, 62, 65}}, {36, 43, {55, 60, 64}}, {41, 36, {57, 60, 65}}, {41, 36, {57, 60, 63}},
    };
    const SynthPatch bass = Patch{.waveform = kWaveSaw, .gain = 0.15f, .attack = 0.02f, .decay = 0.2f,
                                  .sustain = 0.6f, .release = 0.06f, .cutoff = 420.0f, .filterEnv = 500.0f,
                                  .filterDecay = 0.15f};
    const SynthPatch stab = Patch{.waveform = kWaveSaw, .gain = 0.04f, .attack = 0.01f, .decay = 0.12f,
                                  .sustain = 0.4f, .release = 0.05f, .cutoff = 900.0f, .filterEnv = 1800.0f,
                                  .filterDecay = 0.08f, .detune = 0.004f};
    const SynthPatch pad = Patch{.waveform = kWaveSaw, .gain = 0.028f, .attack = 0.25f, .sustain = 1.0f,
                                 .release = 0.4f, .cutoff = 700.0f, .detune = 0.005f};
    const SynthPatch lead = Patch{.waveform = kWaveSaw, .gain = 0.08f, .attack = 0.03f, .sustain = 1.0f,
                                  .release = 0.08f, .cutoff = 1500.0f, .filterEnv = 2400.0f,
                                  .filterDecay = 0.12f, .detune = 0.003f, .vibratoDepth = 0.005f,
                                  .vibratoRate = 5.5f, .vibratoDelay = 0.2f};

    for (int32_t b = 0; b < 16; ++b) {
        const Chord& c = chords[b];
        const double B = kBar * b;
        // The bass plays on beats 0 and 2, each note 18137 samples (0.41 s, 0.85 beat), and the
        // second note is at 0.85 level.
        renderSawNote(main, B, 18137, note(c.bass1), bass, 1.0f);
        renderSawNote(main, B + 2.0 * kBeat, 18137, note(c.bass2), bass, 0.85f);
        for (int32_t beat : {1, 3}) {
            // Chord stabs of 9602 samples, 0.22 s, play on beats 1 and 3 into bus.
            for (int32_t n : c.upper) renderSawNote(bus, B + kBeat * beat, 9602, note(n), stab, 1.0f);
        }
    }
    for (int32_t b = 0; b < 16; ++b) {
        // The pad holds only upper[1] and upper[2], an octave down, for 94174 samples: 2.14 s, 0.2
        // s past the bar.
        for (int32_t k = 1; k <= 2; ++k) renderSawNote(bus, kBar * b, 94174, octaveDown(chords[b].upper[k]), pad, 1.0f);
    }

    struct Note { int32_t bar; double beat, length; int32_t note; };
    const Note melody[] = {
        {0, 0, 1, 65}, {0, 1, 1, 70}, {0, 2, 1.5, 74}, {0, 3.5, 0.5, 70}, {1, 0, 2, 75}, {1, 2, 1, 74},
        {1, 3, 1, 72}, {2, 0, 1.5, 74}, {2, 1.5, 0.5, 70}, {2, 2, 2, 77}, {3, 0, 2, 72}, {3, 2, 1, 69},
        {3, 3, 1, 72}, {4, 0, 1, 74}, {4, 1, 1, 79}, {4, 2, 1.5, 77}, {4, 3.5, 0.5, 74}, {5, 0, 1, 75},
        {5, 1, 1, 79}, {5, 2, 2, 82}, {6, 0, 1.5, 79}, {6, 1.5, 0.5, 76}, {6, 2, 2, 72}, {7, 0, 1, 77},
        {7, 1, 1, 75}, {7, 2, 1, 72}, {7, 3, 1, 69}, {8, 0, 1, 70}, {8, 1, 1, 74}, {8, 2, 1.5, 77},
        {8, 3.5, 0.5, 74}, {9, 0, 2, 78}, {9, 2, 1, 81}, {9, 3, 1, 78}, {10, 0, 2, 79}, {10, 2, 1, 74},
        {10, 3, 1, 70}, {11, 0, 1.5, 75}, {11, 1.5, 0.5, 79}, {11, 2, 2, 82}, {12, 0, 2, 82},
        {12, 2, 1, 81}, {12, 3, 1, 77}, {13, 0, 2, 79}, {13, 2, 1, 76}, {13, 3, 1, 79}, {14, 0, 2, 81},
        {14, 2, 1, 79}, {14, 3, 1, 77}, {15, 0, 1, 75}, {15, 1, 1, 72}, {15, 2, 1, 69}, {15, 3, 1, 65},
    };
    const Partial bell[] = {{1.0f, 1.0f, 1.0f}, {2.76f, 0.35f, 0.4f}, {5.4f, 0.15f, 0.2f}};
    for (const Note& m : melody) {
        const double at = kBar * m.bar + kBeat * m.beat;
        // Lead notes sound for 92% of their written length. From bar 8 on, each one is doubled by
        // a bell an octave up.
        renderSawNote(bus, at, samplesOf(m.length * kBeat * 0.92), note(m.note), lead, 1.0f);
        if (m.bar >= 8) renderModalNote(bus, at, octaveUp(m.note), 0.035f, 0.35f, bell);
    }

    // Bus carries the stabs, pads, lead and bells. The bass went straight to main and never into
    // send, so it gets no reverb.
    mixInto(main, bus);
    mixInto(send, bus, 0.3f);

    const double velocities[16] = {1, 0, 0.5, 0.5, 0.9, 0, 0.5, 0, 1, 0, 0.5, 0.5, 0.9, 0.5, 0.5, 0.5};
    // Each hit is a 368 to 230 Hz drum plus band-passed noise. Only the time, the two gains, the
    // noise length and the decay vary.
    const auto snare = [&](double at, float drumGain, double duration, float noiseGain, float decay) {
        renderDrumNote(main, at, 368.0f, 230.0f, 0.012f, 0.045f, drumGain);
        renderNoiseNote(main, noise, at, duration, noiseGain, kNoiseBandPass, 3400.0f, 2720.0f, 0.0006f, decay,
                        0.01f, 1.1f);
    };
    for (int32_t j = 0; j < 16; ++j) {
        const double B = kBar * j;
        // Bars 3, 7, 11 and 15 are fill bars. They drop steps 12 to 15 and add eight
        // thirty-second-note hits from beat 3, with v rising from 0.06 to 0.20.
        const bool fillBar = j % 4 == 3;
        for (int32_t k = 0; k < (fillBar ? 12 : 16); ++k) {
            const double v = velocities[k];
            if (v <= 0.0) continue;
            const double A = B + 0.25 * kBeat * k;
            // Every step on a beat (k 0, 4, 8, 12) has a nonzero velocity, so each beat gets a
            // grace hit 18 ms early. In bar 0 the first grace hit starts at -0.018 s.
            if (k % 4 == 0) snare(A - 0.018, 0.056f, 0.16, 0.08f, 0.04f);  // the flam's grace note
            // Both gains scale with v: v 0.5 gives a drum gain of 0.0525 and a noise gain of
            // 0.075.
            snare(A, static_cast<float>(0.105 * v), 0.28, static_cast<float>(0.15 * v), 0.07f);
        }
        if (fillBar) {
            for (int32_t k = 0; k < 8; ++k) {
                const double v = 0.06 + 0.02 * k;
                snare(B + (3.0 + 0.125 * k) * kBeat, static_cast<float>(0.7 * v), 0.2, static_cast<float>(v), 0.05f);
            }
        }
        // The kick and its click fall on beats 0 and 2, and a 0.4 s high-passed noise falls on
        // beats 1 and 3.
        renderDrumNote(main, B, 110.0f, 52.0f, 0.03f, 0.22f, 0.32f);
        click(main, noise, B, 0.0576f);
        renderDrumNote(main, B + 2.0 * kBeat, 110.0f, 52.0f, 0.03f, 0.22f, 0.26f);
        click(main, noise, B + 2.0 * kBeat, 0.0468f);
        for (int32_t beat : {1, 3}) {
            renderNoiseNote(main, noise, B + kBeat * beat, 0.4, 0.05f, kNoiseHighPass, 6000.0f, 6000.0f, 0.0006f,
                            0.1f, 0.005f, 1.4f);
        }
    }

    for (int32_t bar : {0, 8}) {
        // Long high noise swells play at bars 0 and 8, at 0 s and 15.48 s, into both main and
        // send.
        renderNoiseNote(main, noise, kBar * bar, 2.2, 0.06f, kNoiseHighPass, 4500.0f, 4000.0f, 0.002f, 0.55f, 0.3f, 1.4f);
        renderNoiseNote(send, noise, kBar * bar, 2.2, 0.08f, kNoiseHighPass, 4500.0f, 4000.0f, 0.002f, 0.55f, 0.3f, 1.4f);
    }
    for (int32_t j = 0; j < 8; ++j) {
        // Band-passed noise starts 0.4 s in and repeats every two bars, 3.87 s. Each one lasts 4.6
        // s, so it overlaps the next by 0.73 s.
        renderNoiseNote(main, noise, 0.4 + 2.0 * kBar * j, 4.6, 0.05f, kNoiseBandPass, 450.0f, 1100.0f, 1.9f, 0.0f,
                        2.5f, 1.0f);
    }
    // The siren rises from 1250 Hz to 1750 Hz in 0.07 s, then falls to 1050 Hz by 0.32 s.
    const PitchPoint siren[] = {{0.0f, 1250.0f}, {0.07f, 1750.0f}, {0.32f, 1050.0f}};
    for (double at : {3.3, 3.62, 3.9, 17.1, 17.45, 27.2}) {
        renderGlideNote(main, at, siren, kWaveTriangle, 0.022f, 0.02f, 0.12f, 0.025f, 26.0f, 3000.0f);
        renderGlideNote(send, at, siren, kWaveTriangle, 0.03f, 0.02f, 0.12f, 0.025f, 26.0f, 3000.0f);
    }
    for (double at : {6.8, 7.25, 21.3}) {
        renderDrumNote(main, at, 62.0f, 30.0f, 0.12f, 0.4f, 0.2f);
        renderNoiseNote(main, noise, at, 1.6, 0.18f, kNoiseLowPass, 260.0f, 70.0f, 0.006f, 0.45f, 0.3f, 1.4f);
    }

    mixInto(main, applyReverb(send, 0.76f, 0.4f));
    // As the last step, the 1.45 gain is applied to the whole mix, reverb return included.
    scale(main, 1.45f);
    return std::move(main.samples);
}
