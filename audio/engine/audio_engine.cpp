// Starting, playing effects, settings and shutting down.
#include "audio/engine/audio_engine.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

#include "audio/engine/stream_lock.h"

namespace {

// The effects heard most often in bursts get four voices, the rest two.
bool hasFourVoices(SoundId id) {
    switch (id) {
        case 0: case 1: case 2: case 5: case 6: case 8: case 9: case 10: case 11: case 12: case 13: case 30:
            return true;
        default:
            return false;
    }
}

// Clamps to [0, 1]; a NaN (a settings file can hold one) becomes 0.
float unitRange(float x) {
    return x >= 0.0f ? std::min(x, 1.0f) : 0.0f;
}

}  // namespace

AudioEngine::~AudioEngine() { shutdown(); }

bool AudioEngine::start() {
    if (started) return true;
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) return false;
    const SDL_AudioSpec spec{SDL_AUDIO_F32LE, 2, 44100};
    stream = SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec, audioCallback, this);
    if (stream == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device opens paused: the mixer cannot run before the resume below, so none of this needs
    // the stream's lock.
    for (SoundId id = 0; id < kSoundCount; ++id) {
        SoundSlot& slot = slots[static_cast<size_t>(id)];
        slot.samples = synthSound(id);
        for (float& s : slot.samples) s = std::clamp(s, -1.0f, 1.0f);
        slot.voiceCount = hasFourVoices(id) ? 4 : 2;
    }
    layers[1].samples = softClipNormalize(composeBossMusic(), 0.85f);
    masterGain = masterTarget = muted ? 0.0f : masterVolume;
    started = true;
    SDL_ResumeAudioStreamDevice(stream);
    return true;
}

void AudioEngine::play(SoundId id, float volume, float pan, float rate) {
    if (!started || !(volume > 0.01f)) return;
    if (id < 0 || id >= kSoundCount) return;
    // A non-finite pan or rate would make the mixer read at a NaN position.
    if (!std::isfinite(volume) || !std::isfinite(pan) || !std::isfinite(rate)) return;
    SoundSlot& slot = slots[static_cast<size_t>(id)];
    if (slot.voiceCount == 0) return;
    // The same effect started again within 28 ms adds nothing audible but loudness: drop it.
    if (clock - slot.lastStart < 0.028) return;
    slot.lastStart = clock;

    const float v = std::clamp(volume, 0.0f, 1.0f) * effectsVolume;
    const float g = std::clamp(pan, -1.0f, 1.0f) * 0.5f + 0.5f;  // 0 full left, 1 full right
    // Pan law: a side with share x gets x (3 - x^2) / 2, 1 at full, 0.6875 at the centre.
    const float l = 1.0f - g;
    const float leftGain = (3.0f - l * l) * (l * 0.5f) * v;
    const float rightGain = (3.0f - g * g) * (g * 0.5f) * v;

    StreamLock lock(stream);
    const int32_t k = slot.nextVoice;
    slot.nextVoice = (k + 1) % slot.voiceCount;
    Voice& voice = slot.voices[static_cast<size_t>(k)];
    voice.position = 0.0;
    voice.rate = std::clamp(rate, 0.1f, 8.0f);
    voice.leftGain = leftGain;
    voice.rightGain = rightGain;
    voice.active = true;
}

void AudioEngine::playAt(SoundId id, Vec2 source, Vec2 listener, float volume) {
    const float dx = source.x - listener.x;
    const float dy = source.y - listener.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Only the horizontal offset pans, and never fully to one side.
    const float pan = std::clamp(dx / 700.0f, -0.8f, 0.8f);
    const float a = std::clamp(1.0f - d / 1100.0f, 0.0f, 1.0f);
    play(id, a * volume * a, pan, 1.0f);
}

void AudioEngine::setMusicTrack(int32_t track) {
    wantedTrack = track >= 0 && track < kMusicTrackCount ? track : 0;
}

void AudioEngine::setMusicMode(MusicMode newMode) { mode = newMode; }

void AudioEngine::setMuted(bool on) {
    muted = on;
    if (!started) return;
    StreamLock lock(stream);
    masterTarget = muted ? 0.0f : masterVolume;
}

void AudioEngine::setVolumes(float master, float music, float effects) {
    masterVolume = unitRange(master);
    musicVolume = unitRange(music);
    effectsVolume = unitRange(effects);
    if (!started) return;
    StreamLock lock(stream);
    masterTarget = muted ? 0.0f : masterVolume;
}

void AudioEngine::shutdown() {
    if (worker.joinable()) worker.join();  // a render in progress is waited for
    if (started) {
        SDL_DestroyAudioStream(stream);  // the callback stops here
        stream = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        started = false;
    }
    pendingRender.reset();
    for (RenderedTrack& t : tracks) t.reset();
    for (MusicLayer& layer : layers) std::vector<float>().swap(layer.samples);
    for (SoundSlot& slot : slots) std::vector<float>().swap(slot.samples);
}
