#pragma once
// Where the interface's sounds go. The widgets and the event presentation play through this small
// interface rather than the audio engine itself, so that what they play can be heard in a test: the
// client plays through EngineSoundOut, a test through a recorder of its own.
#include "audio/sounds.h"
#include "game/vecmath.h"

class AudioEngine;

class SoundOut {
public:
    virtual ~SoundOut() = default;
    // As AudioEngine::play: volume, pan -1..1, rate 1 for the natural pitch.
    virtual void play(SoundId id, float volume, float pan, float rate) = 0;
    // As AudioEngine::playAt: heard from the listener's position.
    virtual void playAt(SoundId id, Vec2 source, Vec2 listener, float volume) = 0;
};

class EngineSoundOut final : public SoundOut {
public:
    explicit EngineSoundOut(AudioEngine& engine) : engine_(engine) {}
    void play(SoundId id, float volume, float pan, float rate) override;
    void playAt(SoundId id, Vec2 source, Vec2 listener, float volume) override;

private:
    AudioEngine& engine_;
};
