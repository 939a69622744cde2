/*
 * Tests the synth's building blocks: the fast sine, the band-limited oscillator shapes, where a
 * note's samples land in a wrapping or cutting buffer, the patch envelope, glide and detune, the
 * filter's limits, pitch curves and drum sweeps, modal partials and the noise state. Each test
 * renders into a zero-filled SynthBuffer from the helper below and checks sample values, peaks or
 * pitches measured with the audio_test helpers. Many checks compare one render with another rather
 * than with fixed numbers, so they hold whatever the exact samples are. Sample counts become
 * seconds through the 44100 Hz rate throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/dsp_math.h"
#include "audio/synth.h"
#include "audio_test_support.h"

namespace {

using audio_test::pitchOf;

// Makes a zero-filled buffer of n samples; wrap decides whether samples rendered past the end fold
// back to the start or are dropped, as NotePlacementWrapsOrCuts checks.
SynthBuffer buffer(size_t n, bool wrap) {
    SynthBuffer b;
    b.samples.assign(n, 0.0f);
    b.wrap = wrap;
    return b;
}

// A plain, always-on patch: full level from the second sample to the last.
SynthPatch flatPatch(int32_t waveform) {
    // Every other field keeps its SynthPatch default; the envelope test relies on those defaults
    // giving attack 0 and release 0.
    SynthPatch p;
    p.waveform = waveform;
    p.gain = 1.0f;
    p.sustain = 1.0f;
    return p;
}

// x runs from -4 to 4 turns in steps of 0.001, offset by 0.000123 so no point is an exact fraction
// of a turn; comparing with sin(2πx) shows fastSin takes its argument in turns, not radians.
TEST(Oscillators, FastSinFollowsSineOverManyTurns) {
    double worst = 0.0;
    for (int i = -4000; i <= 4000; ++i) {
        const double x = i / 1000.0 + 0.000123;
        worst = std::max(worst, std::fabs(fastSin(x) - std::sin(2.0 * M_PI * x)));
    }
    EXPECT_LT(worst, 1e-5);
}

// The second argument is the phase in [0, 1) and the third the phase step per sample; the exact
// values are probed at phases well away from any jump, so the edge smoothing does not touch them.
TEST(Oscillators, ShapesAndBandLimitedEdges) {
    EXPECT_DOUBLE_EQ(oscillatorSample(kWaveTriangle, 0.0, 0.01), 1.0);
    EXPECT_DOUBLE_EQ(oscillatorSample(kWaveTriangle, 0.5, 0.01), -1.0);
    EXPECT_DOUBLE_EQ(oscillatorSample(kWaveSquare, 0.25, 0.01), 1.0);
    EXPECT_DOUBLE_EQ(oscillatorSample(kWaveSquare, 0.75, 0.01), -1.0);
    EXPECT_DOUBLE_EQ(oscillatorSample(kWaveSaw, 0.5, 0.01), 0.0);
    // At phase 0.25 a triangle is half-way from +1 at phase 0 to -1 at phase 0.5, so 0 is the
    // triangle's value.
    EXPECT_DOUBLE_EQ(oscillatorSample(99, 0.25, 0.01), 0.0) << "unknown waveforms are triangles";
    // polyBLEP smooths the jumps: either side of a discontinuity the values meet instead of
    // jumping by 2.
    const double dt = 0.01;
    // A quarter step either side of the wrap from phase 1 to 0: an unsmoothed saw or square
    // differs by 2 there, so a gap under 1 shows the correction is applied.
    for (int wave : {kWaveSaw, kWaveSquare}) {
        const double before = oscillatorSample(wave, 1.0 - dt / 4, dt);
        const double after = oscillatorSample(wave, dt / 4, dt);
        EXPECT_LT(std::fabs(before - after), 1.0) << "waveform " << wave;
    }
    const double fall = std::fabs(oscillatorSample(kWaveSquare, 0.5 - dt / 4, dt) -
                                  oscillatorSample(kWaveSquare, 0.5 + dt / 4, dt));
    EXPECT_LT(fall, 1.0) << "the square's mid-cycle edge is corrected too";
}

// Where a note's samples land. The reference is the same note rendered at 0 in a large buffer.
TEST(Instruments, NotePlacementWrapsOrCuts) {
    // The reference is 100 samples of a 440 Hz square at sample 0 of a 1000-sample buffer; each
    // case expects exactly that run moved to firstAt, with indices past 999 wrapped to the start
    // or dropped.
    const SynthPatch patch = flatPatch(kWaveSquare);
    SynthBuffer reference = buffer(1000, false);
    renderSquareNote(reference, 0.0, 100, 440.0f, patch, 1.0f);

    struct Case {
        const char* what;
        bool wrap;
        double startSample;  // in samples
        int64_t firstAt;     // where reference[0] lands; -1 renders nothing
    };
    // For example, a wrapping start of -50 lands at 950, so reference[0..49] fill 950..999 and
    // reference[50..99] fill 0..49; a cut buffer with a negative start renders nothing, not even
    // the part that would fall inside.
    const Case cases[] = {
        {"inside", false, 300, 300},
        {"runs past the end, wrapping", true, 950, 950},
        {"runs past the end, cut", false, 950, 950},
        {"negative start, cut", false, -10, -1},
        {"negative start, wrapping", true, -50, 950},
        {"start at the end, cut", false, 1000, -1},
        {"start one length on, wrapping", true, 1000, 0},
    };
    for (const Case& c : cases) {
        SynthBuffer b = buffer(1000, c.wrap);
        // The start is passed in seconds, so the renderer must turn startSample / 44100 back into
        // the same whole index for the exact comparison below to hold.
        renderSquareNote(b, c.startSample / 44100.0, 100, 440.0f, patch, 1.0f);
        std::vector<float> expected(1000, 0.0f);
        if (c.firstAt >= 0) {
            for (int64_t i = 0; i < 100; ++i) {
                const int64_t at = c.firstAt + i;
                if (at < 1000) {
                    expected[static_cast<size_t>(at)] = reference.samples[static_cast<size_t>(i)];
                } else if (c.wrap) {
                    expected[static_cast<size_t>(at - 1000)] = reference.samples[static_cast<size_t>(i)];
                }
            }
        }
        // Whole-vector equality demands identical samples, so a note's placement must not change
        // its phase or envelope.
        EXPECT_EQ(b.samples, expected) << c.what;
    }
}

TEST(Instruments, PatchEnvelope) {
    // A triangle at 0.001 Hz stays within 0.05% of +1 for 4000 samples: a probe of the envelope.
    SynthPatch p = flatPatch(kWaveTriangle);
    SynthBuffer b = buffer(4000, false);
    renderTriangleNote(b, 0.0, 4000, 0.001f, p, 1.0f);
    EXPECT_EQ(b.samples[0], 0.0f) << "attack 0 starts from silence";
    EXPECT_NEAR(b.samples[1], 1.0f, 0.005f) << "and is at full level on the second sample";
    EXPECT_NEAR(b.samples[3999], 1.0f, 0.005f) << "release 0 falls only on the last sample";

    // Attack 100 samples, release 200 samples, decay constant 0.01 s = 441 samples, sustain 0.25,
    // and note gain 2 doubles every level: 1.0 at sample 50, 2.0 at 100, 2 × (0.25 + 0.75 e^-1) ≈
    // 1.05 at 541, 0.5 on the sustain, and 0.25 at 3900, half-way down a release that starts 200
    // samples before the end.
    p.attack = 100.0f / 44100.0f;
    p.release = 200.0f / 44100.0f;
    p.decay = 0.01f;
    p.sustain = 0.25f;
    b = buffer(4000, false);
    renderTriangleNote(b, 0.0, 4000, 0.001f, p, 2.0f);
    EXPECT_NEAR(b.samples[50], 1.0f, 0.01f) << "half-way up the attack, times the note gain 2";
    EXPECT_NEAR(b.samples[100], 2.0f, 0.02f) << "the decay starts after the attack";
    EXPECT_NEAR(b.samples[100 + 441], 2.0f * (0.25f + 0.75f * std::exp(-1.0f)), 0.02f) << "one time constant";
    EXPECT_NEAR(b.samples[3700], 0.5f, 0.01f) << "settled on the sustain level";
    EXPECT_NEAR(b.samples[3900], 0.25f, 0.01f) << "half-way down the release";
}

TEST(Instruments, PatchPitchGlideAndDetune) {
    SynthPatch p = flatPatch(kWaveSine);
    SynthBuffer plain = buffer(44100, false);
    renderSineNote(plain, 0.0, 44100, 440.0f, p, 1.0f);
    // The pitch is measured over the whole second, from sample 0 to 44100.
    EXPECT_NEAR(pitchOf(plain.samples, 0, 44100), 440.0, 0.5);

    // A slide shorter than one sample is no slide at all.
    SynthPatch tiny = p;
    tiny.glideFrom = 220.0f;
    tiny.glideTime = 1e-6f;
    SynthBuffer b = buffer(44100, false);
    renderSineNote(b, 0.0, 44100, 440.0f, tiny, 1.0f);
    EXPECT_EQ(b.samples, plain.samples);

    SynthPatch slide = p;
    slide.glideFrom = 220.0f;
    slide.glideTime = 0.5f;
    b = buffer(44100, false);
    renderSineNote(b, 0.0, 44100, 440.0f, slide, 1.0f);
    // The first 2205 samples (0.05 s) already cover the start of the rise, so the expected pitch
    // sits a little above 220.
    EXPECT_NEAR(pitchOf(b.samples, 0, 2205), 226.0, 8.0) << "starts near the glide's pitch";
    // The second half-second starts where the 0.5 s glide ends.
    EXPECT_NEAR(pitchOf(b.samples, 22050, 44100), 440.0, 0.5) << "and lands on the note's";

    // Only a detune of exactly 0 keeps one oscillator; a negative one averages two.
    SynthPatch detuned = p;
    detuned.detune = -0.01f;
    b = buffer(100, false);
    renderSineNote(b, 0.0, 100, 440.0f, detuned, 1.0f);
    // The two detuned oscillators change the waveform, so sample 10 differs from the plain sine.
    EXPECT_NE(b.samples[10], plain.samples[10]);
    EXPECT_GT(std::fabs(b.samples[1]), 0.3f) << "the second oscillator starts at phase 0.37";
}

TEST(Instruments, FilterCutoffStaysStable) {
    // A filter envelope far beyond Nyquist must be held at 19845 Hz, or the filter blows up.
    SynthPatch p = flatPatch(kWaveSaw);
    // A cutoff of 100 plus a filter envelope of 1e7 puts the target cutoff far above the 22050 Hz
    // Nyquist limit, with high resonance on a bright 3000 Hz saw.
    p.cutoff = 100.0f;
    p.filterEnv = 1e7f;
    p.filterDecay = 0.0f;
    p.resonance = 0.9f;
    SynthBuffer b = buffer(8000, false);
    renderSawNote(b, 0.0, 8000, 3000.0f, p, 1.0f);
    // ASSERT stops at the first sample that is not finite instead of reporting thousands.
    for (float x : b.samples) ASSERT_TRUE(std::isfinite(x));
    EXPECT_LT(audio_test::peakOf(b.samples), 8.0f);

    uint32_t state = 1;
    b = buffer(8000, false);
    // The noise path's low-pass is driven the same way, with filter values far beyond Nyquist, and
    // must stay finite and bounded too.
    renderNoiseNote(b, state, 0.0, 0.15, 1.0f, kNoiseLowPass, 1e6f, 1e9f, 0.0f, 0.0f, 0.0f, 0.1f);
    for (float x : b.samples) ASSERT_TRUE(std::isfinite(x));
    EXPECT_LT(audio_test::peakOf(b.samples), 8.0f);
}

TEST(Instruments, GlideAndDrumPitch) {
    const PitchPoint one[] = {{0.0f, 440.0f}};
    SynthBuffer b = buffer(44100, false);
    // A curve of one point renders nothing; b stays silent, which lets the next render reuse it
    // without clearing.
    renderGlideNote(b, 0.0, one, kWaveSine, 1.0f, 0.0f, 0.0f, 0.0f, 5.0f, 0.0f);
    EXPECT_EQ(audio_test::peakOf(b.samples), 0.0f) << "one point is no curve";

    // Up an octave in the first half second, then down to 220 Hz by 1 s; the first point's time
    // is ignored.
    const PitchPoint curve[] = {{0.3f, 440.0f}, {0.5f, 880.0f}, {1.0f, 220.0f}};
    renderGlideNote(b, 0.0, curve, kWaveSine, 1.0f, 0.01f, 0.01f, 0.0f, 5.0f, 0.0f);
    // Each window spans part of a slide, so its pitch leans toward where the curve is heading:
    // above 440 at the start, below 880 just before 0.5 s, above 220 just before 1 s.
    EXPECT_NEAR(pitchOf(b.samples, 0, 1000), 445.0, 10.0);
    EXPECT_NEAR(pitchOf(b.samples, 21000, 22050), 870.0, 15.0);
    EXPECT_NEAR(pitchOf(b.samples, 43000, 44100), 227.0, 6.0);

    SynthBuffer drum = buffer(50000, false);
    // The pitch falls from 400 toward 100 Hz; the first 400 samples are still well above 250 Hz
    // and by 0.2 s (sample 8820) the drum holds 100 Hz.
    renderDrumNote(drum, 0.0, 400.0f, 100.0f, 0.01f, 0.2f, 1.0f);
    EXPECT_GT(pitchOf(drum.samples, 0, 400), 250.0);
    EXPECT_NEAR(pitchOf(drum.samples, 8820, 30000), 100.0, 1.0);
    // 0.2f is widened to double before multiplying, so 0.2000000030 × 5.5 × 44100 = 48510.0007,
    // which truncates to n = 48510, inside the 50000-sample buffer.
    const size_t n = static_cast<size_t>(static_cast<double>(0.2f) * 5.5 * 44100.0);
    EXPECT_NE(drum.samples[n - 1], 0.0f);
    EXPECT_EQ(drum.samples[n], 0.0f) << "a drum lasts 5.5 amplitude time constants";
}

TEST(Instruments, ModalUsesAtMostSixAudiblePartials) {
    const Partial six[] = {{1, 1, 1}, {2, 0.5f, 0.5f}, {3, 0.3f, 0.3f}, {4, 0.2f, 0.2f}, {5, 0.1f, 0.1f}, {6, 0.1f, 0.1f}};
    const Partial seven[] = {{1, 1, 1}, {2, 0.5f, 0.5f}, {3, 0.3f, 0.3f}, {4, 0.2f, 0.2f}, {5, 0.1f, 0.1f}, {6, 0.1f, 0.1f}, {7, 50, 2}};
    SynthBuffer a = buffer(30000, false), b = buffer(30000, false);
    renderModalNote(a, 0.0, 440.0f, 1.0f, 0.05f, six);
    renderModalNote(b, 0.0, 440.0f, 1.0f, 0.05f, seven);
    // The seventh partial is far louder than the rest, so identical samples prove it is ignored
    // rather than merely quiet.
    EXPECT_EQ(a.samples, b.samples) << "a seventh partial is never used";
    EXPECT_GT(audio_test::peakOf(a.samples), 0.5f);
    // 5 × 0.05 × 44100 = index 11025, already silent.
    EXPECT_EQ(a.samples[static_cast<size_t>(5 * 0.05 * 44100.0)], 0.0f) << "five of the longest decays";

    const Partial tooHigh[] = {{50, 1, 1}};
    const Partial silent[] = {{1, 1, 0}, {2, 1, -1}};
    // All three calls share one buffer, so a zero peak shows each of them rendered nothing.
    SynthBuffer c = buffer(1000, false);
    renderModalNote(c, 0.0, 440.0f, 1.0f, 1.0f, tooHigh);
    renderModalNote(c, 0.0, 440.0f, 1.0f, 1.0f, silent);
    renderModalNote(c, 0.0, 440.0f, 1.0f, -1.0f, six);
    EXPECT_EQ(audio_test::peakOf(c.samples), 0.0f);
}

TEST(Instruments, NoiseDependsOnlyOnItsState) {
    uint32_t s1 = 77, s2 = 77;
    SynthBuffer a = buffer(8820, false), b = buffer(8820, false);
    renderNoiseNote(a, s1, 0.0, 0.1, 1.0f, kNoiseBandPass, 2000.0f, 500.0f, 0.001f, 0.05f, 0.01f, 1.0f);
    renderNoiseNote(b, s2, 0.0, 0.1, 1.0f, kNoiseBandPass, 2000.0f, 500.0f, 0.001f, 0.05f, 0.01f, 1.0f);
    // Two equal seeds give equal samples; the noise depends on nothing else.
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_GT(audio_test::peakOf(a.samples), 0.05f);

    // The state moves on by one step per sample of the note, also for samples the buffer cut off,
    // so a caller's later notes do not depend on where this one landed.
    uint32_t expected = 77;
    // A 0.1 s note is 4410 samples at 44100 Hz, one lcgStep each.
    for (int i = 0; i < 4410; ++i) expected = dsp::lcgStep(expected);
    EXPECT_EQ(s1, expected);
    uint32_t cut = 77, outside = 77;
    SynthBuffer small = buffer(100, false);
    // This note is 4410 samples long in a 100-sample buffer, so almost all of it is cut; the next
    // starts at 1.0 s, wholly outside the buffer, yet both must advance the state by the full 4410
    // steps.
    renderNoiseNote(small, cut, 0.0, 0.1, 1.0f, kNoiseHighPass, 3000.0f, 3000.0f, 0.0f, 0.0f, 0.0f, 1.4f);
    renderNoiseNote(small, outside, 1.0, 0.1, 1.0f, kNoiseHighPass, 3000.0f, 3000.0f, 0.0f, 0.0f, 0.0f, 1.4f);
    EXPECT_EQ(cut, expected);
    EXPECT_EQ(outside, expected);
}

}  // namespace
