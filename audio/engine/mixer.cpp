// The mixer, on SDL's audio thread with the stream's lock held. It allocates nothing.
#include <SDL3/SDL.h>

#include <algorithm>

#include "audio/engine/audio_engine.h"

namespace {

constexpr int kBlockFrames = 1024;
// The pan law's centre gain: music and a centred effect of the same amplitude sound equally loud.
constexpr float kCentre = 0.6875f;

void mixVoice(const std::vector<float>& samples, Voice& voice, float* out, int n) {
    const size_t count = samples.size();
    for (int j = 0; j < n; ++j) {
        const size_t e = static_cast<size_t>(voice.position);
        // The last sample is only ever the right end of an interpolation.
        if (e + 1 >= count) {
            voice.active = false;
            return;
        }
        const float f = static_cast<float>(voice.position - static_cast<double>(e));
        const float s = samples[e] + (samples[e + 1] - samples[e]) * f;
        out[2 * j] += s * voice.leftGain;
        out[2 * j + 1] += s * voice.rightGain;
        voice.position += voice.rate;
    }
}

void mixLayer(MusicLayer& layer, float* out, int n) {
    const uint64_t size = layer.samples.size();
    if (layer.position >= size) layer.position = 0;
    const float step = (layer.targetGain - layer.gain) / static_cast<float>(n);
    for (int j = 0; j < n; ++j) {
        layer.gain += step;
        const float s = layer.samples[layer.position];
        if (++layer.position == size) layer.position = 0;
        const float m = layer.gain * s * kCentre;
        out[2 * j] += m;
        out[2 * j + 1] += m;
    }
}

}  // namespace

void mixAudio(AudioEngine& engine, float* frames, int frameCount) {
    const int n = std::max(frameCount, 0);
    if (n > 0) {
        for (SoundSlot& slot : engine.slots) {
            for (int32_t v = 0; v < slot.voiceCount; ++v) {
                Voice& voice = slot.voices[static_cast<size_t>(v)];
                if (voice.active) mixVoice(slot.samples, voice, frames, n);
            }
        }
    }
    for (MusicLayer& layer : engine.layers) {
        // An empty layer is skipped entirely; its gain does not move.
        if (layer.samples.empty()) continue;
        if (n > 0) mixLayer(layer, frames, n);
        layer.gain = layer.targetGain;
    }
    if (n > 0) {
        const float step = (engine.masterTarget - engine.masterGain) / static_cast<float>(n);
        for (int j = 0; j < 2 * n; j += 2) {
            engine.masterGain += step;
            frames[j] = std::clamp(frames[j] * engine.masterGain, -1.0f, 1.0f);
            frames[j + 1] = std::clamp(frames[j + 1] * engine.masterGain, -1.0f, 1.0f);
        }
    }
    engine.masterGain = engine.masterTarget;
}

void audioCallback(void* user, SDL_AudioStream* stream, int additionalBytes, int /*totalBytes*/) {
    auto& engine = *static_cast<AudioEngine*>(user);
    int frames = additionalBytes / 8;  // a frame is two floats
    float block[2 * kBlockFrames];
    while (frames > 0) {
        const int n = std::min(frames, kBlockFrames);
        std::fill(block, block + 2 * n, 0.0f);
        mixAudio(engine, block, n);
        SDL_PutAudioStreamData(stream, block, n * 8);
        frames -= n;
    }
}
