// Level music: the per-frame hand-over of rendered tracks, the fades, and the worker that renders.
#include <algorithm>
#include <system_error>

#include "audio/engine/audio_engine.h"
#include "audio/engine/stream_lock.h"

void musicWorker(AudioEngine* engine, int32_t track) {
    RenderedTrack render =
        std::make_shared<const std::vector<float>>(softClipNormalize(composeMusic(track), 0.8f));
    std::lock_guard<std::mutex> lock(engine->trackMutex);
    engine->pendingRender = std::move(render);  // replaces any render not yet filed
    engine->pendingTrack = track;
    engine->workerDone = true;
}

void AudioEngine::update(float dt) {
    clock += dt;
    if (!started) return;

    if (wantedTrack != playingTrack) {
        RenderedTrack wanted;
        {
            std::lock_guard<std::mutex> lock(trackMutex);
            if (pendingRender && pendingTrack >= 0) {
                tracks[static_cast<size_t>(pendingTrack)] = std::move(pendingRender);
                pendingTrack = -1;
            }
            wanted = tracks[static_cast<size_t>(wantedTrack)];
        }
        if (!wanted) {
            // At most one worker: a wanted track waits until the current one has been joined.
            if (!worker.joinable() && !workerFailed) {
                {
                    std::lock_guard<std::mutex> lock(trackMutex);
                    workerDone = false;
                }
                try {
                    worker = std::thread(musicWorker, this, wantedTrack);
                } catch (const std::system_error&) {
                    workerFailed = true;  // no thread to be had: level music stays silent
                }
            }
        } else if (levelFade < 0.02f) {
            // Swap only once the old track has faded out; the copy is made and the old samples freed
            // outside the stream's lock.
            std::vector<float> copy(*wanted);
            {
                StreamLock lock(stream);
                layers[0].samples.swap(copy);
                layers[0].position = 0;
                layers[0].gain = 0.0f;
            }
            playingTrack = wantedTrack;
        }
    }

    if (worker.joinable()) {
        bool done;
        {
            std::lock_guard<std::mutex> lock(trackMutex);
            done = workerDone;
        }
        if (done) worker.join();
    }

    // Fades move at 1.2 a second, so switching between level and boss music cross-fades both
    // layers in about 0.83 s.
    const float x = 1.2f * dt;
    const float levelTarget = mode == kMusicLevel && wantedTrack == playingTrack ? 1.0f : 0.0f;
    const float bossTarget = mode == kMusicBoss ? 1.0f : 0.0f;
    levelFade += std::clamp(levelTarget - levelFade, -x, x);
    bossFade += std::clamp(bossTarget - bossFade, -x, x);

    StreamLock lock(stream);
    layers[0].targetGain = musicVolume * levelFade;
    layers[1].targetGain = musicVolume * bossFade;
}
