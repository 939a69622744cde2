// THE OLD LAB: a swung, eerie piece in G minor, 104 beats a minute, twelve bars of one chord each,
// 27.7 s. Swung off-beats fall at 0.62 of a beat.
#include "audio/music.h"
#include "audio/music/piece.h"

using namespace music_detail;

std::vector<float> composeOldLab() {
    // Twelve bars of four beats at 60 / 104 s is 27.692 s, 1221230 samples after truncation.
    constexpr size_t kSamples = 1221230;
    constexpr double kBeat = 60.0 / 104.0;
    constexpr double kBar = 4.0 * kBeat;
    // Swung off-beats sit at 0.62 of a beat instead of 0.5.
    constexpr double kSwing = 0.62;
    SynthBuffer main = loopBuffer(kSamples), send = loopBuffer(kSamples);
    uint32_t noise = 1818;

    struct Chord { int32_t root; int32_t upper[4]; };
    const Chord chords[12] = {
        {43, {67, 70, 74, 79}}, {43, {67, 70, 74, 79}}, {39, {67, 70, 75, 79}}, {38, {66, 69, 72, 74}},
        {43, {67, 70, 74, 79}}, {37, {67, 70, 73, 76}}, {36, {67, 72, 75, 79}}, {38, {66, 69, 72, 74}},
        {39, {67, 70, 75, 79}}, {37, {67, 70, 73, 76}}, {43, {67, 70, 74, 79}}, {38, {66, 69, 72, 74}},
    };
    const SynthPatch bass = Patch{.waveform = kWaveSquare, .gain = 0.12f, .attack = 0.003f, .decay = 0.09f,
                                  .sustain = 0.2f, .release = 0.03f, .cutoff = 500.0f, .filterEnv = 900.0f,
                                  .filterDecay = 0.04f};
    const SynthPatch organ = Patch{.waveform = kWaveTriangle, .gain = 0.018f, .attack = 0.5f, .sustain = 1.0f,
                                   .release = 0.5f, .cutoff = 900.0f, .detune = 0.008f};
    Patch theremin{.waveform = kWaveSine, .gain = 0.055f, .attack = 0.03f, .sustain = 1.0f, .release = 0.05f,
                   .vibratoDepth = 0.012f, .vibratoRate = 6.2f, .vibratoDelay = 0.1f, .glideTime = 0.16f};
    const SynthPatch zap = Patch{.waveform = kWaveSquare, .gain = 0.035f, .attack = 0.001f, .sustain = 1.0f,
                                 .release = 0.004f, .cutoff = 2400.0f, .resonance = 0.6f};

    // Walking bass: the last two notes of each bar lead a semitone-step into the next bar's root,
    // so bar 11 resolves into bar 0 across the loop's join.
    const double walkBeats[6] = {0.0, 1.0, 2.0, 2.0 + kSwing, 3.0, 3.0 + kSwing};
    for (int32_t i = 0; i < 12; ++i) {
        const int32_t b = chords[i].root;
        const int32_t c = chords[(i + 1) % 12].root;
        // Bar 0 (b 43, next root 43): 43 + 7 = 50 exceeds 47, so the fifth drops to 38, giving 43,
        // 38, 55, 53, 45, 44; bar 11 walks 45, 44 into bar 0's 43.
        const int32_t walk[6] = {b, b + 7 > 47 ? b - 5 : b + 7, b + 12, b + 10, c + 2, c + 1};
        for (int32_t k = 0; k < 6; ++k) {
            // Even k lasts 10176 samples (0.4 beat), odd k 7632 (0.3 beat); the first note of the
            // bar is louder.
            renderSquareNote(main, kBar * i + kBeat * walkBeats[k], k % 2 == 0 ? 10176 : 7632, note(walk[k]), bass,
                             k == 0 ? 1.0f : 0.8f);
        }
    }

    const Partial tick[] = {{1.0f, 1.0f, 1.0f}, {2.3f, 0.5f, 0.5f}};
    for (int32_t i = 0; i < 12; ++i) {
        for (int32_t beat = 0; beat < 4; ++beat) {
            const double at = kBar * i + kBeat * beat;
            // A tick on every beat, higher on beats 0 and 2.
            renderModalNote(main, at, beat % 2 == 0 ? 2100.0f : 1500.0f, 0.07f, 0.012f, tick);
            renderNoiseNote(main, noise, at, 0.012, 0.04f, kNoiseHighPass, 3000.0f, 3000.0f, 0.0005f, 0.003f, 0.003f, 1.4f);
        }
    }

    const int32_t celestaIndex[8] = {0, 2, 1, 3, 2, 0, 3, 1};
    for (int32_t c = 0; c < 12; ++c) {
        // The celesta drops to 0.55 once the melody enters at bar 4.
        const float v = c < 4 ? 1.0f : 0.55f;
        for (int32_t j = 0; j < 8; ++j) {
            // For bar 0, 5j % 7 == 3 only at j 2, so that step is silent.
            if ((c + 5 * j) % 7 == 3) continue;  // the gaps move from bar to bar
            // j / 2 gives the beat; odd j sits at the swung off-beat.
            const double at = kBar * c + kBeat * ((j / 2) + (j % 2 == 1 ? kSwing : 0.0));
            const float f = octaveUp(chords[c].upper[celestaIndex[j]]);
            renderFmNote(main, at, 0.5, f, 4.0f, 1.2f, 0.12f, 0.25f, 0.03f * v, 0.002f);
            renderFmNote(send, at, 0.5, f, 4.0f, 1.2f, 0.12f, 0.25f, 0.03f * v, 0.002f);
        }
    }

    for (int32_t i = 0; i < 12; ++i) {
        // 119409 samples (2.71 s) outlast the 2.31 s bar by 0.4 s.
        for (int32_t k = 0; k < 3; ++k) renderTriangleNote(main, kBar * i, 119409, octaveDown(chords[i].upper[k]), organ, 1.0f);
    }

    struct Note { int32_t bar; double beat, length; int32_t note; };
    const Note melody[] = {
        {4, 0, 2, 74}, {4, 2, 2, 79}, {5, 0, 2, 76}, {5, 2, 2, 73}, {6, 0, 3, 75}, {6, 3, 1, 74},
        {7, 0, 2, 72}, {7, 2, 2, 66}, {8, 0, 1, 67}, {8, 1, 1, 70}, {8, 2, 2, 75}, {9, 0, 2, 76},
        {9, 2, 2, 79}, {10, 0, 3, 82}, {10, 3, 1, 81}, {11, 0, 2, 78}, {11, 2, 1, 75}, {11, 3, 1, 72},
    };
    constexpr size_t kMelodyNotes = sizeof(melody) / sizeof(melody[0]);
    float previous = 0.0f;
    for (size_t k = 0; k < kMelodyNotes; ++k) {
        const Note& m = melody[k];
        const bool first = k == 0, last = k + 1 == kMelodyNotes;
        // Only the first note fades in slowly and only the last fades out slowly.
        theremin.attack = first ? 0.2f : 0.03f;
        theremin.release = last ? 0.4f : 0.05f;
        theremin.glideFrom = previous;
        const float f = note(m.note);
        // Each note runs 0.04 s past its beats so neighbours overlap; the last gets 0.4 s more for
        // its release.
        const uint64_t n = samplesOf(m.length * kBeat + 0.04 + (last ? 0.4 : 0.0));
        const double at = kBar * m.bar + kBeat * m.beat;
        renderSineNote(main, at, n, f, theremin, 1.0f);
        renderSineNote(send, at, n, f, theremin, 0.6f);
        previous = f;
    }

    for (int32_t i = 0; i < 12; ++i) {
        const double V = kBar * i;
        renderDrumNote(main, V, 120.0f, 50.0f, 0.03f, 0.14f, 0.4f);
        click(main, noise, V, 0.072f);
        renderDrumNote(main, V + 2.0 * kBeat, 120.0f, 50.0f, 0.03f, 0.14f, 0.32f);
        // Clicks are 0.18 of the drum gain: 0.072 / 0.4 and 0.0576 / 0.32.
        click(main, noise, V + 2.0 * kBeat, 0.0576f);
        // Beats 1 and 3 get an FM tone plus band-passed noise.
        for (int32_t beat : {1, 3}) {
            const double at = V + kBeat * beat;
            renderFmNote(main, at, 0.4, 330.0f, 1.41f, 3.0f, 0.05f, 0.07f, 0.12f, 0.002f);
            renderNoiseNote(main, noise, at, 0.2, 0.1f, kNoiseBandPass, 2600.0f, 2200.0f, 0.0006f, 0.05f, 0.02f, 1.0f);
        }
    }

    const double zapOffsets[5] = {0.0, 0.07, 0.13, 0.27, 0.31};
    const double zapLengths[5] = {0.04, 0.03, 0.09, 0.025, 0.05};
    for (double at : {3.1, 15.7, 22.4}) {
        // Five short bursts at the listed offsets, at each of three times.
        for (int32_t k = 0; k < 5; ++k) renderSquareNote(main, at + zapOffsets[k], samplesOf(zapLengths[k]), 100.0f, zap, 1.0f);
    }

    // Geiger bursts: the clicks' timing comes from the noise state where the piece has left it.
    for (double at : {8.4, 19.0, 26.0}) {
        for (int32_t k = 0; k < 14; ++k) {
            noise = dsp::lcgStep(noise);
            // Each click is offset from the burst start by 0.2 × lcgBits(noise) / 32768 s.
            const double t = at + 0.2 * static_cast<double>(dsp::lcgBits(noise)) / 32768.0;
            renderNoiseNote(main, noise, t, 0.008, 0.05f, kNoiseHighPass, 3500.0f, 3500.0f, 0.0003f, 0.002f, 0.002f, 1.4f);
        }
    }

    const PitchPoint whoop[] = {{0.0f, 160.0f}, {2.2f, 1300.0f}};
    // The glide starts at bar 9.
    renderGlideNote(main, 9.0 * kBar, whoop, kWaveSaw, 0.014f, 1.2f, 0.05f, 0.01f, 30.0f, 2400.0f);

    // The steam starts 2.2 s into the glide, at its second pitch point.
    const double steam = 9.0 * kBar + 2.2;
    renderNoiseNote(main, noise, steam, 0.3, 0.12f, kNoiseHighPass, 2500.0f, 1500.0f, 0.001f, 0.06f, 0.05f, 1.4f);
    // The send copy is louder (0.2 against 0.12) so the steam sounds mostly through the reverb.
    renderNoiseNote(send, noise, steam, 0.3, 0.2f, kNoiseHighPass, 2500.0f, 1500.0f, 0.001f, 0.06f, 0.05f, 1.4f);

    mixInto(main, applyReverb(send, 0.8f, 0.4f));
    return std::move(main.samples);
}
