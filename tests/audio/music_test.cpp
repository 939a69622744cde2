/*
 * Checks the composed music and the effects it is built from. A parameterized test renders each
 * level track and the boss loop, one instance per kPieces row, and compares its length, a 64-bit
 * digest of the raw mix and, after softClipNormalize, its peak and the step across the loop's
 * join. The effect tests feed single impulses or constant buffers through applyEcho, applyReverb,
 * applyLowPass and addNoiseHit to check delays, feedback and how a wrapping buffer carries tails
 * over its end. makeWavetable is checked for its length, its guard entry and its peak.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <vector>

#include "audio/dsp_math.h"
#include "audio/music.h"
#include "audio/sounds.h"
#include "audio_test_support.h"

namespace {

struct Piece {
    const char* name;
    int32_t track;  // -1: the boss loop
    // The exact length the composer must return, in samples.
    size_t samples;
    float peak;       // after the soft clip the game applies
    uint64_t digest;  // the composer's raw mix as recorded; the same from every compiler and build
};

const Piece kPieces[] = {
    {"THE COMPLEX", 0, 846720, 0.8f, 0xc6277b58f386c740ull},
    {"THE TRENCHES", 1, 1323000, 0.8f, 0x5558fd4ab6a64ac4ull},
    {"NEON CITY", 2, 1459862, 0.8f, 0xdbac7a8241cf118dull},
    {"THE WARSHIP", 3, 1365677, 0.8f, 0x42f4ae1c6c15aca4ull},
    {"THE JUNGLE", 4, 1270079, 0.8f, 0xe8222977c4883b40ull},
    {"ORBITAL STATION", 5, 1411200, 0.8f, 0x6c7697c39576e03dull},
    {"THE OLD LAB", 6, 1221230, 0.8f, 0x273f7c0a5128e9e1ull},
    {"THE REEF", 7, 1176000, 0.8f, 0xbac093f2770d6d64ull},
    {"MIDNIGHT CARNIVAL", 8, 1134000, 0.8f, 0x3f2d6763aa97fa4bull},
    {"ASTEROID COLONY", 9, 1323000, 0.8f, 0x76b73888f57a6021ull},
    {"boss", -1, 604800, 0.85f, 0xc27f1000a74b6528ull},
};

// Lets gtest print a Piece parameter by its name rather than as raw bytes.
void PrintTo(const Piece& p, std::ostream* os) { *os << p.name; }

class MusicPiece : public testing::TestWithParam<Piece> {};

// One piece per test, so the pieces render in parallel under ctest.
TEST_P(MusicPiece, LoopsSeamlesslyAndMatchesItsRecording) {
    const Piece& p = GetParam();
    // A track of -1 selects composeBossMusic; any other row's track goes to composeMusic.
    const std::vector<float> raw = p.track >= 0 ? composeMusic(p.track) : composeBossMusic();
    ASSERT_EQ(raw.size(), p.samples);
    for (float x : raw) ASSERT_TRUE(std::isfinite(x));
    const uint64_t digest = audio_test::digestOf(raw);
    // On a mismatch the piece's row is printed in the table's own layout with the new digest, so
    // the log shows the value before the expectation fails.
    if (digest != p.digest) std::printf("    {\"%s\", ..., 0x%016llxull},\n", p.name, static_cast<unsigned long long>(digest));
    EXPECT_EQ(digest, p.digest);

    const std::vector<float> s = softClipNormalize(raw, p.peak);
    // Exact equality: the normalized peak must land on the target, not merely near it.
    EXPECT_EQ(audio_test::peakOf(s), p.peak);
    // No click where the loop joins: the jump from the last sample to the first is no larger than
    // the largest jump inside the piece.
    EXPECT_LE(std::fabs(s.front() - s.back()), audio_test::largestStep(s));
}

// Test names may not contain spaces, so each becomes an underscore: THE COMPLEX runs as
// THE_COMPLEX.
INSTANTIATE_TEST_SUITE_P(All, MusicPiece, testing::ValuesIn(kPieces), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (c == ' ') c = '_';
    }
    return name;
});

TEST(Music, TracksOutsideTheTablePlayTheComplex) {
    const std::vector<float> complex = composeMusic(0);
    // Track 10, one past the table, and track -1 both give exactly track 0's samples.
    EXPECT_EQ(composeMusic(10), complex);
    EXPECT_EQ(composeMusic(-1), complex);
}

// Builds a buffer with a single 1 at index at, which must be below n.
SynthBuffer impulseAt(size_t n, size_t at, bool wrap) {
    SynthBuffer b;
    b.samples.assign(n, 0.0f);
    b.samples[at] = 1.0f;
    b.wrap = wrap;
    return b;
}

TEST(MusicEffects, EchoRepeatsAndCarriesOverTheJoin) {
    // A 100-sample delay: the first echo is the input times wet; the second has been through the
    // loop's low-pass and feedback once.
    SynthBuffer b = impulseAt(1000, 0, false);
    // The 1e-9 lets 100 / 44100 seconds convert to 100 samples rather than just under; the first
    // echo shows 0.6, and the second shows 0.5 and 1 − 0.25 as factors, 0.6 × 0.5 × 0.75 = 0.225.
    applyEcho(b, 100.0 / 44100.0 + 1e-9, 0.5f, 0.25f, 0.6f);
    EXPECT_EQ(b.samples[0], 1.0f);
    EXPECT_FLOAT_EQ(b.samples[100], 0.6f);
    EXPECT_FLOAT_EQ(b.samples[200], 0.6f * 0.5f * 0.75f);
    EXPECT_EQ(b.samples[50], 0.0f);

    // In a loop, an impulse 30 samples before the end echoes 70 samples into the start.
    SynthBuffer loop = impulseAt(1000, 970, true);
    applyEcho(loop, 100.0 / 44100.0 + 1e-9, 0.5f, 0.25f, 0.6f);
    // 970 + 100 = 1070, one length past the end, so the echo lands on 70 and the next on 170.
    EXPECT_FLOAT_EQ(loop.samples[70], 0.6f);
    EXPECT_FLOAT_EQ(loop.samples[170], 0.6f * 0.5f * 0.75f);

    SynthBuffer same = impulseAt(1000, 3, true);
    applyEcho(same, 0.5 / 44100.0, 0.5f, 0.25f, 0.6f);
    EXPECT_EQ(same.samples, impulseAt(1000, 3, true).samples) << "a delay below one sample does nothing";
    // An empty wrapping buffer must be handled by both effects and stay empty.
    SynthBuffer empty;
    empty.wrap = true;
    applyEcho(empty, 0.1, 0.5f, 0.25f, 0.6f);
    EXPECT_TRUE(empty.samples.empty());
    EXPECT_TRUE(applyReverb(empty, 0.8f, 0.4f).empty());
}

TEST(MusicEffects, ReverbTailWrapsIntoTheLoopStart) {
    constexpr size_t n = 44100;
    const std::vector<float> open = applyReverb(impulseAt(n, n - 10, false), 0.85f, 0.4f);
    const std::vector<float> loop = applyReverb(impulseAt(n, n - 10, true), 0.85f, 0.4f);
    // The impulse sits 10 samples before the end, and a reverb only sounds after its input, so the
    // open buffer's first 20000 samples stay silent.
    EXPECT_EQ(audio_test::peakOf(std::vector<float>(open.begin(), open.begin() + 20000)), 0.0f);
    EXPECT_GT(audio_test::peakOf(std::vector<float>(loop.begin(), loop.begin() + 20000)), 1e-3f)
        << "the tail of the loop's end sounds at its start";
    EXPECT_EQ(loop.size(), n);
}

TEST(MusicEffects, LowPassOnALoopHasNoStepAtTheJoin) {
    SynthBuffer loop;
    loop.samples.assign(20000, 0.5f);
    loop.wrap = true;
    SynthBuffer open = loop;
    open.wrap = false;
    // A constant 0.5 through the low-pass shows the filter's starting state directly.
    applyLowPass(loop, 1500.0f);
    applyLowPass(open, 1500.0f);
    EXPECT_NEAR(loop.samples[0], 0.5f, 1e-3f) << "the filter has already run over the loop's end";
    EXPECT_LT(open.samples[0], 0.1f) << "a buffer that does not loop starts from rest";
    EXPECT_NEAR(open.samples[19999], 0.5f, 1e-3f);
}

TEST(MusicEffects, NoiseHitsWrapBothWays) {
    std::vector<float> s(1000, 0.0f);
    uint32_t state = 5;
    // The hit starts at sample 990 and lasts 50, so it covers 990..999 and carries on at 0..39;
    // the vector wraps without a wrap flag.
    addNoiseHit(s, state, 990.0 / 44100.0, 50.0 / 44100.0, 1.0f, 3000.0f, 0.5f);
    EXPECT_NE(s[995], 0.0f);
    EXPECT_NE(s[20], 0.0f) << "continues at the start";
    EXPECT_EQ(s[500], 0.0f);

    std::vector<float> early(1000, 0.0f);
    // Starting 20 samples early folds the first 20 onto 980..999, and the rest covers 0..29; state
    // is the one the previous hit left.
    addNoiseHit(early, state, -20.0 / 44100.0, 50.0 / 44100.0, 1.0f, 3000.0f, 0.5f);
    EXPECT_NE(early[985], 0.0f) << "a hit before the first sample folds into the loop's end";
    EXPECT_NE(early[10], 0.0f);

    std::vector<float> nothing;
    const uint32_t before = state;
    // Even with nothing to write into, the hit advances the noise state.
    addNoiseHit(nothing, state, 0.0, 10.0 / 44100.0, 1.0f, 3000.0f, 0.5f);
    EXPECT_NE(state, before) << "the state still moves on";
}

TEST(MusicEffects, Wavetables) {
    // All-zero harmonics give a silent table, while the others are scaled to a peak of 1.
    EXPECT_EQ(makeWavetable({0.0f, 0.0f}), std::vector<float>(4097, 0.0f));
    const std::vector<float> sine = makeWavetable({1.0f});
    ASSERT_EQ(sine.size(), 4097u);
    EXPECT_EQ(sine[4096], sine[0]) << "the guard entry repeats the first";
    // 4096 entries make one cycle, so 1024 is a quarter turn, where the sine peaks.
    EXPECT_EQ(sine[1024], 1.0f);
    EXPECT_EQ(audio_test::peakOf(sine), 1.0f);
    const std::vector<float> rich = makeWavetable({1.0f, 0.5f, 0.25f});
    EXPECT_EQ(rich[4096], rich[0]);
    EXPECT_EQ(audio_test::peakOf(rich), 1.0f);
}

}  // namespace
