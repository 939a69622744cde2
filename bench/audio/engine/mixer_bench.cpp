// The mixer runs on the audio device's thread every 1024 frames (23 ms); its cost grows with the
// active voices. Measured on an engine that was never started: effects filled in by hand, no device.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "audio/engine/audio_engine.h"

namespace {

void BM_MixBlock(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    auto engine = std::make_unique<AudioEngine>();
    for (SoundId id = 0; id < kSoundCount; ++id) {
        SoundSlot& slot = engine->slots[id];
        slot.samples = synthSound(id);
        slot.voiceCount = 2;
    }
    engine->layers[0].samples.assign(1 << 20, 0.1f);
    engine->layers[1].samples.assign(1 << 20, 0.1f);
    engine->masterGain = engine->masterTarget = 0.8f;
    std::vector<float> block(2048);
    for (auto _ : state) {
        state.PauseTiming();
        // Long effects, restarted each block so every voice stays busy.
        for (int v = 0; v < voices; ++v) {
            Voice& voice = engine->slots[58 + v % 12].voices[(v / 12) % 2];
            voice = Voice{0.0, 1.0, 0.5f, 0.5f, true};
        }
        std::fill(block.begin(), block.end(), 0.0f);
        state.ResumeTiming();
        mixAudio(*engine, block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_MixBlock)->Arg(0)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace
