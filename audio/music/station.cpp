// ORBITAL STATION: a slow, spacious piece in C sharp minor, 90 beats a minute, twelve bars, one
// chord per two bars, 32 s, over a hum that never stops.
#include "audio/music.h"
#include "audio/music/piece.h"

using namespace music_detail;

namespace {

// Built once, on the first composition, whichever thread gets there first.
const std::vector<float>& humWavetable() {
    static const std::vector<float> table = makeWavetable({1.0f, 0.45f, 0.0f, 0.15f});
    return table;
}

}  // namespace

std::vector<float> composeStation() {
    // 1411200 samples is 32 s: twelve bars of 2.67 s at 90 beats a minute.
    constexpr size_t kSamples = 1411200;
    constexpr double kBeat = 60.0 / 90.0;
    constexpr double kBar = 4.0 * kBeat;
    SynthBuffer main = loopBuffer(kSamples), bus = loopBuffer(kSamples), send = loopBuffer(kSamples);
    uint32_t noise = 2001;

    struct Chord { int32_t bass; int32_t upper[4]; };
    const Chord chords[6] = {
        {37, {56, 59, 63, 64}}, {33, {56, 61, 63, 64}}, {40, {56, 59, 63, 66}},
        {35, {54, 59, 61, 64}}, {33, {56, 61, 63, 64}}, {32, {56, 61, 63, 66}},
    };
    const SynthPatch pad = Patch{.waveform = kWaveSaw, .gain = 0.022f, .attack = 1.2f, .sustain = 1.0f,
                                 .release = 1.4f, .cutoff = 1200.0f, .detune = 0.011f};
    const SynthPatch shimmer = Patch{.waveform = kWaveTriangle, .gain = 0.018f, .attack = 1.6f, .sustain = 1.0f,
                                     .release = 1.4f};
    const SynthPatch arp = Patch{.waveform = kWaveTriangle, .gain = 0.042f, .attack = 0.003f, .decay = 0.22f,
                                 .release = 0.1f, .cutoff = 3200.0f};
    const SynthPatch bass = Patch{.waveform = kWaveTriangle, .gain = 0.13f, .attack = 0.006f, .decay = 0.16f,
                                  .sustain = 0.2f, .release = 0.06f, .cutoff = 260.0f};
    const SynthPatch hum = Patch{.waveform = kWaveSaw, .wavetable = &humWavetable(), .gain = 0.032f,
                                 .attack = 2.0f, .sustain = 1.0f, .release = 2.0f};
    const SynthPatch beepSend = Patch{.waveform = kWaveSine, .gain = 0.06f, .attack = 0.003f, .sustain = 1.0f,
                                      .release = 0.015f};
    const SynthPatch beepMain = Patch{.waveform = kWaveSine, .gain = 0.02f, .attack = 0.003f, .sustain = 1.0f,
                                      .release = 0.015f};

    for (int32_t a = 0; a < 6; ++a) {
        const Chord& c = chords[a];
        for (int32_t k = 0; k < 4; ++k) {
            // Each chord is held for two bars, 5.33 s. The notes last 283710 samples, 6.43 s, so
            // the pads overlap by 1.1 s. Only the top two tones (k 2 and 3) get the triangle an
            // octave higher.
            renderSawNote(bus, 2.0 * kBar * a, 283710, note(c.upper[k]), pad, 1.0f);
            if (k >= 2) renderTriangleNote(bus, 2.0 * kBar * a, 283710, octaveUp(c.upper[k]), shimmer, 1.0f);
        }
    }
    mixInto(main, bus);
    mixInto(send, bus, 0.7f);
    // The pads go to main, and 70% of them to send, before bus is cleared for reuse. Because of
    // this order, the echo below touches only the arpeggio and the bells.
    clear(bus);

    for (int32_t h = 0; h < 12; ++h) {
        // Each chord covers bars h and h + 1. The eight eighth notes climb upper[0..3] and then
        // the same tones an octave up.
        const Chord& c = chords[h / 2];
        for (int32_t l = 0; l < 8; ++l) {
            int32_t n = c.upper[l % 4];
            if (l > 3) n += 12;
            // For chord 0 in an odd bar, step 6 is 63 + 12 - 24 = 51, which octaveUp sounds at
            // note 63.
            if (h % 2 == 1 && l > 5) n -= 24;  // odd bars answer two octaves down
            renderTriangleNote(bus, kBar * h + 0.5 * kBeat * l, 26460, octaveUp(n), arp, l % 2 == 1 ? 0.8f : 1.0f);
        }
    }

    struct Note { int32_t bar; double beat, length; int32_t note; };
    const Note bells[] = {
        {6, 0, 3, 80}, {6, 3, 1, 75}, {7, 0, 4, 73}, {8, 0, 2, 75}, {8, 2, 2, 80},
        {9, 0, 4, 78}, {10, 0, 3, 76}, {10, 3, 1, 75}, {11, 0, 2, 71}, {11, 2, 2, 73},
    };
    for (const Note& m : bells) {
        // The bells begin in bar 6, at 16 s, and each one rings 0.8 s past its written length: the
        // first lasts 3 beats, 2 s, so it rings for 2.8 s.
        renderFmNote(bus, kBar * m.bar + kBeat * m.beat, m.length * kBeat + 0.8, note(m.note), 3.5f, 2.2f, 0.4f,
                     0.9f, 0.05f, 0.002f);
    }
    // At this tempo, the 0.5 s passed to the echo is three quarters of a beat.
    applyEcho(bus, 0.5, 0.5f, 0.35f, 0.55f);
    mixInto(main, bus);
    mixInto(send, bus, 0.5f);

    for (int32_t b = 0; b < 12; ++b) {
        const double V = kBar * b;
        const float f = note(chords[b / 2].bass);
        // The bass plays eighth notes of 0.3 s in steps of 0.33 s, with offbeats at 0.7. It
        // follows chord b / 2.
        for (int32_t j = 0; j < 8; ++j) renderTriangleNote(main, V + 0.5 * kBeat * j, 13230, f, bass, j % 2 == 1 ? 0.7f : 1.0f);
        renderDrumNote(main, V, 100.0f, 42.0f, 0.03f, 0.22f, 0.42f);
        click(main, noise, V, 0.0756f);
        renderDrumNote(main, V + 2.5 * kBeat, 100.0f, 42.0f, 0.03f, 0.2f, 0.25f);
        click(main, noise, V + 2.5 * kBeat, 0.045f);
        const double snare = V + 2.0 * kBeat;
        renderDrumNote(main, snare, 288.0f, 180.0f, 0.012f, 0.045f, 0.084f);
        renderNoiseNote(main, noise, snare, 0.28, 0.12f, kNoiseBandPass, 1300.0f, 1040.0f, 0.0006f, 0.07f, 0.01f, 1.1f);
        // The snare is drawn a second time into send, with both the drum and the noise at 2.5
        // times their main levels.
        renderDrumNote(send, snare, 288.0f, 180.0f, 0.012f, 0.045f, 0.21f);
        renderNoiseNote(send, noise, snare, 0.28, 0.3f, kNoiseBandPass, 1300.0f, 1040.0f, 0.0006f, 0.07f, 0.01f, 1.1f);
        for (int32_t k = 0; k < 16; ++k) {
            // Sixteenth-note hats are high-passed at 10 kHz, and the offbeats are louder.
            renderNoiseNote(main, noise, V + 0.25 * kBeat * k, 0.048, k % 2 == 1 ? 0.032f : 0.018f, kNoiseHighPass,
                            10000.0f, 10000.0f, 0.0006f, 0.012f, 0.005f, 1.4f);
        }
    }

    // 34 s, longer than the loop: its tail overlaps its own start.
    renderWavetableNote(main, 0.0, 1499400, 55.0f, hum, 1.0f, humWavetable());
    noiseBed(main, noise, 0.012f, kNoiseLowPass, 1400.0f, 1.4f);

    for (double at : {4.1, 11.7, 22.3, 28.9}) {
        // Each beep is 2205 samples, 0.05 s. The second starts 0.1 s after the first, at 1600 Hz,
        // which leaves a 0.05 s gap. Send gets the louder patch, 0.06 against 0.02.
        renderSineNote(send, at, 2205, 1200.0f, beepSend, 1.0f);
        renderSineNote(main, at, 2205, 1200.0f, beepMain, 1.0f);
        renderSineNote(send, at + 0.1, 2205, 1600.0f, beepSend, 1.0f);
        renderSineNote(main, at + 0.1, 2205, 1600.0f, beepMain, 1.0f);
    }

    renderDrumNote(main, 18.6, 90.0f, 50.0f, 0.04f, 0.15f, 0.2f);
    const Partial hull[] = {{1.0f, 1.0f, 1.0f}, {2.41f, 0.7f, 0.7f}, {3.93f, 0.5f, 0.5f}, {5.3f, 0.3f, 0.4f}};
    // The hull's modal ring goes only to send, so it is heard only in the reverb output, over the
    // dry drum placed in main at the same moment.
    renderModalNote(send, 18.6, 170.0f, 0.12f, 0.6f, hull);

    mixInto(main, applyReverb(send, 0.9f, 0.3f));
    return std::move(main.samples);
}
