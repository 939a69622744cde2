#include <string>

#include "render/font.h"
#include "renderer_test_support.h"

namespace {

constexpr Color kBackground = packColor(20, 20, 20, 255);
constexpr Color kRed = packColor(255, 0, 0, 255);
constexpr Color kGreen = packColor(0, 255, 0, 255);
constexpr Color kBlue = packColor(0, 0, 255, 255);
constexpr Color kYellow = packColor(255, 255, 0, 255);

// Counts pixels of the box that are within tol of the colour.
int countNear(const RgbImage& image, int x0, int y0, int x1, int y1, Color c, int tol) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (colorNear(image.at(x, y), c, tol)) ++n;
    return n;
}

}  // namespace

// One frame with every kind of drawing the client does, checked pixel by pixel in the PNG.
TEST_F(RendererWindow, ScreenshotShowsBlendModesTextAndAnOffscreenTarget) {
    RenderTexture target = createRenderTexture(100, 100);
    ASSERT_GE(target.id, 0);

    beginFrame();
    setDrawTarget(target);
    clearTarget(kBlue);
    fillRect(0, 0, 50, 50, kYellow);  // top-left quarter: shows the target is not flipped
    drawToScreen();
    clearTarget(kBackground);

    fillRect(20, 20, 100, 100, kRed);
    fillRect(140, 20, 100, 100, kGreen);
    fillRect(260, 20, 100, 100, kBlue);
    fillRect(380, 20, 100, 100, packColor(0, 0, 255, 128));

    fillRect(20, 140, 100, 100, packColor(100, 100, 100, 255));
    fillRect(140, 140, 100, 100, packColor(200, 100, 50, 255));
    setBlendMode(BlendMode::Additive);
    fillRect(20, 140, 100, 100, packColor(100, 50, 0, 255));
    setBlendMode(BlendMode::Multiply);
    fillRect(140, 140, 100, 100, packColor(128, 255, 0, 255));
    resetBlendMode();

    pushTransform({380.0f, 140.0f}, 1.0f);
    drawRenderTexture(target);
    popTransform();

    drawText("VEXMOR 0.4", 20, 300, 40, kWhite);

    const std::string path = outputPath("frame.png");
    std::remove(path.c_str());
    ASSERT_TRUE(endFrame(path.c_str()));

    const RgbImage image = readPng(path);
    ASSERT_EQ(image.width, 800u);
    ASSERT_EQ(image.height, 480u);
    EXPECT_FALSE(image.hasAlpha) << "screenshots are 24-bit RGB";

    EXPECT_TRUE(colorNear(image.at(5, 5), kBackground, 1));
    EXPECT_TRUE(colorNear(image.at(70, 70), kRed, 0)) << "red must stay red whatever the swapchain's byte order";
    EXPECT_TRUE(colorNear(image.at(190, 70), kGreen, 0));
    EXPECT_TRUE(colorNear(image.at(310, 70), kBlue, 0));
    EXPECT_TRUE(colorNear(image.at(430, 70), packColor(10, 10, 138, 255), 2)) << "half-transparent blue";

    EXPECT_TRUE(colorNear(image.at(70, 190), packColor(200, 150, 100, 255), 2)) << "additive";
    EXPECT_TRUE(colorNear(image.at(190, 190), packColor(100, 100, 0, 255), 2)) << "multiply";

    EXPECT_TRUE(colorNear(image.at(405, 165), kYellow, 2)) << "target's top-left";
    EXPECT_TRUE(colorNear(image.at(455, 165), kBlue, 2)) << "target's top-right";
    EXPECT_TRUE(colorNear(image.at(455, 215), kBlue, 2)) << "target's bottom-right";
    EXPECT_TRUE(colorNear(image.at(500, 190), kBackground, 1)) << "nothing outside the target's quad";

    // The text: white glyph pixels inside its box, background between the glyphs.
    const int white = countNear(image, 20, 300, 420, 340, kWhite, 8);
    const int background = countNear(image, 20, 300, 420, 340, kBackground, 8);
    EXPECT_GT(white, 400);
    EXPECT_GT(background, 400);
    EXPECT_EQ(countNear(image, 20, 360, 420, 400, kWhite, 8), 0) << "nothing below the text";

    releaseRenderTexture(target);
}

// With 4x multisampling a slanted edge blends into its background over partly covered pixels;
// with one sample per pixel every pixel is either the shape or the background. Which of the two
// shows must match the sample count the device allowed.
TEST_F(RendererWindow, SlantedEdgesAreSmoothedExactlyWhenMultisampling) {
    const GpuRendererState& s = renderer.state();
    const bool four = SDL_GPUTextureSupportsSampleCount(s.device, s.swapchainFormat, SDL_GPU_SAMPLECOUNT_4);
    beginFrame();
    fillTriangle(Vec2{100.0f, 100.0f}, Vec2{420.0f, 130.0f}, Vec2{130.0f, 400.0f}, kWhite);
    const std::string path = outputPath("edges.png");
    ASSERT_TRUE(endFrame(path.c_str()));
    const RgbImage image = readPng(path);
    ASSERT_EQ(image.width, 800u);
    int partial = 0;
    for (uint32_t y = 90; y < 410; ++y) {
        for (uint32_t x = 90; x < 430; ++x) {
            const uint32_t r = colorRed(image.at(x, y));
            partial += (r > 20 && r < 235) ? 1 : 0;
        }
    }
    EXPECT_TRUE(colorNear(image.at(150, 150), kWhite, 0));
    EXPECT_TRUE(colorNear(image.at(50, 50), kBlack, 0));
    if (four) {
        EXPECT_EQ(s.sampleCount, SDL_GPU_SAMPLECOUNT_4);
        EXPECT_GT(partial, 300) << "the three edges, about 1000 pixels long, are blended";
    } else {
        EXPECT_EQ(s.sampleCount, SDL_GPU_SAMPLECOUNT_1);
        EXPECT_EQ(partial, 0);
    }
}

// Text drawn at four screen pixels per font pixel, compared glyph pixel by glyph pixel with the
// font's bits: a flipped, shifted or mis-sampled atlas puts ink where the bits have none. The
// glyphs are lopsided on both axes, so a mirror image cannot pass.
TEST_F(RendererWindow, DrawnGlyphsMatchTheirBitsPixelForPixel) {
    const std::string text = "R7jF";
    constexpr float kSize = 40.0f;  // 4 pixels per font pixel
    constexpr int32_t kX = 40, kY = 60;
    beginFrame();
    clearTarget(kBackground);
    drawText(text, kX, kY, kSize, kWhite);
    const std::string path = outputPath("glyphs.png");
    ASSERT_TRUE(endFrame(path.c_str()));
    const RgbImage image = readPng(path);
    ASSERT_EQ(image.width, 800u);

    int32_t penX = kX;
    int inked = 0;
    for (const char ch : text) {
        const Glyph& g = fontGlyph(static_cast<uint8_t>(ch));
        for (int32_t gy = 0; gy < BitmapFont::kCellHeight; ++gy) {
            for (int32_t gx = 0; gx < g.width; ++gx) {
                const int32_t ax = g.x + gx;
                const int32_t ay = g.y + gy;
                const bool ink = (FONT_GLYPH_BITS[static_cast<size_t>(ay * 4 + ax / 32)] >> (ax % 32)) & 1u;
                inked += ink ? 1 : 0;
                // The middle of the 4 x 4 block: clear of any blending at the block's edges.
                const Color got = image.at(static_cast<uint32_t>(penX + gx * 4 + 2), static_cast<uint32_t>(kY + gy * 4 + 2));
                EXPECT_TRUE(colorNear(got, ink ? kWhite : kBackground, 2)) << ch << " pixel " << gx << "," << gy;
            }
        }
        penX += (g.width + 1) * 4;
    }
    EXPECT_GT(inked, 40);
}

TEST_F(RendererWindow, EmptyFrameClearsToBlackAndUploadsNothing) {
    beginFrame();
    const std::string path = outputPath("empty.png");
    ASSERT_TRUE(endFrame(path.c_str()));
    EXPECT_EQ(renderer.state().vertexCapacity, 0u);
    EXPECT_EQ(renderer.state().lastDrawCalls, 0);
    const RgbImage image = readPng(path);
    ASSERT_EQ(image.width, 800u);
    EXPECT_EQ(countNear(image, 0, 0, 800, 480, kBlack, 0), 800 * 480);
}

TEST_F(RendererWindow, ConsecutivePrimitivesShareDrawCalls) {
    RenderTexture target = createRenderTexture(16, 16);
    ASSERT_GE(target.id, 0);
    struct Case {
        bool alternate;
        int expectedCalls;
    };
    for (const Case c : {Case{true, 10}, Case{false, 1}}) {
        beginFrame();
        for (int i = 0; i < 10; ++i) {
            setDrawTexture(c.alternate && i % 2 ? target.id : kAtlasTexture);
            fillRect(static_cast<float>(i * 20), 0, 10, 10, kRed);
        }
        setDrawTexture(kAtlasTexture);
        ASSERT_TRUE(endFrame(nullptr));
        EXPECT_EQ(renderer.state().lastDrawCalls, c.expectedCalls) << c.alternate;
    }
    EXPECT_EQ(renderer.state().vertexCapacity, 65536u) << "a small first frame still gets the minimum buffer";
    releaseRenderTexture(target);
}

TEST_F(RendererWindow, VertexBufferGrowsGeometrically) {
    struct Case {
        int32_t vertices;
        uint32_t capacity;
    };
    const Case cases[] = {{70000, 70000}, {80000, 140000}, {1000, 140000}};
    for (const Case& c : cases) {
        beginFrame();
        Vertex2D* v = reserveVertices(c.vertices);
        for (int32_t i = 0; i < c.vertices; ++i) v[i] = Vertex2D{0, 0, kWhiteTexelU, kWhiteTexelV, 0, 0, 0, 0};
        ASSERT_TRUE(endFrame(nullptr));
        EXPECT_EQ(renderer.state().vertexCapacity, c.capacity) << c.vertices;
    }
}

TEST_F(RendererWindow, ResizedWindowDrawsAtItsNewSize) {
    SDL_SetWindowSize(Platform::window(), 1000, 600);
    SDL_SyncWindow(Platform::window());
    Platform::nextFrame();
    ASSERT_EQ(Platform::windowWidth(), 1000);

    const std::string path = outputPath("resized.png");
    for (int frame = 0; frame < 2; ++frame) {  // the swapchain may follow a frame late
        beginFrame();
        fillRect(900, 500, 100, 100, kRed);
        ASSERT_TRUE(endFrame(path.c_str()));
    }
    const RgbImage image = readPng(path);
    ASSERT_EQ(image.width, 1000u);
    ASSERT_EQ(image.height, 600u);
    EXPECT_TRUE(colorNear(image.at(950, 550), kRed, 0));
    EXPECT_TRUE(colorNear(image.at(850, 550), kBlack, 0));
    if (renderer.state().sampleCount == SDL_GPU_SAMPLECOUNT_4) {
        EXPECT_EQ(renderer.state().msaaWidth, 1000u);
        EXPECT_EQ(renderer.state().msaaHeight, 600u);
    } else {
        EXPECT_EQ(renderer.state().msaaTexture, nullptr);
    }
}

TEST_F(RendererWindow, UnwritableScreenshotStillShowsTheFrame) {
    beginFrame();
    fillRect(0, 0, 10, 10, kRed);
    ::testing::internal::CaptureStderr();
    const bool shown = endFrame("/nonexistent-folder/shot.png");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(shown);
    EXPECT_EQ(err.rfind("GPU: could not save the screenshot: ", 0), 0u) << err;
}

TEST_F(RendererWindow, SelectedTargetIsClearedEvenWithNothingDrawn) {
    RenderTexture target = createRenderTexture(40, 40);
    ASSERT_GE(target.id, 0);
    beginFrame();
    setDrawTarget(target);
    clearTarget(kGreen);
    fillRect(0, 0, 40, 40, kRed);  // covers the whole target this frame
    drawToScreen();
    ASSERT_TRUE(endFrame(nullptr));

    // Next frame: the target is only selected. Its pass still runs and clears it to its clear
    // colour, so last frame's red is gone.
    beginFrame();
    setDrawTarget(target);
    drawToScreen();
    drawRenderTexture(target);
    const std::string path = outputPath("cleared.png");
    ASSERT_TRUE(endFrame(path.c_str()));
    const RgbImage image = readPng(path);
    ASSERT_EQ(image.width, 800u);
    EXPECT_TRUE(colorNear(image.at(20, 20), kGreen, 2));
    releaseRenderTexture(target);
}
