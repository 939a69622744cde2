// Synthesis cost. At start the client renders all 70 effects and the boss loop on the main thread
// before its first frame (goal: under 0.5 s on one core); each level track is rendered on the music
// worker the first time it is wanted (goal: at least 30 times faster than real time).
#include <benchmark/benchmark.h>

#include "audio/music.h"
#include "audio/sounds.h"

namespace {

void BM_StartupSynthesis(benchmark::State& state) {
    double seconds = 0.0;
    for (auto _ : state) {
        seconds = 0.0;
        for (SoundId id = 0; id < kSoundCount; ++id) {
            const std::vector<float> s = synthSound(id);
            seconds += static_cast<double>(s.size()) / 44100.0;
            benchmark::DoNotOptimize(s.data());
        }
        const std::vector<float> boss = softClipNormalize(composeBossMusic(), 0.85f);
        seconds += static_cast<double>(boss.size()) / 44100.0;
        benchmark::DoNotOptimize(boss.data());
    }
    // Seconds of audio made per second of work.
    state.counters["realtime_x"] = benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StartupSynthesis)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EffectsOnly(benchmark::State& state) {
    for (auto _ : state) {
        for (SoundId id = 0; id < kSoundCount; ++id) benchmark::DoNotOptimize(synthSound(id).data());
    }
}
BENCHMARK(BM_EffectsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// One level track as the music worker renders it: composed and soft-clipped.
void BM_LevelTrack(benchmark::State& state) {
    const auto track = static_cast<MusicTrack>(state.range(0));
    double seconds = 0.0;
    for (auto _ : state) {
        const std::vector<float> s = softClipNormalize(composeMusic(track), 0.8f);
        seconds = static_cast<double>(s.size()) / 44100.0;
        benchmark::DoNotOptimize(s.data());
    }
    state.counters["realtime_x"] = benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LevelTrack)->DenseRange(0, kMusicTrackCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
