/*
 * Checks every sound effect against a recorded table and the smaller pieces effects are made from.
 * For each id, synthSound must return seconds × 44100 samples computed in float, all finite, with
 * a peak equal to the recipe's final gain, a silent last sample and the recorded digest, and
 * soundName must match the table. Further tests pin down that an id always renders the same
 * samples, that ids outside the table give 2205 zero samples, how finishSound fades a short
 * buffer, how softClipNormalize maps a mix onto a peak, how makeSilence rounds its length, and
 * that synthTone and synthNoise cut a component at the buffer's end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "audio/sounds.h"
#include "audio_test_support.h"

namespace {

struct Effect {
    const char* name;
    float seconds;
    float gain;       // the recipe's final gain: the finished effect's peak
    uint64_t digest;  // the samples as recorded; the same from every compiler and build
};

// Every effect, by id.
const Effect kEffects[kSoundCount] = {
        {"rifle", 0.16f, 0.55f, 0x33f7931b418bc6dfull},
        {"shotgun", 0.38f, 0.85f, 0xefab00ebe56615a4ull},
        {"smg", 0.1f, 0.42f, 0x156f626e5184f756ull},
        {"rail", 0.55f, 0.8f, 0x6505e1f14379303eull},
        {"rocket", 0.5f, 0.7f, 0xbb13e91e0876139cull},
        {"plasma", 0.2f, 0.5f, 0x19ac55fffa65b071ull},
        {"enemy_shot", 0.14f, 0.4f, 0xeb886d40bd99d5e3ull},
        {"enemy_bolt", 0.3f, 0.6f, 0x308a6a01602307ccull},
        {"boss_shot", 0.22f, 0.5f, 0x64bb36a8353e7c1full},
        {"hit", 0.06f, 0.3f, 0xc8105c4a2371fe95ull},
        {"shield_hit", 0.14f, 0.35f, 0xe1317f7a470e20c5ull},
        {"wall_hit", 0.05f, 0.16f, 0x5c490907c0ef5749ull},
        {"explosion", 0.95f, 0.95f, 0x453554886abb0199ull},
        {"enemy_death", 0.3f, 0.5f, 0x600db40e18474843ull},
        {"boss_death", 2.2f, 0.95f, 0xfbdb17edd4410607ull},
        {"pickup", 0.2f, 0.35f, 0x6f52eb7751a0cd23ull},
        {"heal", 0.4f, 0.45f, 0x22492cf3be165f6bull},
        {"powerup", 0.6f, 0.5f, 0x51c40e6c25a6d199ull},
        {"weapon_get", 0.4f, 0.6f, 0x41cdf07885d03e42ull},
        {"hurt", 0.25f, 0.6f, 0xb92a98db5d815d65ull},
        {"shield_hurt", 0.2f, 0.5f, 0x9452d79ed74e0f85ull},
        {"death", 1.1f, 0.75f, 0x835366bdbff86307ull},
        {"dash", 0.22f, 0.35f, 0xfa0dddeb7a96485dull},
        {"checkpoint", 1.2f, 0.55f, 0xda63ee5672f15975ull},
        {"teleport", 0.4f, 0.3f, 0x628b06ff35ef9667ull},
        {"boss_roar", 1.6f, 0.9f, 0x20d7fa1387d14d5cull},
        {"victory", 1.8f, 0.6f, 0xb73b2c709543325bull},
        {"level_start", 0.9f, 0.5f, 0x59f08d69a41041f5ull},
        {"ui_click", 0.08f, 0.3f, 0x8a13e5055dadec3dull},
        {"ui_hover", 0.04f, 0.14f, 0xaa68274484fc9c93ull},
        {"prop_break", 0.3f, 0.55f, 0x7f059c6d3332c0faull},
        {"bounce", 0.08f, 0.2f, 0x8ef0ef8bf3aa5021ull},
        {"charge", 0.12f, 0.22f, 0xf479646a9ad8b1f9ull},
        {"respawn", 0.7f, 0.45f, 0x9519146c2019d603ull},
        {"ability", 0.8f, 0.55f, 0xcdd783d3f336625dull},
        {"drain", 1.0f, 0.7f, 0x76e9c5b7243de44aull},
        {"fire", 1.4f, 0.85f, 0x0780259a9542dc5dull},
        {"gas", 1.3f, 0.6f, 0x7fdc30f5aee4c6e7ull},
        {"mine", 0.5f, 0.6f, 0x3dc6e759aa4f7955ull},
        {"lead", 0.7f, 0.5f, 0x8479a65ff3067b10ull},
        {"coin", 0.3f, 0.4f, 0x5596347c2e774883ull},
        {"loot", 0.6f, 0.5f, 0x1129615df09b43deull},
        {"epic_loot", 1.3f, 0.6f, 0xd8814677a2cab92bull},
        {"closet", 0.5f, 0.5f, 0x2a138bc1329f153eull},
        {"equip", 0.25f, 0.4f, 0xde8b6d0d0f818292ull},
        {"buy", 0.5f, 0.45f, 0x33bcf445dd04b0beull},
        {"curse", 0.9f, 0.5f, 0xf5c07d71f33008daull},
        {"denied", 0.25f, 0.35f, 0x23915f3e81a351daull},
        {"grenade", 0.5f, 0.5f, 0x44f6150e2d90c28dull},
        {"blink", 0.32f, 0.35f, 0xb2c94f542311145bull},
        {"stun", 0.55f, 0.6f, 0x77d400de0c51c13full},
        {"eat", 0.55f, 0.5f, 0x5af136ea0b046870ull},
        {"shield_up", 0.55f, 0.38f, 0xe8fcae5c464cec47ull},
        {"skill_offer", 1.2f, 0.55f, 0x2d8d68712c07c6e6ull},
        {"skill_pick", 0.8f, 0.6f, 0x3af2597f22b6816bull},
        {"fortify", 0.9f, 0.8f, 0x769592d32997c0d0ull},
        {"renewal", 1.2f, 0.5f, 0xa60e29ac9f7633b0ull},
        {"overdrive", 0.9f, 0.55f, 0x768cf7d58e85df43ull},
        {"siren", 2.7f, 0.45f, 0x57dcc7c8a018f458ull},
        {"jet_pass", 2.1f, 0.9f, 0x9a2b90df7b6752e8ull},
        {"air_strike", 2.6f, 0.95f, 0x0992f5987def0e65ull},
        {"meteor_fall", 1.5f, 0.45f, 0x920cfa620a5eeb6cull},
        {"meteor_impact", 2.0f, 0.95f, 0x76ac1a383003262cull},
        {"portal_open", 1.0f, 0.5f, 0x90c775a6313db389ull},
        {"warp", 0.6f, 0.4f, 0xdf0e89031c4a4046ull},
        {"flare_alarm", 2.05f, 0.5f, 0x5fd023e3910ecbbaull},
        {"breach", 2.5f, 0.65f, 0x279cf499e9ce2168ull},
        {"wheel_spin", 2.5f, 0.6f, 0xf56d07b090778a90ull},
        {"wheel_stop", 1.25f, 0.65f, 0xf61fb150f10ff3f2ull},
        {"splash", 0.6f, 0.5f, 0x1687f8e4b0ea373aull},
};

TEST(SoundEffects, EveryEffectIsFinishedAndMatchesItsRecording) {
    for (SoundId id = 0; id < kSoundCount; ++id) {
        const Effect& e = kEffects[id];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(soundName(id), e.name);
        const std::vector<float> s = synthSound(id);
        // The length is taken in float and truncated: 0.16f × 44100f gives 7056.
        ASSERT_EQ(s.size(), static_cast<size_t>(e.seconds * 44100.0f)) << "single-precision length";
        for (float x : s) ASSERT_TRUE(std::isfinite(x));
        // Exact equality: the final gain scaling must place the loudest sample on the gain itself.
        EXPECT_EQ(audio_test::peakOf(s), e.gain) << "the peak is the final gain exactly";
        EXPECT_EQ(s.back(), 0.0f) << "the tail fades to silence";
        const uint64_t digest = audio_test::digestOf(s);
        // On a mismatch the row is printed in the table's layout with the new digest before the
        // expectation fails.
        if (digest != e.digest) std::printf("        {\"%s\", ..., 0x%016llxull},\n", e.name, static_cast<unsigned long long>(digest));
        EXPECT_EQ(digest, e.digest);
    }
    // Ids below 0 or at kSoundCount and above have an empty name.
    EXPECT_EQ(soundName(-1), "");
    EXPECT_EQ(soundName(kSoundCount), "");
}

TEST(SoundEffects, SameIdSameSamplesAndSilenceOutsideTheTable) {
    // The noise state restarts for every call.
    EXPECT_EQ(synthSound(0), synthSound(0));
    EXPECT_EQ(synthSound(62), synthSound(62));
    // 2205 samples is 0.05 s of silence; synthSeededSound(5) gives the same.
    for (SoundId id : {-1, kSoundCount, 1000}) EXPECT_EQ(synthSound(id), std::vector<float>(2205, 0.0f)) << id;
    EXPECT_EQ(synthSeededSound(5), std::vector<float>(2205, 0.0f));
}

TEST(SoundEffects, FinishingSteps) {
    // A buffer shorter than 300 samples fades over its whole length.
    std::vector<float> shortOne(100, 0.5f);
    // The 0.5 samples are scaled to the gain 0.4 and then faded by (99 − i) / 100: 0.99 at sample
    // 0, 0.5 at sample 49, 0 at the last.
    finishSound(shortOne, 0.4f);
    EXPECT_FLOAT_EQ(shortOne[0], 0.4f * 0.99f);
    EXPECT_FLOAT_EQ(shortOne[49], 0.4f * 0.5f);
    EXPECT_EQ(shortOne[99], 0.0f);

    // Soft clipping keeps the order of samples and their signs; the peak lands on the target.
    std::vector<float> mixed = {0.1f, -3.0f, 0.7f, 2.0f, -0.2f};
    // The loudest input, -3, becomes exactly -0.8; 2.0 is squeezed below 0.8 but stays above 0.7's
    // result, and small values keep their signs.
    const std::vector<float> clipped = softClipNormalize(mixed, 0.8f);
    EXPECT_EQ(clipped[1], -0.8f);
    EXPECT_LT(clipped[3], 0.8f);
    EXPECT_GT(clipped[3], clipped[2]);
    EXPECT_GT(clipped[0], 0.0f);
    EXPECT_LT(clipped[4], 0.0f);
    // An all-zero buffer stays all zeros instead of being scaled.
    EXPECT_EQ(softClipNormalize(std::vector<float>(10, 0.0f), 0.8f), std::vector<float>(10, 0.0f));

    EXPECT_EQ(makeSilence(0.16f).size(), 7056u);
    EXPECT_EQ(makeSilence(1.3f).size(), 57329u) << "1.3f x 44100f rounds just below 57330";
    EXPECT_TRUE(makeSilence(0.0f).empty());
    // Zero or negative lengths give an empty buffer.
    EXPECT_TRUE(makeSilence(-1.0f).empty());
}

TEST(SoundEffects, ComponentsAreCutAtTheEnd) {
    for (int wave = 0; wave < 4; ++wave) {
        std::vector<float> b(100, 0.0f);
        // The tone starts at sample 90 and lasts a second, far past the 100-sample buffer: the
        // samples before 90 stay zero, the tail past index 99 is dropped, and each of waveforms 0
        // to 3 must still sound.
        synthTone(b, 90.0f / 44100.0f, 1.0f, 440.0f, 440.0f, wave, 1.0f, 0.0001f, 1.0f);
        for (int i = 0; i < 90; ++i) ASSERT_EQ(b[i], 0.0f);
        EXPECT_GT(audio_test::peakOf(b), 0.0f) << wave;
    }
    std::vector<float> b(100, 0.0f);
    uint32_t state = 1;
    // The same for noise, which starts at 90 and leaves sample 89 untouched.
    synthNoise(b, state, 90.0f / 44100.0f, 1.0f, 1.0f, 5000.0f, 500.0f, 0.0001f, 1.0f);
    EXPECT_GT(audio_test::peakOf(b), 0.0f);
    EXPECT_EQ(b[89], 0.0f);
}

}  // namespace
