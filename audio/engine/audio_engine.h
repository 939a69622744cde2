#pragma once
// The client's one audio object: the 70 sound effects (synthesised once at start), a few voices per
// effect, two looping music layers (level music and boss music), the cache of rendered level tracks
// and the mixer that turns it all into SDL3's stereo float stream at 44100 Hz.
//
// Threads. Every operation runs on the main thread. The mixer (audioCallback, mixAudio) runs on
// SDL's audio thread with the stream's lock held; the main thread takes that lock around every write
// to state the mixer reads (voices, master target, layer 0's samples, position and gain, both layer
// targets) and never allocates or frees under it. One music worker at a time renders a level track
// and hands it over through pendingRender, pendingTrack and workerDone, guarded by trackMutex, which
// only the worker and update take; the two locks are never held together.
//
// When the audio device cannot be opened the engine stays unstarted: volumes, mute, the wanted track
// and the mode are still stored and the clock still advances, but nothing is rendered, played or
// mixed.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/music.h"
#include "audio/sounds.h"
#include "game/vecmath.h"

struct SDL_AudioStream;

// 1 level music, 2 boss music, any other value silence.
using MusicMode = int32_t;
inline constexpr MusicMode kMusicLevel = 1;
inline constexpr MusicMode kMusicBoss = 2;

// One playing instance of an effect.
struct Voice {
    double position = 0.0;  // read position in samples of the effect, fractional
    double rate = 1.0;      // samples advanced per output frame (0.1 to 8; 1 is the natural pitch)
    float leftGain = 0.0f;  // both fixed when the voice starts
    float rightGain = 0.0f;
    bool active = false;
};

struct SoundSlot {
    std::vector<float> samples;  // written before the device starts, read-only afterwards
    std::array<Voice, 4> voices{};
    int32_t voiceCount = 0;      // 4 or 2 once started; 0 while the engine is unstarted
    int32_t nextVoice = 0;       // voices are taken in turn, so the oldest start is the one cut
    double lastStart = 0.0;      // engine-clock time of the last accepted play
};

// One looping music buffer; an empty one is skipped by the mixer.
struct MusicLayer {
    std::vector<float> samples;
    uint64_t position = 0;
    float gain = 0.0f;        // what the mixer applies now
    float targetGain = 0.0f;  // what it ramps to over the next block
};

using RenderedTrack = std::shared_ptr<const std::vector<float>>;

class AudioEngine {
public:
    AudioEngine() = default;
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Opens the default playback device, renders the effects and the boss loop, starts playback.
    // false leaves the engine unstarted (the game then runs silent).
    bool start();
    // Starts one voice of an effect: pan -1 full left, 0 centre, 1 full right; rate 1 natural
    // speed. Ignored when unstarted, for volume <= 0.01, for an id outside 0-69, and within 0.028 s
    // of engine time of the effect's last accepted play.
    void play(SoundId id, float volume, float pan, float rate);
    // Plays an effect at a world position heard from the listener's, with distance attenuation and
    // pan, at rate 1.
    void playAt(SoundId id, Vec2 source, Vec2 listener, float volume);
    // Track 0-9; any other value wants track 0.
    void setMusicTrack(int32_t track);
    void setMusicMode(MusicMode mode);
    void setMuted(bool muted);
    // Each clamped to [0, 1]. The music volume acts through the next update, the effects volume on
    // voices started later.
    void setVolumes(float master, float music, float effects);
    // Once a frame: the clock, the level-track hand-over, starting and joining the worker, the fades
    // and the layer targets.
    void update(float dt);

    // The state below is the mixer's and the hand-over's; see the comment at the top for which lock
    // guards what.
    bool started = false;
    bool muted = false;
    float masterVolume = 0.8f;
    float musicVolume = 0.6f;
    float effectsVolume = 0.8f;
    float levelFade = 0.0f;
    float bossFade = 0.0f;
    MusicMode mode = 0;
    double clock = 0.0;
    SDL_AudioStream* stream = nullptr;
    std::array<SoundSlot, kSoundCount> slots{};
    std::array<MusicLayer, 2> layers{};  // 0 level music, 1 boss music
    std::array<RenderedTrack, kMusicTrackCount> tracks{};
    std::mutex trackMutex;
    std::thread worker;
    int32_t wantedTrack = 0;
    int32_t playingTrack = -1;
    RenderedTrack pendingRender;  // trackMutex
    int32_t pendingTrack = -1;    // trackMutex
    bool workerDone = false;      // trackMutex
    // Set when a worker thread could not be created: level music then stays silent for the run
    // rather than trying again every frame.
    bool workerFailed = false;
    float masterGain = 0.0f;
    float masterTarget = 0.0f;

private:
    void shutdown();
};

// The stream callback handed to SDL: mixes the bytes SDL asks for in blocks of at most 1024 frames
// kept on the stack.
void audioCallback(void* engine, SDL_AudioStream* stream, int additionalBytes, int totalBytes);
// Adds everything audible into frameCount interleaved stereo frames, which the caller has zeroed,
// then applies the master gain and clamps each channel to [-1, 1]. Allocates nothing.
void mixAudio(AudioEngine& engine, float* frames, int frameCount);
// The worker thread's body: renders one level track and publishes it for update to file.
void musicWorker(AudioEngine* engine, int32_t track);
