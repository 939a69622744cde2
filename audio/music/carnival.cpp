// MIDNIGHT CARNIVAL: a lilting waltz in B minor on calliope-like wavetables, 168 beats a minute in
// 3/4, 24 bars, 25.7 s. The whole band wavers in pitch together, like a worn organ.
#include "audio/music.h"
#include "audio/music/piece.h"

using namespace music_detail;

namespace {

// Built once, on the first composition, whichever thread gets there first.
const std::vector<float>& oomPahWavetable() {
    // Amplitude k is harmonic k + 1, so the 0 here leaves the seventh harmonic out.
    static const std::vector<float> table = makeWavetable({1.0f, 0.55f, 0.35f, 0.25f, 0.1f, 0.12f, 0.0f, 0.06f});
    return table;
}
const std::vector<float>& melodyWavetable() {
    static const std::vector<float> table = makeWavetable({1.0f, 0.3f, 0.12f, 0.05f});
    return table;
}

}  // namespace

std::vector<float> composeCarnival() {
    // At 168 beats a minute a beat is 15750 samples, and 24 bars of 3 beats make 72 beats, 1134000
    // samples.
    constexpr size_t kSamples = 1134000;
    constexpr double kBeat = 60.0 / 168.0;
    constexpr double kBar = 3.0 * kBeat;
    // The wobble's period is four bars; the loop holds six whole periods, so it joins smoothly.
    constexpr double kWobble = 4.0 * kBar;
    // The waltz lilt: beat 1 comes early, beat 2 a little late.
    const double lilt[3] = {0.0, -0.035, 0.012};
    SynthBuffer main = loopBuffer(kSamples), send = loopBuffer(kSamples);
    uint32_t noise = 1313;

    // The bass alternates per bar between bassEven and bassOdd.
    struct Chord { int32_t bassEven, bassOdd; int32_t notes[3]; };
    const Chord Bm = {47, 42, {54, 59, 62}}, Fs7 = {42, 37, {58, 61, 64}}, B7 = {47, 42, {57, 59, 63}},
                Em = {40, 47, {55, 59, 64}}, Csdim = {37, 43, {55, 61, 64}}, G = {43, 38, {55, 59, 62}},
                D = {38, 45, {54, 57, 62}};
    const Chord chords[24] = {Bm,    Bm,  Fs7, Fs7, Fs7, Fs7, Bm, Bm, Bm, B7,  Em, Em,
                              Csdim, Fs7, Bm,  Bm,  G,   G,   D,  D,  Em, Fs7, Bm, Fs7};

    const SynthPatch oom = Patch{.waveform = kWaveSaw, .wavetable = &oomPahWavetable(), .gain = 0.11f,
                                 .attack = 0.01f, .sustain = 1.0f, .release = 0.05f, .cutoff = 1400.0f,
                                 .lfoDepth = 0.006f, .lfoPeriod = kWobble};
    const SynthPatch pah = Patch{.waveform = kWaveSaw, .wavetable = &oomPahWavetable(), .gain = 0.034f,
                                 .attack = 0.01f, .sustain = 1.0f, .release = 0.04f, .cutoff = 2600.0f,
                                 .lfoDepth = 0.006f, .lfoPeriod = kWobble};
    const SynthPatch melodyPatch = Patch{.waveform = kWaveSaw, .wavetable = &melodyWavetable(), .gain = 0.075f,
                                         .attack = 0.03f, .sustain = 1.0f, .release = 0.07f, .cutoff = 3000.0f,
                                         .detune = 0.011f, .vibratoDepth = 0.011f, .vibratoRate = 6.5f,
                                         .vibratoDelay = 0.05f, .lfoDepth = 0.008f, .lfoPeriod = kWobble};

    for (int32_t l = 0; l < 24; ++l) {
        const double B = kBar * l;
        const Chord& c = chords[l];
        const int32_t bass = l % 2 == 0 ? c.bassEven : c.bassOdd;
        // Bass held 12600 samples, 0.8 beat, doubled an octave down at 0.6.
        renderWavetableNote(main, B + lilt[0], 12600, note(bass), oom, 1.0f, oomPahWavetable());
        renderWavetableNote(main, B + lilt[0], 12600, octaveDown(bass), oom, 0.6f, oomPahWavetable());
        for (int32_t beat = 1; beat <= 2; ++beat) {
            for (int32_t n : c.notes) {
                // The chord is played on the second and third beats, each note held 8662 samples,
                // about 0.55 beat, shifted by that beat's lilt.
                renderWavetableNote(main, B + kBeat * beat + lilt[beat], 8662, note(n), pah, 1.0f, oomPahWavetable());
            }
        }
    }

    struct Note { int32_t bar, beat; double length; int32_t note; };
    const Note melody[] = {
        {0, 0, 2, 78}, {0, 2, 1, 76}, {1, 0, 1, 74}, {1, 1, 1, 73}, {1, 2, 1, 74}, {2, 0, 2, 76},
        {2, 2, 1, 73}, {3, 0, 3, 70}, {4, 0, 1, 73}, {4, 1, 1, 74}, {4, 2, 1, 76}, {5, 0, 2, 78},
        {5, 2, 1, 76}, {6, 0, 1, 74}, {6, 1, 1, 73}, {6, 2, 1, 71}, {7, 0, 3, 66}, {8, 0, 2, 78},
        {8, 2, 1, 79}, {9, 0, 1, 78}, {9, 1, 1, 75}, {9, 2, 1, 71}, {10, 0, 2, 79}, {10, 2, 1, 76},
        {11, 0, 2, 71}, {11, 2, 1, 72}, {12, 0, 1, 79}, {12, 1, 1, 76}, {12, 2, 1, 73}, {13, 0, 2, 70},
        {13, 2, 1, 73}, {14, 0, 2, 74}, {14, 2, 1, 73}, {15, 0, 3, 71}, {16, 0, 2, 83}, {16, 2, 1, 81},
        {17, 0, 1, 79}, {17, 1, 1, 78}, {17, 2, 1, 79}, {18, 0, 2, 81}, {18, 2, 1, 78}, {19, 0, 3, 74},
        {20, 0, 1, 76}, {20, 1, 1, 79}, {20, 2, 1, 83}, {21, 0, 2, 82}, {21, 2, 1, 78}, {22, 0, 1, 83},
        {22, 1, 1, 78}, {22, 2, 1, 74}, {23, 0, 1, 73}, {23, 1, 1, 76}, {23, 2, 1, 70},
    };
    const Partial bellMain[] = {{1.0f, 1.0f, 1.0f}, {2.76f, 0.3f, 0.4f}, {5.4f, 0.12f, 0.2f}};
    const Partial bellSend[] = {{1.0f, 1.0f, 1.0f}, {2.76f, 0.3f, 0.4f}};
    for (const Note& m : melody) {
        // The same lilt as the accompaniment, by beat, keeps the melody on the band's uneven
        // pulse.
        const double S = kBar * m.bar + kBeat * m.beat + lilt[m.beat];
        // Notes are held for 92 % of their written length, so repeated pitches stay separate.
        const uint64_t n = samplesOf(m.length * kBeat * 0.92);
        const float f = 1.009f * note(m.note);  // the calliope plays a touch sharp
        renderWavetableNote(main, S, n, f, melodyPatch, 1.0f, melodyWavetable());
        renderWavetableNote(send, S, n, f, melodyPatch, 0.5f, melodyWavetable());
        // In bars 8 to 15 a bell doubles the melody an octave up, 10 ms ahead. The reverb copy
        // leaves out the top partial.
        if (m.bar >= 8 && m.bar <= 15) {
            renderModalNote(main, S - 0.01, 2.0f * f, 0.03f, 0.3f, bellMain);
            renderModalNote(send, S - 0.01, 2.0f * f, 0.03f, 0.3f, bellSend);
        }
    }

    const Partial ting[] = {{1.0f, 1.0f, 1.0f}, {2.76f, 0.5f, 0.6f}, {5.4f, 0.25f, 0.3f}};
    for (int32_t j = 0; j < 24; ++j) {
        const double B = kBar * j;
        // Each bar gets a low drum and a click on the downbeat, and a high ting on the other two
        // beats.
        renderDrumNote(main, B, 100.0f, 55.0f, 0.03f, 0.16f, 0.38f);
        click(main, noise, B, 0.0684f);
        for (int32_t beat = 1; beat <= 2; ++beat) {
            renderModalNote(main, B + kBeat * beat + lilt[beat], 2600.0f, 0.022f, 0.12f, ting);
        }
        // Bars 7, 15 and 23 end with a six-step roll over the last beat, a sixth of a beat apart,
        // rising from 0.05 to 0.175.
        if (j % 8 == 7) {
            for (int32_t i = 0; i < 6; ++i) {
                const double at = B + 2.0 * kBeat + i * (kBeat / 6.0);
                const double g = 0.05 + 0.025 * i;
                renderDrumNote(main, at, 352.0f, 220.0f, 0.012f, 0.045f, static_cast<float>(0.7 * g));
                renderNoiseNote(main, noise, at, 0.2, static_cast<float>(g), kNoiseBandPass, 3000.0f, 2400.0f, 0.0006f,
                                0.05f, 0.01f, 1.1f);
            }
        }
        // Six ticks per bar, one per eighth of the three beats.
        for (int32_t k = 0; k < 6; ++k) {
            renderNoiseNote(main, noise, B + 0.5 * kBeat * k, 0.008, 0.025f, kNoiseHighPass, 3000.0f, 3000.0f, 0.0003f,
                            0.002f, 0.002f, 1.4f);
        }
    }

    noiseBed(main, noise, 0.012f, kNoiseBandPass, 700.0f, 0.8f);
    // A one-bar band-pass swell over bar 15, into send only. Its cutoff rises from 300 to 3000 Hz,
    // and its attack covers 0.9 of the bar.
    renderNoiseNote(send, noise, 15.0 * kBar, kBar, 0.15f, kNoiseBandPass, 300.0f, 3000.0f,
                    static_cast<float>(0.9 * kBar), 0.0f, 0.05f, 0.8f);

    mixInto(main, applyReverb(send, 0.8f, 0.45f));
    return std::move(main.samples);
}
