// THE REEF: a slow underwater piece in E flat major, 72 beats a minute, eight bars of one chord
// each, 26.7 s; the whole mix is low-passed at the end.
#include "audio/music.h"
#include "audio/music/piece.h"

using namespace music_detail;

std::vector<float> composeReef() {
    // 1176000 samples at 44100 Hz is 26.67 s, exactly eight bars of 3.33 s at 72 beats a minute,
    // so the loop closes on a bar line.
    constexpr size_t kSamples = 1176000;
    constexpr double kBeat = 60.0 / 72.0;
    constexpr double kBar = 4.0 * kBeat;
    SynthBuffer main = loopBuffer(kSamples), bus = loopBuffer(kSamples), send = loopBuffer(kSamples);
    uint32_t noise = 1977;

    struct Chord { int32_t root; int32_t upper[4]; };
    const Chord chords[8] = {
        {39, {55, 58, 62, 67}}, {39, {57, 58, 62, 67}}, {36, {55, 58, 62, 63}}, {36, {55, 58, 62, 63}},
        {44, {55, 60, 63, 67}}, {41, {56, 60, 63, 67}}, {46, {58, 63, 65, 70}}, {46, {58, 62, 65, 69}},
    };
    const SynthPatch pad = Patch{.waveform = kWaveTriangle, .gain = 0.03f, .attack = 1.4f, .sustain = 1.0f,
                                 .release = 1.8f, .cutoff = 1200.0f, .detune = 0.007f};
    const SynthPatch arp = Patch{.waveform = kWaveSine, .gain = 0.05f, .attack = 0.005f, .decay = 0.3f,
                                 .release = 0.15f, .vibratoDepth = 0.006f, .vibratoRate = 3.5f};
    const SynthPatch bass = Patch{.waveform = kWaveTriangle, .gain = 0.2f, .attack = 0.01f, .decay = 0.5f,
                                  .sustain = 0.5f, .release = 0.1f, .cutoff = 400.0f};

    for (int32_t b = 0; b < 8; ++b) {
        // 217560 samples is 4.93 s, 1.6 s longer than a bar, so each chord rings into the next
        // one, and the eighth chord's tail runs past the end of the buffer.
        for (int32_t n : chords[b].upper) renderTriangleNote(main, kBar * b, 217560, note(n), pad, 1.0f);
    }

    // Sixteen sixteenth notes per bar climb two octaves of the chord and come back down. Step g
    // picks upper[g % 4] and lifts it g / 4 octaves: g 5 gives upper[1] + 12, and octaveUp adds
    // one more octave.
    const int32_t climb[16] = {0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1, 2, 3};
    for (int32_t b = 0; b < 8; ++b) {
        for (int32_t j = 0; j < 16; ++j) {
            // Odd bars drop steps 7 and 15, which leaves a gap at the end of each half bar.
            if (b % 2 == 1 && j % 8 == 7) continue;
            const int32_t g = climb[j];
            const int32_t n = chords[b].upper[g % 4] + 12 * (g / 4);
            renderSineNote(bus, kBar * b + 0.25 * kBeat * j, 26460, octaveUp(n), arp, j % 4 == 0 ? 1.0f : 0.75f);
        }
    }
    // The echo runs on the arpeggio alone, before it is mixed, so main gets the echoed line and
    // send gets 40% of it.
    applyEcho(bus, 0.75 * kBeat, 0.45f, 0.3f, 0.5f);
    mixInto(main, bus);
    mixInto(send, bus, 0.4f);

    for (int32_t b = 0; b < 8; ++b) {
        const double V = kBar * b;
        const int32_t root = chords[b].root;
        // The three bass notes start at beats 0, 1.5 and 2.5 and last 1.4, 0.9 and 1.3 beats, so
        // each one ends before the next begins.
        renderTriangleNote(main, V, 51450, note(root), bass, 1.0f);
        renderTriangleNote(main, V + 1.5 * kBeat, 33075, note(root + 12), bass, 0.6f);
        renderTriangleNote(main, V + 2.5 * kBeat, 47775, note(root), bass, 0.85f);
        renderDrumNote(main, V, 85.0f, 42.0f, 0.03f, 0.24f, 0.4f);
        click(main, noise, V, 0.072f);
        renderDrumNote(main, V + 2.5 * kBeat, 85.0f, 42.0f, 0.03f, 0.2f, 0.26f);
        click(main, noise, V + 2.5 * kBeat, 0.0468f);
        renderDrumNote(main, V + 2.0 * kBeat, 256.0f, 160.0f, 0.012f, 0.045f, 0.07f);
        renderNoiseNote(main, noise, V + 2.0 * kBeat, 0.48, 0.1f, kNoiseBandPass, 900.0f, 720.0f, 0.0006f, 0.12f, 0.01f, 1.1f);
        for (int32_t j = 0; j < 8; ++j) {
            renderNoiseNote(main, noise, V + 0.5 * kBeat * j, 0.1, j % 2 == 1 ? 0.05f : 0.03f, kNoiseBandPass, 2600.0f,
                            2400.0f, 0.01f, 0.03f, 0.02f, 1.0f);
        }
    }

    struct Whale { double at; PitchPoint points[4]; float rate; };
    const Whale whales[2] = {
        {3.0, {{0.0f, 180.0f}, {1.3f, 310.0f}, {2.7f, 260.0f}, {3.8f, 150.0f}}, 0.8f},
        {16.5, {{0.0f, 240.0f}, {1.0f, 200.0f}, {2.4f, 370.0f}, {3.6f, 220.0f}}, 0.7f},
    };
    for (const Whale& w : whales) {
        // Both calls use the same points and differ in one argument only, 0.08 against 0.035.
        renderGlideNote(send, w.at, w.points, kWaveTriangle, 0.08f, 0.8f, 1.2f, 0.008f, w.rate, 900.0f);
        renderGlideNote(main, w.at, w.points, kWaveTriangle, 0.035f, 0.8f, 1.2f, 0.008f, w.rate, 900.0f);
    }

    // Bubbles: how many and where come from the noise state where the piece has left it.
    uint32_t& x = noise;
    for (double at : {1.4, 7.9, 11.2, 14.6, 21.1, 24.4}) {
        x = dsp::lcgStep(x);
        // Each group takes one draw for its size: lcgBits 16384 gives 6 + 2 = 8 bubbles. Any
        // change to an earlier noise call moves and recounts every bubble.
        const uint32_t count = 6 + dsp::lcgBits(x) / 8192;
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t x1 = dsp::lcgStep(x);
            const uint32_t x2 = dsp::lcgStep(x1);
            // Each bubble takes two draws. With lcgBits 16384, x1 places it 0.175 s after the
            // group start and x2 gives 510 Hz, which the drum pairs with 2.4 times that, 1224 Hz.
            const double t = at + 0.35 * static_cast<double>(dsp::lcgBits(x1)) / 32768.0;
            const double f = 380.0 + 260.0 * static_cast<double>(dsp::lcgBits(x2)) / 32768.0;
            renderDrumNote(main, t, static_cast<float>(f), static_cast<float>(2.4 * f), 0.03f, 0.03f, 0.08f);
            x = x2;
        }
    }

    mixInto(main, applyReverb(send, 0.87f, 0.55f));
    // The low-pass follows the reverb return, so the reverb tail is filtered along with the dry
    // mix.
    applyLowPass(main, 1500.0f);
    return std::move(main.samples);
}
