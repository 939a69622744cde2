#pragma once
// A window with the GPU renderer installed behind the drawing API, and PNG read-back, for the
// renderer tests. They need a display (run them under xvfb-run) and skip without one.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "render/draw.h"
#include "render/renderer.h"

struct RgbImage {
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = true;
    std::vector<uint8_t> rgb;

    Color at(uint32_t x, uint32_t y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3u;
        return packColor(rgb[i], rgb[i + 1], rgb[i + 2], 255);
    }
};

// Reads a PNG back as 8-bit RGB; width 0 when it cannot be read. hasAlpha tells whether the file
// itself carries an alpha channel.
inline RgbImage readPng(const std::string& path) {
    RgbImage out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return RgbImage{};
    }
    out.width = image.width;
    out.height = image.height;
    return out;
}

// Within tol on each of red, green and blue.
inline ::testing::AssertionResult colorNear(Color got, Color want, int tol) {
    auto diff = [](uint32_t a, uint32_t b) { return a > b ? static_cast<int>(a - b) : static_cast<int>(b - a); };
    if (diff(colorRed(got), colorRed(want)) <= tol && diff(colorGreen(got), colorGreen(want)) <= tol &&
        diff(colorBlue(got), colorBlue(want)) <= tol)
        return ::testing::AssertionSuccess();
    char text[96];
    std::snprintf(text, sizeof text, "got (%u, %u, %u), want (%u, %u, %u)", colorRed(got), colorGreen(got),
                  colorBlue(got), colorRed(want), colorGreen(want), colorBlue(want));
    return ::testing::AssertionFailure() << text;
}

class RendererWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        ASSERT_TRUE(Platform::start(800, 480, "renderer test"));
        SDL_SyncWindow(Platform::window());
        setRenderBackend(&renderer);
        ASSERT_TRUE(initRenderer(Platform::window()));
    }
    void TearDown() override {
        shutdownRenderer();
        setRenderBackend(nullptr);
        if (Platform::window()) Platform::shutdown();
    }

    // A file name in the build's temporary folder, unique per test.
    static std::string outputPath(const std::string& name) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vexmor_renderer_tests";
        std::filesystem::create_directories(dir);
        return (dir / (std::string(info->name()) + "_" + name)).string();
    }

    GpuRenderer renderer;
};
