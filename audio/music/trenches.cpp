// THE TRENCHES: a C minor march, 96 beats a minute, twelve bars of one chord each, 30 s.
#include "audio/music.h"
#include "audio/music/piece.h"

using namespace music_detail;

std::vector<float> composeTrenches() {
    // 1323000 samples is 30 s: twelve bars of 2.5 s at 96 beats a minute.
    constexpr size_t kSamples = 1323000;
    constexpr double kBeat = 60.0 / 96.0;
    constexpr double kBar = 4.0 * kBeat;
    SynthBuffer main = loopBuffer(kSamples), bus = loopBuffer(kSamples), send = loopBuffer(kSamples);
    uint32_t noise = 1916;

    struct Chord { int32_t root; int32_t upper[3]; };
    const Chord chords[12] = {
        {36, {48, 55, 63}}, {36, {48, 55, 63}}, {44, {51, 56, 60}}, {44, {51, 56, 60}},
        {41, {53, 56, 60}}, {41, {53, 56, 60}}, {43, {50, 55, 59}}, {43, {50, 55, 59}},
        {36, {48, 55, 63}}, {44, {51, 56, 60}}, {41, {53, 56, 60}}, {43, {50, 55, 59}},
    };
    const SynthPatch pad = Patch{.waveform = kWaveSaw, .gain = 0.056f, .attack = 0.14f, .decay = 0.8f,
                                 .sustain = 0.55f, .release = 0.45f, .cutoff = 380.0f, .filterEnv = 1000.0f,
                                 .filterDecay = 0.45f, .detune = 0.006f, .vibratoDepth = 0.003f,
                                 .vibratoRate = 4.5f, .vibratoDelay = 0.7f};
    const SynthPatch lead = Patch{.waveform = kWaveSaw, .gain = 0.07f, .attack = 0.05f, .sustain = 1.0f,
                                  .release = 0.16f, .cutoff = 900.0f, .filterEnv = 1500.0f,
                                  .filterDecay = 0.25f, .detune = 0.004f, .vibratoDepth = 0.006f,
                                  .vibratoRate = 5.2f, .vibratoDelay = 0.3f};
    const SynthPatch bass = Patch{.waveform = kWaveSaw, .gain = 0.11f, .attack = 0.004f, .decay = 0.09f,
                                  .sustain = 0.25f, .release = 0.03f, .cutoff = 240.0f, .filterEnv = 900.0f,
                                  .filterDecay = 0.05f};

    for (int32_t b = 0; b < 12; ++b) {
        // 123479 samples is 2.8 s, so each chord overlaps the next by 0.3 s.
        for (int32_t n : chords[b].upper) renderSawNote(bus, kBar * b, 123479, note(n), pad, 1.0f);
    }

    struct Note { int32_t bar; double beat, length; int32_t note; };
    const Note melody[] = {
        {4, 0, 2, 72}, {4, 2, 1, 68}, {4, 3, 1, 72}, {5, 0, 3, 77}, {5, 3, 1, 75}, {6, 0, 2, 74},
        {6, 2, 1, 71}, {6, 3, 1, 74}, {7, 0, 3.5, 67}, {8, 0, 1, 67}, {8, 1, 1, 72}, {8, 2, 2, 75},
        {9, 0, 1.5, 72}, {9, 1.5, 0.5, 75}, {9, 2, 2, 80}, {10, 0, 1, 79}, {10, 1, 1, 77},
        {10, 2, 1, 75}, {10, 3, 1, 72}, {11, 0, 3, 74}, {11, 3, 1, 71},
    };
    for (const Note& m : melody) {
        // Notes sound for 96% of their written length, so repeated notes stay apart. Two beats
        // give 2 × 0.625 × 0.96 = 1.2 s, which samplesOf turns into 52920 samples.
        renderSawNote(bus, kBar * m.bar + kBeat * m.beat, samplesOf(m.length * kBeat * 0.96), note(m.note), lead, 1.0f);
    }

    // The bus holds the pads and the melody: all of it goes to main and 40% to send.
    mixInto(main, bus);
    mixInto(send, bus, 0.4f);

    for (int32_t b = 0; b < 12; ++b) {
        const float f = note(chords[b].root);
        for (int32_t j = 0; j < 4; ++j) {
            const double at = kBar * b + kBeat * j;
            // Each beat has a 0.45-beat note on the beat, then two 0.22-beat notes at 0.5 and
            // 0.75, and each note ends before the next begins.
            renderSawNote(main, at, 12403, f, bass, 1.0f);
            renderSawNote(main, at + 0.5 * kBeat, 6063, f, bass, 0.7f);
            renderSawNote(main, at + 0.75 * kBeat, 6063, f, bass, 0.8f);
        }
    }

    const auto snareHit = [&](double at, double v) {
        renderSnare(main, noise, at, static_cast<float>(0.2 * v), 220.0f, 3200.0f, 0.06f);
        renderNoiseNote(main, noise, at, 0.2, static_cast<float>(0.05 * v), kNoiseHighPass, 5000.0f, 5000.0f,
                        0.0006f, 0.05f, 0.005f, 1.4f);
    };
    // There are sixteen sixteenth steps per bar. 0 means no hit, and any other value v scales
    // snareHit's gains, 0.2 × v for the snare and 0.05 × v for the extra noise.
    const double velocities[16] = {1, 0, 0, 0.45, 0.7, 0, 0.45, 0, 0.9, 0, 0.45, 0.45, 0.7, 0, 0.45, 0};
    for (int32_t b = 0; b < 12; ++b) {
        const bool odd = b % 2 == 1;
        // Odd bars play only steps 0 to 11 and fill the last beat with eight thirty-second notes,
        // v rising from 0.25 to 0.74.
        for (int32_t s = 0; s < (odd ? 12 : 16); ++s) {
            if (velocities[s] > 0.0) snareHit(kBar * b + 0.25 * kBeat * s, velocities[s]);
        }
        if (odd) {
            for (int32_t i = 0; i < 8; ++i) snareHit(kBar * b + (3.0 + 0.125 * i) * kBeat, 0.25 + 0.07 * i);
        }
    }

    for (int32_t b = 0; b < 12; ++b) {
        const int32_t root = chords[b].root;
        // Roots below 40 are raised an octave, so root 36 booms at note 48 while 41, 43 and 44
        // stay where they are.
        const float f = note(root < 40 ? root + 12 : root);
        renderDrumNote(main, kBar * b, 1.12f * f, f, 0.02f, 0.5f, 0.3f);
        renderNoiseNote(main, noise, kBar * b, 0.06, 0.075f, kNoiseLowPass, 600.0f, 300.0f, 0.001f, 0.02f, 0.01f, 1.4f);
        // Bar 11 has no second boom: the fill plays there instead.
        if (b <= 10) {
            renderDrumNote(main, kBar * b + 2.0 * kBeat, 1.12f * f, f, 0.02f, 0.5f, 0.18f);
            renderNoiseNote(main, noise, kBar * b + 2.0 * kBeat, 0.06, 0.045f, kNoiseLowPass, 600.0f, 300.0f,
                            0.001f, 0.02f, 0.01f, 1.4f);
        }
    }

    // The fill uses note 43, which is bar 11's root, so it matches that bar's first boom.
    const float g = note(43);
    for (int32_t i = 0; i < 12; ++i) {
        // Twelve hits a sixth of a beat apart, from beat 2 to beat 3.83, fill the bar's second
        // half with levels rising from 0.08 to 0.30.
        const double at = 11.0 * kBar + (2.0 + i / 6.0) * kBeat;
        const double level = 0.08 + 0.02 * i;
        renderDrumNote(main, at, 1.12f * g, g, 0.02f, 0.5f, static_cast<float>(level));
        renderNoiseNote(main, noise, at, 0.06, static_cast<float>(level * 0.25), kNoiseLowPass, 600.0f, 300.0f,
                        0.001f, 0.02f, 0.01f, 1.4f);
    }

    for (double at : {1.15, 5.9, 9.4, 13.7, 17.2, 21.85, 26.3}) {
        renderDrumNote(main, at, 62.0f, 30.0f, 0.12f, 0.4f, 0.3f);
        // Seven low rumbles of drum and noise play at fixed times. Send gets a shorter noise copy
        // with higher cutoffs, 900 to 200 Hz against 260 to 70.
        renderNoiseNote(main, noise, at, 1.6, 0.27f, kNoiseLowPass, 260.0f, 70.0f, 0.006f, 0.45f, 0.3f, 1.4f);
        renderNoiseNote(send, noise, at, 1.0, 0.12f, kNoiseLowPass, 900.0f, 200.0f, 0.01f, 0.25f, 0.2f, 1.4f);
    }

    for (double at : {13.3125, 24.125, 25.25}) {
        for (int32_t k = 0; k < 9; ++k) {
            // Three bursts of nine band-passed ticks, 0.085 s apart, each span 0.68 s, with a
            // louder copy in send.
            const double t = at + 0.085 * k;
            renderNoiseNote(main, noise, t, 0.04, 0.035f, kNoiseBandPass, 800.0f, 500.0f, 0.001f, 0.012f, 0.01f, 1.0f);
            renderNoiseNote(send, noise, t, 0.04, 0.05f, kNoiseBandPass, 800.0f, 500.0f, 0.001f, 0.012f, 0.01f, 1.0f);
        }
    }

    // The bed draws from noise after every other noise call, so a change to any earlier call
    // shifts it.
    noiseBed(main, noise, 0.02f, kNoiseLowPass, 320.0f, 1.4f);
    mixInto(main, applyReverb(send, 0.8f, 0.45f));
    return std::move(main.samples);
}
