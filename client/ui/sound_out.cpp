/*
 * Passes each sound request unchanged to the audio engine given at construction.
 */
#include "client/ui/sound_out.h"

#include "audio/engine/audio_engine.h"

void EngineSoundOut::play(SoundId id, float volume, float pan, float rate) { engine_.play(id, volume, pan, rate); }

void EngineSoundOut::playAt(SoundId id, Vec2 source, Vec2 listener, float volume) {
    engine_.playAt(id, source, listener, volume);
}
