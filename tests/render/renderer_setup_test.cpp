/*
 * Tests the GPU renderer's lifecycle and its render-target slots. A renderer that was never
 * started must accept every call harmlessly, and start without a window must fail with a stderr
 * message. Through the RendererWindow fixture, a started renderer must have its pipelines, atlas
 * and sample count. Target ids index a slot list in which freed slots are handed out again.
 * Drawing to an id that is released or out of range falls back to the screen list.
 */
#include <cstdlib>
#include <string>

#include "renderer_test_support.h"

TEST(GpuRendererNotStarted, EverythingIsHarmless) {
    GpuRenderer renderer;
    EXPECT_FALSE(renderer.endFrame(nullptr));
    EXPECT_EQ(renderer.createTarget(10, 10), -1);
    renderer.releaseTarget(0);
    EXPECT_EQ(renderer.targetList(0), nullptr);
    renderer.shutdown();
    // Calling shutdown twice on an unstarted renderer must also do nothing.
    renderer.shutdown();
}

TEST(GpuRendererStart, WithoutAWindowFailsCleanlyWithItsMessage) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO));
    GpuRenderer renderer;
    uint8_t pixels[4 * 4 * 4] = {};
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(renderer.start(nullptr, pixels, 4, 4));
    const std::string err = ::testing::internal::GetCapturedStderr();
    // rfind with position 0 only matches at the start, so this checks that the message begins with
    // the prefix.
    EXPECT_EQ(err.rfind("GPU: could not draw to the window: ", 0), 0u) << err;
    // A failed start leaves no device behind, so endFrame then fails as well.
    EXPECT_EQ(renderer.state().device, nullptr);
    EXPECT_FALSE(renderer.endFrame(nullptr));
    SDL_Quit();
}

TEST_F(RendererWindow, StartsWithPipelinesAndAFallbackSampleCount) {
    const GpuRendererState& s = renderer.state();
    ASSERT_NE(s.device, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(s.screenPipelines[i], nullptr);
        EXPECT_NE(s.layerPipelines[i], nullptr);
    }
    EXPECT_NE(s.atlasTexture, nullptr);
    const bool four = SDL_GPUTextureSupportsSampleCount(s.device, s.swapchainFormat, SDL_GPU_SAMPLECOUNT_4);
    // 4x multisampling when the swapchain format supports it, otherwise a fallback of 1.
    EXPECT_EQ(s.sampleCount, four ? SDL_GPU_SAMPLECOUNT_4 : SDL_GPU_SAMPLECOUNT_1);
    // The fixture's window is 800 points wide and the density is 1, so points and pixels agree
    // here.
    EXPECT_EQ(s.windowWidth, 800);
    EXPECT_EQ(s.pixelDensity, 1.0f);
}

TEST_F(RendererWindow, TargetSlotsAreReusedAndReleasedTargetsFallBackToTheScreen) {
    RenderTexture a = createRenderTexture(10, 10);
    RenderTexture b = createRenderTexture(20, 20);
    RenderTexture c = createRenderTexture(30, 30);
    EXPECT_EQ(a.id, 0);
    EXPECT_EQ(b.id, 1);
    EXPECT_EQ(c.id, 2);
    // A slot records the size it was created with, 20 for b.
    EXPECT_EQ(renderer.state().slots[1].pixelWidth, 20);

    releaseRenderTexture(b);
    // Release resets the handle's id to -1, so releasing it again is a no-op.
    EXPECT_EQ(b.id, -1);
    releaseRenderTexture(b);  // a second release does nothing
    RenderTexture d = createRenderTexture(40, 15);
    EXPECT_EQ(d.id, 1) << "the freed slot is handed out again";
    EXPECT_EQ(renderer.state().slots[1].pixelWidth, 40);
    EXPECT_EQ(renderer.state().slots[1].pixelHeight, 15);

    beginFrame();
    setDrawTarget(c);
    // Once a target is set, the current draw list is the one stored in that target's slot.
    EXPECT_EQ(&currentDrawList(), &renderer.state().slots[2].list);
    // Slots added while a target is current must not move its list.
    RenderTexture e = createRenderTexture(8, 8);
    EXPECT_EQ(&currentDrawList(), &renderer.state().slots[2].list);
    releaseRenderTexture(c);
    EXPECT_EQ(&currentDrawList(), &screenDrawList()) << "releasing the current target selects the screen";

    for (int32_t id : {2, 99, -5}) {  // released, past the last slot, negative
        setDrawTarget(id);
        EXPECT_EQ(&currentDrawList(), &screenDrawList()) << id;
    }
    EXPECT_TRUE(endFrame(nullptr));

    // A zero width or negative height is refused with -1, the same result as an unstarted
    // renderer.
    EXPECT_EQ(renderer.createTarget(0, 10), -1);
    EXPECT_EQ(renderer.createTarget(10, -1), -1);
    for (RenderTexture* t : {&a, &d, &e}) releaseRenderTexture(*t);
}

TEST_F(RendererWindow, ReleasedTargetDrawnThisFrameIsSkipped) {
    RenderTexture target = createRenderTexture(50, 50);
    beginFrame();
    setDrawTarget(target);
    fillRect(0, 0, 50, 50, packColor(255, 0, 0, 255));
    drawToScreen();
    drawRenderTexture(target);  // samples a target that is gone by the end of the frame
    const int32_t id = target.id;
    releaseRenderTexture(target);
    ASSERT_TRUE(endFrame(nullptr));
    // The draw into the target and the quad sampling it both depend on the released slot, so the
    // frame submits no draw calls.
    EXPECT_EQ(renderer.state().lastDrawCalls, 0) << "neither its pass nor the quad sampling it is drawn";
    EXPECT_FALSE(renderer.state().slots[id].inUse);
}
