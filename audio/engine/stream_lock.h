#pragma once
// Holds an SDL audio stream's lock for a scope: the lock SDL also holds while it runs the mixer.
#include <SDL3/SDL_audio.h>

class StreamLock {
public:
    explicit StreamLock(SDL_AudioStream* stream) : stream_(stream) {
        if (stream_ != nullptr) SDL_LockAudioStream(stream_);
    }
    ~StreamLock() {
        if (stream_ != nullptr) SDL_UnlockAudioStream(stream_);
    }
    StreamLock(const StreamLock&) = delete;
    StreamLock& operator=(const StreamLock&) = delete;

private:
    SDL_AudioStream* stream_;
};
