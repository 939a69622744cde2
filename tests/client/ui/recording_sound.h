#pragma once
// A sound output that remembers what was played, for tests of the code that plays sounds.
#include <vector>

#include "client/ui/sound_out.h"

struct PlayedSound {
    SoundId id = -1;
    float volume = 0.0f;
    float rate = 1.0f;
    bool positioned = false;  // playAt rather than play
    Vec2 source;
    Vec2 listener;
};

class RecordingSound final : public SoundOut {
public:
    void play(SoundId id, float volume, float, float rate) override {
        played.push_back(PlayedSound{id, volume, rate, false, {}, {}});
    }
    void playAt(SoundId id, Vec2 source, Vec2 listener, float volume) override {
        played.push_back(PlayedSound{id, volume, 1.0f, true, source, listener});
    }
    size_t count(SoundId id) const {
        size_t n = 0;
        for (const PlayedSound& p : played) n += p.id == id ? 1 : 0;
        return n;
    }
    std::vector<PlayedSound> played;
};
