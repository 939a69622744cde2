// The engine on SDL's dummy audio driver. Most tests pause the device after starting it and drive
// the mixer themselves, so every frame mixed is one the test chose.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "audio/engine/audio_engine.h"
#include "audio/engine/stream_lock.h"
#include "audio/music.h"
#include "audio/sounds.h"

namespace {

constexpr SoundId kRifle = 0;   // four voices
constexpr SoundId kHit = 9;     // four voices, 0.06 s
constexpr SoundId kPickup = 15; // two voices

// The fixture starts the engine on each test and stops the test at once, with SDL's error text, if
// start fails. Pausing the device afterwards leaves mix() as the only way frames are mixed, so
// voice positions and gains change only when a test asks.
class Engine : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.start()) << SDL_GetError();
        SDL_PauseAudioStreamDevice(engine.stream);
    }

    // Mixes n frames as the callback would and returns them interleaved.
    std::vector<float> mix(int n) {
        // Interleaved stereo needs two floats per frame, so 100 frames give a zero-filled buffer
        // of 200 floats, left at even and right at odd indices.
        std::vector<float> out(2 * static_cast<size_t>(n), 0.0f);
        // The stream's lock is held around the mix, as it is when TheDeviceCallbackMixes reads
        // voice state while the device runs.
        StreamLock lock(engine.stream);
        mixAudio(engine, out.data(), n);
        return out;
    }
    // Past the start-up retrigger window, and between plays of one effect.
    void tick(float seconds = 0.03f) { engine.update(seconds); }
    // A reference into the engine's slot, so it shows a voice's state at the moment it is read
    // after play, update or mix.
    const Voice& voice(SoundId id, int k) { return engine.slots[id].voices[k]; }

    AudioEngine engine;
};

TEST_F(Engine, StartRendersEffectsAndTheBossLoop) {
    EXPECT_TRUE(engine.started);
    int four = 0;
    for (SoundId id = 0; id < kSoundCount; ++id) {
        const SoundSlot& slot = engine.slots[id];
        EXPECT_FALSE(slot.samples.empty()) << id;
        four += slot.voiceCount == 4;
        EXPECT_TRUE(slot.voiceCount == 4 || slot.voiceCount == 2) << id;
    }
    // Each slot has either four or two voices, so 12 four-voice slots leaves every other slot with
    // two.
    EXPECT_EQ(four, 12);
    EXPECT_EQ(engine.slots[kRifle].voiceCount, 4);
    EXPECT_EQ(engine.slots[kPickup].voiceCount, 2);
    EXPECT_EQ(engine.slots[kHit].samples, synthSound(kHit));
    EXPECT_EQ(engine.layers[1].samples.size(), 604800u);
    EXPECT_TRUE(engine.layers[0].samples.empty()) << "no level track before the first is wanted";
    EXPECT_EQ(engine.masterGain, 0.8f);
    EXPECT_EQ(engine.masterTarget, 0.8f);
}

TEST_F(Engine, EffectsStartPanAndStop) {
    engine.play(kHit, 1.0f, -1.0f, 1.0f);
    EXPECT_FALSE(voice(kHit, 0).active) << "every play is refused while the clock is below 0.028 s";

    tick();
    engine.play(kHit, 1.0f, -1.0f, 2.0f);
    ASSERT_TRUE(voice(kHit, 0).active);
    EXPECT_FLOAT_EQ(voice(kHit, 0).leftGain, 0.8f) << "full left at the effects volume";
    EXPECT_EQ(voice(kHit, 0).rightGain, 0.0f);

    const size_t n = engine.slots[kHit].samples.size();
    const int frames = static_cast<int>((n - 1) / 2);  // at rate 2 the effect lasts (n - 1) / 2 frames
    // The ten extra frames let the voice run to its end inside the one block, so its inactive
    // state and the trailing silence can be checked.
    const std::vector<float> out = mix(frames + 10);
    float left = 0.0f;
    for (int j = 0; j < frames + 10; ++j) {
        left = std::max(left, std::fabs(out[2 * j]));
        ASSERT_EQ(out[2 * j + 1], 0.0f);
    }
    EXPECT_GT(left, 0.1f);
    EXPECT_EQ(out[2 * (frames + 5)], 0.0f) << "silent once the effect has played out";
    EXPECT_FALSE(voice(kHit, 0).active);

    // Ticking again keeps the next plays clear of the guard window.
    tick();
    engine.play(kPickup, 1.0f, 0.0f, 1.0f);
    // At pan 0 the pan law's g is 0.5, and (3 - 0.25) * 0.5 * 0.5 = 0.6875 per side, times the
    // effects volume of 0.8.
    EXPECT_FLOAT_EQ(voice(kPickup, 0).leftGain, 0.6875f * 0.8f) << "the pan law's centre";
    EXPECT_FLOAT_EQ(voice(kPickup, 0).rightGain, 0.6875f * 0.8f);
    // The hit lands on voice 1, not the now idle voice 0, because voices are taken in turn from
    // nextVoice.
    engine.play(kHit, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(voice(kHit, 1).leftGain, 0.0f) << "another effect is not held back by the guard";
    EXPECT_FLOAT_EQ(voice(kHit, 1).rightGain, 0.8f);
}

TEST_F(Engine, RetriggerGuardAndVoiceStealing) {
    tick();
    engine.play(kRifle, 1.0f, 0.0f, 1.0f);
    // Only 0.02 s has passed since the play, below 0.028 s, so the next play leaves nextVoice at
    // 1.
    engine.update(0.02f);
    engine.play(kRifle, 1.0f, 0.5f, 1.0f);
    EXPECT_EQ(engine.slots[kRifle].nextVoice, 1) << "a second play within 0.028 s is refused";

    // Five overlapping plays of a four-voice effect: the fifth restarts the oldest voice.
    for (int k = 1; k < 5; ++k) {
        tick();
        mix(100);
        engine.play(kRifle, 1.0f, 0.0f, 1.0f);
    }
    EXPECT_EQ(voice(kRifle, 0).position, 0.0);
    for (int k = 1; k < 4; ++k) {
        EXPECT_TRUE(voice(kRifle, k).active);
        EXPECT_GT(voice(kRifle, k).position, 0.0);
    }
    // A two-voice effect steals on its third play.
    for (int k = 0; k < 3; ++k) {
        tick();
        mix(100);
        engine.play(kPickup, 1.0f, 0.0f, 1.0f);
    }
    EXPECT_EQ(voice(kPickup, 0).position, 0.0);
    EXPECT_EQ(voice(kPickup, 1).position, 100.0);
}

TEST_F(Engine, VolumeFloorClampAndBadValues) {
    tick();
    engine.play(kHit, 0.01f, 0.0f, 1.0f);
    EXPECT_FALSE(voice(kHit, 0).active) << "0.01 is below the floor";
    // Both values are clamped: volume 5 plays at full level, and rate 100 is held to 8.
    engine.play(kHit, 5.0f, -1.0f, 100.0f);
    EXPECT_FLOAT_EQ(voice(kHit, 0).leftGain, 0.8f) << "a volume above 1 plays as 1";
    EXPECT_EQ(voice(kHit, 0).rate, 8.0);
    tick();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN pan, a NaN rate and ids outside 0 to kSoundCount - 1 are each refused, so neither
    // pickup voice starts.
    engine.play(kPickup, 1.0f, nan, 1.0f);
    engine.play(kPickup, 1.0f, 0.0f, nan);
    engine.play(-1, 1.0f, 0.0f, 1.0f);
    engine.play(kSoundCount, 1.0f, 0.0f, 1.0f);
    EXPECT_FALSE(voice(kPickup, 0).active);
    EXPECT_FALSE(voice(kPickup, 1).active);
}

TEST_F(Engine, PlayAtAttenuatesAndPans) {
    struct Case {
        Vec2 offset;
        bool heard;
        float pan;
    };
    const Case cases[] = {
        {{1000.0f, 0.0f}, false, 0.0f},  // beyond the 990-unit edge of audibility
        {{0.0f, 1000.0f}, false, 0.0f},
        {{0.0f, -400.0f}, true, 0.0f},   // straight above: centred
        {{600.0f, 0.0f}, true, 0.8f},    // never fully to one side
        {{-900.0f, 0.0f}, true, -0.8f},
        {{210.0f, 0.0f}, true, 0.3f},
    };
    const Vec2 listener{500.0f, 500.0f};
    for (const Case& c : cases) {
        tick();
        // A refused play leaves nextVoice where it was, so a change shows that the sound was
        // heard, and the voice at index before is the one it took.
        const int32_t before = engine.slots[kHit].nextVoice;
        engine.playAt(kHit, {listener.x + c.offset.x, listener.y + c.offset.y}, listener, 1.0f);
        const bool heard = engine.slots[kHit].nextVoice != before;
        EXPECT_EQ(heard, c.heard) << c.offset.x << "," << c.offset.y;
        if (!heard) continue;
        const Voice& v = voice(kHit, before);
        const float d = std::sqrt(c.offset.x * c.offset.x + c.offset.y * c.offset.y);
        // Attenuation falls linearly to zero at 1100 units and is applied squared. For the
        // 400-unit case a = 1 - 400/1100 ≈ 0.636 and a² ≈ 0.405.
        const float a = 1.0f - d / 1100.0f;
        const float g = c.pan * 0.5f + 0.5f;
        // Each side follows (3 - x²) * x / 2, with x = g for the right side and 1 - g for the
        // left, after g maps pan -1..1 onto 0..1.
        EXPECT_NEAR(v.leftGain, (3.0f - (1.0f - g) * (1.0f - g)) * (1.0f - g) * 0.5f * a * a * 0.8f, 1e-6f);
        EXPECT_NEAR(v.rightGain, (3.0f - g * g) * g * 0.5f * a * a * 0.8f, 1e-6f);
    }
}

TEST_F(Engine, MasterVolumeMuteAndClamp) {
    // The arguments are master, music and effects volume, as the clamps at the end show.
    engine.setVolumes(0.5f, 0.6f, 1.0f);
    EXPECT_EQ(engine.masterTarget, 0.5f);
    mix(256);
    EXPECT_EQ(engine.masterGain, 0.5f) << "reached exactly at the end of the block";

    // However many voices sound, each channel stays within [-1, 1].
    engine.setVolumes(1.0f, 0.0f, 1.0f);
    tick();
    for (SoundId id = 0; id < kSoundCount; ++id) engine.play(id, 1.0f, -1.0f, 1.0f);
    std::vector<float> out = mix(1024);
    float peak = 0.0f;
    for (float x : out) peak = std::max(peak, std::fabs(x));
    EXPECT_EQ(peak, 1.0f);

    engine.setMuted(true);
    EXPECT_EQ(engine.masterTarget, 0.0f);
    out = mix(1024);
    EXPECT_EQ(out[2 * 1023], 0.0f) << "muting ramps to silence over one block";
    EXPECT_NE(out[2 * 10], 0.0f) << "a ramp, not a jump";
    EXPECT_EQ(engine.masterGain, 0.0f);
    engine.setMuted(false);
    // Unmuting puts the target back to the stored master volume, 1 here.
    EXPECT_EQ(engine.masterTarget, 1.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN becomes 0 and values outside [0, 1] are clamped to its ends.
    engine.setVolumes(nan, 2.0f, -1.0f);
    EXPECT_EQ(engine.masterVolume, 0.0f);
    EXPECT_EQ(engine.musicVolume, 1.0f);
    EXPECT_EQ(engine.effectsVolume, 0.0f);
}

TEST_F(Engine, BossMusicFadesInAndAdvancesWhenSilent) {
    engine.setVolumes(0.8f, 0.0f, 0.8f);
    engine.setMusicMode(kMusicBoss);
    // Sixty updates of 1/60 s add up to one second, which brings bossFade to 1.
    for (int i = 0; i < 60; ++i) engine.update(1.0f / 60.0f);
    EXPECT_NEAR(engine.bossFade, 1.0f, 1e-6f);
    EXPECT_EQ(engine.layers[1].targetGain, 0.0f) << "music volume 0";
    std::vector<float> out = mix(1024);
    for (float x : out) ASSERT_EQ(x, 0.0f);
    EXPECT_EQ(engine.layers[1].position, 1024u) << "silent music still advances";

    engine.setVolumes(0.8f, 0.5f, 0.8f);
    engine.update(0.0f);
    EXPECT_EQ(engine.layers[1].targetGain, 0.5f);
    mix(1024);
    // The earlier blocks took the loop to sample 2048, so out[0] reads that sample. The expected
    // value assumes the layer's gain has ramped to 0.5, then applies the centre pan's 0.6875 and
    // the master's 0.8.
    out = mix(16);
    const float expected = 0.5f * engine.layers[1].samples[2048] * 0.6875f * 0.8f;
    EXPECT_FLOAT_EQ(out[0], expected) << "back in mid-loop, centred";
    EXPECT_EQ(out[0], out[1]);

    engine.setMusicMode(0);
    for (int i = 0; i < 60; ++i) engine.update(1.0f / 60.0f);
    EXPECT_EQ(engine.bossFade, 0.0f);
    EXPECT_EQ(engine.levelFade, 0.0f);
}

// Waits, updating like the frame loop, until done() holds or ten seconds have passed.
template <class Done>
bool runFrames(AudioEngine& engine, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine.update(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST_F(Engine, LevelTracksRenderOnTheWorkerAndCrossFade) {
    engine.setMusicTrack(0);
    engine.setMusicMode(kMusicLevel);
    engine.update(1.0f / 60.0f);
    EXPECT_TRUE(engine.worker.joinable()) << "the track is rendered off the main thread";
    ASSERT_TRUE(runFrames(engine, [&] { return engine.playingTrack == 0 && engine.levelFade == 1.0f; }));
    EXPECT_FALSE(engine.worker.joinable()) << "the finished worker is joined";
    EXPECT_EQ(engine.layers[0].samples, softClipNormalize(composeMusic(0), 0.8f));
    EXPECT_FLOAT_EQ(engine.layers[0].targetGain, 0.6f);
    EXPECT_EQ(engine.layers[1].targetGain, 0.0f);

    // Boss music cross-fades both layers at 1.2 a second.
    engine.setMusicMode(kMusicBoss);
    // Thirty frames at 1.2 a second move each fade by 0.6, so the level fade falls from 1 to 0.4
    // and the boss fade rises to 0.6.
    for (int i = 0; i < 30; ++i) engine.update(1.0f / 60.0f);
    EXPECT_NEAR(engine.levelFade, 0.4f, 1e-4f);
    EXPECT_NEAR(engine.bossFade, 0.6f, 1e-4f);
    engine.setMusicMode(kMusicLevel);

    // A new track: the old one fades out and keeps sounding until it is silent; the new one starts
    // at its first sample once rendered.
    engine.setMusicTrack(8);
    // While track 8 renders, track 0 stays the playing track and keeps its samples.
    engine.update(1.0f / 60.0f);
    EXPECT_EQ(engine.playingTrack, 0);
    EXPECT_EQ(engine.layers[0].samples.size(), 846720u);
    ASSERT_TRUE(runFrames(engine, [&] { return engine.playingTrack == 8; }));
    // The swap happens once the level fade is below 0.02, and one more frame adds 1.2/60 = 0.02
    // before the check.
    EXPECT_LT(engine.levelFade, 0.02f + 1.2f / 60.0f) << "swapped once faded out, then one frame's rise";
    EXPECT_EQ(engine.layers[0].samples.size(), 1134000u);
    EXPECT_EQ(engine.layers[0].position, 0u);
    EXPECT_EQ(engine.layers[0].gain, 0.0f);
    ASSERT_TRUE(runFrames(engine, [&] { return engine.levelFade == 1.0f; }));

    // Both tracks stay cached: going back needs no render.
    engine.setMusicTrack(0);
    ASSERT_TRUE(runFrames(engine, [&] { return engine.playingTrack == 0; }));
    EXPECT_FALSE(engine.worker.joinable());
    EXPECT_TRUE(engine.tracks[8]);
}

TEST_F(Engine, TheDeviceCallbackMixes) {
    // Resuming hands mixing to SDL's callback; the loop polls the voice under the lock for up to
    // five seconds.
    SDL_ResumeAudioStreamDevice(engine.stream);
    tick();
    engine.play(kHit, 1.0f, 0.0f, 1.0f);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool done = false;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        StreamLock lock(engine.stream);
        done = !voice(kHit, 0).active;
    }
    EXPECT_TRUE(done) << "SDL's callback played the effect out";
}

TEST(EngineUnstarted, StoresSettingsAndStaysSilent) {
    AudioEngine engine;
    engine.update(0.5f);
    EXPECT_EQ(engine.clock, 0.5);
    engine.play(kHit, 1.0f, 0.0f, 1.0f);
    EXPECT_FALSE(engine.slots[kHit].voices[0].active);
    engine.setVolumes(0.3f, 0.4f, 0.5f);
    engine.setMuted(true);
    EXPECT_EQ(engine.masterVolume, 0.3f);
    EXPECT_TRUE(engine.muted);
    // Track numbers outside the accepted range, such as 10, -1 and 1 << 30, are ignored, so
    // wantedTrack keeps its 0 while 9 is accepted below.
    for (int32_t track : {10, -1, 1 << 30}) {
        engine.setMusicTrack(track);
        EXPECT_EQ(engine.wantedTrack, 0) << track;
    }
    engine.setMusicTrack(9);
    engine.setMusicMode(kMusicLevel);
    engine.update(0.5f);
    EXPECT_EQ(engine.wantedTrack, 9);
    EXPECT_FALSE(engine.worker.joinable()) << "nothing is rendered without a device";
}

TEST(EngineUnstarted, StartingMutedStartsSilent) {
    AudioEngine engine;
    // Muting before start makes the master gain begin at 0 instead of ramping down from the
    // default.
    engine.setMuted(true);
    ASSERT_TRUE(engine.start());
    EXPECT_EQ(engine.masterGain, 0.0f);
    EXPECT_EQ(engine.masterTarget, 0.0f);
}

}  // namespace
