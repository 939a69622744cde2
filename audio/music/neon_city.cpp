// NEON CITY: a synth-pop loop in F sharp minor, 116 beats a minute, sixteen bars, one chord per two
// bars, 33.1 s. The pad pumps against an imagined kick on every beat.
#include <cmath>

#include "audio/music.h"
#include "audio/music/piece.h"

using namespace music_detail;

std::vector<float> composeNeonCity() {
    // Sixteen bars of four beats at 60 / 116 s is 33.1034 s, 1459862 samples after truncation.
    constexpr size_t kSamples = 1459862;
    constexpr double kBeat = 60.0 / 116.0;
    constexpr double kBar = 4.0 * kBeat;
    constexpr double kSixteenth = kBeat / 4.0;
    // The pad gets its own bus so the pump below touches only the pad.
    SynthBuffer main = loopBuffer(kSamples), padBus = loopBuffer(kSamples), synthBus = loopBuffer(kSamples),
                send = loopBuffer(kSamples);
    uint32_t noise = 2049;

    struct Chord { int32_t root; int32_t upper[4]; };
    const Chord chords[8] = {
        {42, {54, 57, 61, 64}}, {38, {54, 57, 61, 62}}, {45, {52, 57, 61, 64}}, {40, {52, 56, 59, 64}},
        {42, {54, 57, 61, 64}}, {38, {54, 57, 61, 62}}, {35, {54, 59, 62, 66}}, {37, {56, 61, 65, 68}},
    };
    const SynthPatch pad = Patch{.waveform = kWaveSaw, .gain = 0.026f, .attack = 0.3f, .sustain = 1.0f,
                                 .release = 0.8f, .cutoff = 1400.0f, .detune = 0.009f};
    const SynthPatch bass = Patch{.waveform = kWaveSaw, .gain = 0.15f, .attack = 0.002f, .decay = 0.08f,
                                  .sustain = 0.35f, .release = 0.02f, .cutoff = 200.0f, .filterEnv = 1600.0f,
                                  .filterDecay = 0.05f, .subLevel = 0.5f};
    Patch arp{.waveform = kWaveSquare, .gain = 0.03f, .attack = 0.002f, .decay = 0.1f, .release = 0.03f,
              .filterEnv = 2400.0f, .filterDecay = 0.06f};
    Patch lead{.waveform = kWaveSaw, .gain = 0.06f, .attack = 0.02f, .sustain = 1.0f, .release = 0.12f,
               .cutoff = 2300.0f, .resonance = 0.25f, .detune = 0.005f, .vibratoDepth = 0.006f,
               .vibratoRate = 5.5f, .vibratoDelay = 0.2f, .glideTime = 0.05f};

    for (int32_t c = 0; c < 8; ++c) {
        // 204532 samples is 4.64 s against a two-bar chord of 4.14 s, so each pad overlaps the
        // next by about 0.5 s.
        for (int32_t n : chords[c].upper) renderSawNote(padBus, 2.0 * kBar * c, 204532, note(n), pad, 1.0f);
    }

    // Side-chain pump: the level falls to 0.25 within 6 ms of each beat and recovers by 0.86 beat.
    {
        const double beatSamples = kBeat * dsp::kSampleRate;
        // c counts samples since the last beat and keeps its fraction when it wraps, so the pump
        // stays on the beat over all sixteen bars.
        double c = 0.0;
        for (float& x : padBus.samples) {
            double duck;
            if (c < 264.6) {
                duck = c / 264.6;
            } else {
                // 19388.79 samples after the 264.6-sample (6 ms) drop, d reaches 0; halfway, d 0.5
                // gives duck 0.25 and level 1 - 0.1875 = 0.8125.
                const double d = std::max(0.0, 1.0 - (c - 264.6) / 19388.79);
                duck = d * d;
            }
            x = static_cast<float>(x * (1.0 - 0.75 * duck));
            c += 1.0;
            if (c >= beatSamples) c -= beatSamples;
        }
    }
    mixInto(main, padBus);
    mixInto(send, padBus, 0.25f);
    // padBus is emptied and reused as the drum bus; it must be mixed out before this.
    clear(padBus);
    SynthBuffer& drumBus = padBus;

    for (int32_t i = 0; i < 16; ++i) {
        const int32_t root = chords[i / 2].root;
        for (int32_t j = 0; j < 4; ++j) {
            // Three sixteenths after each beat, leaving the beat itself to the kick; the middle
            // one is louder.
            for (int32_t n = 1; n <= 3; ++n) {
                int32_t m = root;
                // On the last beat of odd bars the three notes become root + 7, root + 7, root +
                // 12.
                if (j == 3 && i % 2 == 1) m = n < 3 ? root + 7 : root + 12;
                // 5132 samples (0.116 s) is shorter than a sixteenth (0.129 s).
                renderSawNote(main, kBar * i + kBeat * j + kSixteenth * n, 5132, note(m), bass, n == 2 ? 1.0f : 0.8f);
            }
        }
    }

    const int32_t arpIndex[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (int32_t m = 0; m < 16; ++m) {
        // The arpeggio's filter opens bar by bar for eight bars, then stays open.
        arp.cutoff = m < 8 ? 900.0f + 160.0f * static_cast<float>(m) : 2200.0f;
        const SynthPatch patch = arp;
        const Chord& chord = chords[m / 2];
        for (int32_t t = 0; t < 16; ++t) {
            const int32_t x = arpIndex[t % 8];
            // Index 4 stands for upper[0] + 12.
            const int32_t n = x == 4 ? chord.upper[0] + 12 : chord.upper[x];
            // 9702 samples (0.22 s) outlast the 0.129 s sixteenth, so notes overlap; the first
            // sixteenth of each beat is louder.
            renderSquareNote(synthBus, kBar * m + kSixteenth * t, 9702, octaveUp(n), patch, t % 4 == 0 ? 1.0f : 0.75f);
        }
    }

    struct Note { int32_t bar; double beat, length; int32_t note; };
    const Note melody[] = {
        {8, 0, 2, 73}, {8, 2, 1, 76}, {8, 3, 1, 78}, {9, 0, 1.5, 76}, {9, 1.5, 0.5, 73}, {9, 2, 2, 69},
        {10, 0, 2, 78}, {10, 2, 1, 76}, {10, 3, 1, 74}, {11, 0, 3, 73}, {11, 3, 1, 69}, {12, 0, 1, 71},
        {12, 1, 1, 74}, {12, 2, 2, 78}, {13, 0, 1.5, 76}, {13, 1.5, 0.5, 74}, {13, 2, 2, 71},
        {14, 0, 2, 73}, {14, 2, 1, 77}, {14, 3, 1, 80}, {15, 0, 1, 80}, {15, 1, 1, 77}, {15, 2, 2, 73},
    };
    float previous = 0.0f;  // every lead note after the first slides from the one before
    for (const Note& m : melody) {
        lead.glideFrom = previous;
        const float f = note(m.note);
        // Each lead note lasts 95% of its beats, from bar 8 on.
        renderSawNote(synthBus, kBar * m.bar + kBeat * m.beat, samplesOf(m.length * kBeat * 0.95), f, lead, 1.0f);
        previous = f;
    }

    // The echo runs on the arpeggio and the lead together, before they reach main and the send.
    applyEcho(synthBus, 0.75 * kBeat, 0.35f, 0.4f, 0.45f);
    mixInto(main, synthBus);
    mixInto(send, synthBus, 0.2f);

    const float hatLevels[4] = {0.5f, 0.25f, 0.8f, 0.3f};
    for (int32_t j = 0; j < 16; ++j) {
        for (int32_t k = 0; k < 4; ++k) {
            const double F = kBar * j + kBeat * k;
            renderDrumNote(main, F, 160.0f, 48.0f, 0.03f, 0.17f, 0.6f);
            // 0.108 is 0.18 of the 0.6 kick gain, as in the other pieces.
            click(main, noise, F, 0.108f);
            // Snare on the second and fourth beats, into the drum bus so it can be sent to the
            // reverb more strongly.
            if (k == 1 || k == 3) {
                renderDrumNote(drumBus, F, 336.0f, 210.0f, 0.012f, 0.045f, 0.21f);
                renderNoiseNote(drumBus, noise, F, 0.44, 0.3f, kNoiseBandPass, 1900.0f, 1520.0f, 0.0006f, 0.11f,
                                0.01f, 1.1f);
            }
            for (int32_t l = 0; l < 4; ++l) {
                // A hat on every sixteenth at 0.5, 0.25, 0.8, 0.3 of 0.05.
                renderNoiseNote(main, noise, F + kSixteenth * l, 0.072, 0.05f * hatLevels[l], kNoiseHighPass,
                                9000.0f, 9000.0f, 0.0006f, 0.018f, 0.005f, 1.4f);
            }
            // From bar 8 on, a longer high-passed hit on each off-beat.
            if (j >= 8) {
                renderNoiseNote(main, noise, F + 0.5 * kBeat, 0.36, 0.045f, kNoiseHighPass, 7000.0f, 7000.0f,
                                0.0006f, 0.09f, 0.005f, 1.4f);
            }
        }
    }
    mixInto(main, drumBus);
    mixInto(send, drumBus, 1.15f);

    noiseBed(main, noise, 0.013f, kNoiseHighPass, 5000.0f, 1.4f);
    for (double at : {3.3, 19.8}) {
        // Two low-passed swells of 3.6 s at 3.3 and 19.8 s.
        renderNoiseNote(main, noise, at, 3.6, 0.05f, kNoiseLowPass, 600.0f, 260.0f, 1.6f, 0.0f, 1.9f, 1.4f);
    }

    mixInto(main, applyReverb(send, 0.84f, 0.35f));
    // The whole mix is scaled to 0.6 after the reverb return.
    scale(main, 0.6f);
    return std::move(main.samples);
}
