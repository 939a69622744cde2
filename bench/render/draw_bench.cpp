// Recording cost of a heavy frame into the draw lists: about 20,000 mixed primitives and 2,000
// glyphs, with the blend switches and nested transforms a busy world frame makes. No GPU: this
// measures the CPU half only.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "render/draw.h"
#include "render/font.h"

namespace {

int64_t recordHeavyFrame() {
    beginFrame();
    setViewTransform(Camera{{640, 360}, {1000, 800}, 0.92f});
    // 20,000 primitives in groups of 20, as figures and effects draw them.
    for (int32_t i = 0; i < 1000; ++i) {
        const float x = static_cast<float>((i * 37) % 1600);
        const float y = static_cast<float>((i * 53) % 1200);
        const Color c = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u) >> 8;
        pushTransform({x, y}, 1.1f);
        fillRect(-12, -12, 24, 24, c);
        fillRect(Rect{-4, -20, 8, 6}, c);
        fillCircle({0, 0}, 10.0f, c);
        fillCircle({6, -4}, 3.0f, c);
        fillEllipse(0, 14, 12, 4, withAlpha(c, 0.4f));
        drawLine({-10, 0}, {18, 5}, 3.0f, c);
        drawLine({0, -10}, {2, 16}, 2.0f, c);
        fillTriangle({-5, -5}, {5, -5}, {0, 6}, c);
        fillRotatedRect({4, 4}, 16, 4, 0.7f, c);
        fillQuad({0, 0}, {4, 1}, {5, 6}, {-1, 5}, c);
        strokeCircle({0, 0}, 14.0f, 2.0f, c);
        fillArc({0, 0}, 16, 19, -40, 220, c);
        fillPolygon({0, -16}, 6, 5.0f, 0.3f, c);
        strokeRect(Rect{-15, -15, 30, 30}, 1.5f, c);
        fillRoundedRect(Rect{-20, 22, 40, 6}, 0.8f, 4, c);
        fillRectGradientH(-20, 22, 30, 6, c, 0xFF202020u);
        fillTriangleGradient({0, 0}, c, {8, 0}, kWhite, {4, 7}, kBlack);
        popTransform();
        setBlendMode(BlendMode::Additive);
        drawGlow({x, y}, 30.0f, withAlpha(c, 0.5f));
        fillCircle({x + 3, y - 2}, 5.0f, c);
        resetBlendMode();
        fillPie({x, y}, 8.0f, 0.0f, 270.0f, 12, c);
    }
    resetTransform();
    // 100 lines of 20 glyphs: HUD, name plates and floating numbers.
    for (int32_t i = 0; i < 100; ++i) {
        drawText("Score 12345 HP 87/99", 10.0f, 10.0f + static_cast<float>(i) * 7.0f, 14.0f,
                 kWhite);
    }
    return screenDrawList().vertexCount;
}

void BM_DrawHeavyFrame(benchmark::State& state) {
    setRenderBackend(nullptr);
    int64_t vertices = recordHeavyFrame();  // grows the arrays once, as the first frame would
    for (auto _ : state) {
        vertices = recordHeavyFrame();
        benchmark::DoNotOptimize(screenDrawList().vertices);
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["commands"] = static_cast<double>(screenDrawList().commands.size());
    state.counters["vertices/s"] = benchmark::Counter(
        static_cast<double>(vertices) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawHeavyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
