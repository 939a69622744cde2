// ASTEROID COLONY: a dark, sparse piece around F, 80 beats a minute, ten bars, 30 s. It starts as
// drones and grows a pulse: the bass line enters in bar 2, the hats in bar 4, both arpeggios in bar 5.
#include "audio/music.h"
#include "audio/music/piece.h"

using namespace music_detail;

std::vector<float> composeAsteroid() {
    // At 80 beats a minute a bar is 3 s, so ten bars are 30 s, or 1323000 samples at 44100 Hz.
    constexpr size_t kSamples = 1323000;
    constexpr double kBeat = 60.0 / 80.0;
    constexpr double kBar = 4.0 * kBeat;
    // Parts that need both a dry and a reverb copy are built in bus, then copied into main in full
    // and into send at 0.6. Send feeds only the reverb.
    SynthBuffer main = loopBuffer(kSamples), bus = loopBuffer(kSamples), send = loopBuffer(kSamples);
    // Every noise call below shares and advances this one state in order, so reordering or adding
    // noise notes changes all later noise and the beep pattern.
    uint32_t noise = 1969;

    Patch drone{.waveform = kWaveSaw, .gain = 0.06f, .attack = 2.0f, .sustain = 1.0f, .release = 2.5f,
                .resonance = 0.3f, .detune = 0.004f};
    const SynthPatch sinePad = Patch{.waveform = kWaveSine, .gain = 0.02f, .attack = 2.5f, .sustain = 1.0f,
                                     .release = 2.5f};
    const SynthPatch glass = Patch{.waveform = kWaveTriangle, .gain = 0.012f, .attack = 3.0f, .sustain = 1.0f,
                                   .release = 3.0f, .detune = 0.003f};
    const SynthPatch bassLine = Patch{.waveform = kWaveSaw, .gain = 0.065f, .attack = 0.6f, .sustain = 1.0f,
                                      .release = 0.8f, .cutoff = 500.0f, .filterEnv = 300.0f, .filterDecay = 1.0f,
                                      .detune = 0.005f, .vibratoDepth = 0.003f, .vibratoRate = 4.0f,
                                      .vibratoDelay = 0.8f};
    const SynthPatch sawArp = Patch{.waveform = kWaveSaw, .gain = 0.11f, .attack = 0.003f, .decay = 0.12f,
                                    .sustain = 0.2f, .release = 0.05f, .cutoff = 180.0f, .filterEnv = 600.0f,
                                    .filterDecay = 0.06f};
    const SynthPatch squareArp = Patch{.waveform = kWaveSquare, .gain = 0.032f, .attack = 0.002f, .decay = 0.05f,
                                       .release = 0.02f, .cutoff = 700.0f, .filterEnv = 1100.0f,
                                       .filterDecay = 0.03f};
    const SynthPatch beep = Patch{.waveform = kWaveSine, .gain = 0.05f, .attack = 0.002f, .sustain = 1.0f,
                                  .release = 0.02f};

    // The last drone (24 s, 8.5 s long) runs past the loop's end into its start.
    const float droneCutoffs[5] = {170.0f, 260.0f, 200.0f, 320.0f, 230.0f};
    for (int32_t i = 0; i < 5; ++i) {
        // The patch is copied after each cutoff change, so each drone keeps its own filter
        // setting.
        drone.cutoff = droneCutoffs[i];
        const SynthPatch patch = drone;
        // 374850 samples is 8.5 s, so drones starting 6 s apart overlap by 2.5 s, the length of
        // the patch's release.
        renderSawNote(main, 6.0 * i, 374850, note(29), patch, 1.0f);
        renderSawNote(main, 6.0 * i, 374850, note(36), patch, 0.7f);
    }

    // 396900 samples is 9 s, covering 9 to 18 s. The glass chord's 529200 samples, 12 s, runs from
    // 18 s to the loop's end.
    for (int32_t n : {65, 66}) renderSineNote(bus, 9.0, 396900, note(n), sinePad, 1.0f);  // a beating minor second
    for (int32_t n : {72, 73, 77}) renderTriangleNote(bus, 18.0, 529200, note(n), glass, 1.0f);

    struct Note { int32_t bar; double beat, length; int32_t note; };
    const Note line[] = {{2, 0, 6, 53}, {3, 2, 2, 54}, {4, 0, 8, 51}, {6, 0, 4, 49},
                         {7, 0, 4, 48}, {8, 0, 6, 53}, {9, 2, 2, 52}};
    for (const Note& m : line) {
        // Bar and beat become seconds. For example, {4, 0, 8, 51} starts at 12 s and lasts 8
        // beats, 6 s.
        renderSawNote(bus, kBar * m.bar + kBeat * m.beat, samplesOf(m.length * kBeat), note(m.note), bassLine, 1.0f);
    }
    mixInto(main, bus);
    mixInto(send, bus, 0.6f);
    // Bus is emptied so the beeps can reuse it without the bass line.
    clear(bus);

    // 40 beats cover the ten bars: on each beat a kick with a low noise thump, then a softer,
    // slightly higher pair 0.21 s later.
    for (int32_t j = 0; j < 40; ++j) {
        const double at = kBeat * j;
        renderDrumNote(main, at, 110.0f, 46.0f, 0.025f, 0.1f, 0.45f);
        renderNoiseNote(main, noise, at, 0.1, 0.09f, kNoiseLowPass, 320.0f, 160.0f, 0.004f, 0.03f, 0.02f, 1.4f);
        renderDrumNote(main, at + 0.21, 120.0f, 52.0f, 0.02f, 0.08f, 0.28f);
        renderNoiseNote(main, noise, at + 0.21, 0.08, 0.05f, kNoiseLowPass, 320.0f, 160.0f, 0.004f, 0.025f, 0.02f, 1.4f);
    }

    const int32_t sawNotes[8] = {41, 41, 41, 42, 41, 41, 39, 42};
    for (int32_t b = 5; b <= 9; ++b) {
        for (int32_t k = 0; k < 8; ++k) {
            // Eighths 0.375 s apart, each held 0.3 s (13230 samples), with the off-beats at 0.75.
            renderSawNote(main, kBar * b + 0.5 * kBeat * k, 13230, note(sawNotes[k]), sawArp, k % 2 == 1 ? 0.75f : 1.0f);
        }
    }
    for (int32_t b = 4; b <= 9; ++b) {
        for (int32_t k = 0; k < 16; ++k) {
            float gain = k % 4 == 2 ? 0.03f : 0.015f;
            if (b == 4) gain *= 0.6f;
            // Sixteenths in bars 4 to 9; the third sixteenth of each beat is twice as loud, and
            // bar 4 plays at 60 % as the hats come in.
            renderNoiseNote(main, noise, kBar * b + 0.25 * kBeat * k, 0.04, gain, kNoiseHighPass, 9500.0f, 9500.0f,
                            0.0006f, 0.01f, 0.005f, 1.4f);
        }
    }
    const int32_t squareNotes[16] = {53, 53, 65, 53, 54, 53, 53, 65, 53, 53, 65, 53, 54, 53, 51, 53};
    for (int32_t b = 5; b <= 9; ++b) {
        for (int32_t k = 0; k < 16; ++k) {
            // Each note is held 0.12 s (5292 samples) of a 0.1875 s sixteenth; only the first
            // sixteenth of each beat plays at full gain.
            renderSquareNote(main, kBar * b + 0.25 * kBeat * k, 5292, note(squareNotes[k]), squareArp,
                             k % 4 != 0 ? 0.7f : 1.0f);
        }
    }

    // Beeps: how many and which pitches come from the noise state where the piece has left it.
    const float beepPitches[4] = {1568.0f, 2093.0f, 1760.0f, 2637.0f};
    for (double at : {1.5, 7.2, 11.6, 15.1, 20.4, 26.2}) {
        noise = dsp::lcgStep(noise);
        // At least three beeps per burst; because this draws on the shared state, any earlier
        // change to noise use alters the bursts.
        const int32_t count = 3 + static_cast<int32_t>(1.5 * static_cast<double>(dsp::lcgBits(noise)) / 32768.0);
        for (int32_t j = 0; j < count; ++j) {
            noise = dsp::lcgStep(noise);
            const int32_t k = static_cast<int32_t>(1.99 * static_cast<double>(dsp::lcgBits(noise)) / 32768.0);
            renderSineNote(bus, at + 0.25 * kBeat * j, 2205, beepPitches[k], beep, 1.0f);
        }
    }
    // The echo repeats every 0.75 beat, 0.5625 s.
    applyEcho(bus, 0.75 * kBeat, 0.5f, 0.3f, 0.6f);
    mixInto(main, bus);
    mixInto(send, bus, 0.6f);

    for (double at : {8.5, 22.5}) {
        // With an amplitude decay of 0, perSampleFall returns 1, so these 7 s swells are shaped
        // only by their 3 s attack and 3.5 s release.
        renderNoiseNote(main, noise, at, 7.0, 0.018f, kNoiseHighPass, 4000.0f, 6500.0f, 3.0f, 0.0f, 3.5f, 1.4f);
    }
    // Rendered into send only, this tone is heard only through the reverb.
    renderFmNote(send, 14.2, 1.6, 95.0f, 1.41f, 2.0f, 0.8f, 0.6f, 0.06f, 0.2f);

    mixInto(main, applyReverb(send, 0.88f, 0.4f));
    // The mix is returned raw; clipping and normalising are the caller's.
    return std::move(main.samples);
}
