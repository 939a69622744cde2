/*
 * Checks the PNG writer and the offscreen pixel-size helper. readRgb decodes a written file back
 * to 8-bit RGB, and the tests compare those bytes with the input pixels. The writer is run on the
 * same two pixels in both byte orders and must produce identical files without alpha. A failed
 * write must leave a non-empty SDL error.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include <SDL3/SDL_error.h>

#include "render/renderer.h"

namespace {

// Returns an empty vector if either libpng step fails, and then leaves width and height untouched.
// alpha reports the file's own format, read before the conversion to RGB.
std::vector<uint8_t> readRgb(const std::string& path, png_uint_32& width, png_uint_32& height, bool& alpha) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 lets libpng use packed rows, so the buffer PNG_IMAGE_SIZE gave is filled
    // exactly.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    width = image.width;
    height = image.height;
    return rgb;
}

}  // namespace

TEST(ScreenshotPng, BothByteOrdersWriteTheSameRgbPixels) {
    // Two pixels: red, then a colour with different values in every channel.
    const uint8_t bgra[] = {0, 0, 255, 255, 30, 20, 10, 7};
    const uint8_t rgba[] = {255, 0, 0, 255, 10, 20, 30, 7};
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string a = (dir / "vexmor_png_bgra.png").string();
    const std::string b = (dir / "vexmor_png_rgba.png").string();
    ASSERT_TRUE(writeRgbPng(a.c_str(), bgra, 2, 1, true));
    ASSERT_TRUE(writeRgbPng(b.c_str(), rgba, 2, 1, false));
    for (const std::string& path : {a, b}) {
        png_uint_32 w = 0, h = 0;
        bool alpha = true;
        const std::vector<uint8_t> rgb = readRgb(path, w, h, alpha);
        ASSERT_EQ(rgb.size(), 6u) << path;
        EXPECT_EQ(w, 2u);
        EXPECT_EQ(h, 1u);
        EXPECT_FALSE(alpha) << "24-bit RGB, no alpha channel";
        // Both alpha values, 255 and 7, are dropped, and every channel lands in RGB order.
        EXPECT_EQ(rgb, (std::vector<uint8_t>{255, 0, 0, 10, 20, 30})) << path;
    }
}

TEST(ScreenshotPng, UnwritablePathFailsWithAReason) {
    const uint8_t pixel[] = {1, 2, 3, 4};
    EXPECT_FALSE(writeRgbPng("/nonexistent-folder/x.png", pixel, 1, 1, false));
    EXPECT_STRNE(SDL_GetError(), "");
    // A null pixel pointer fails as well, even when the path can be written.
    EXPECT_FALSE(writeRgbPng("/tmp/never.png", nullptr, 1, 1, false));
}

TEST(OffscreenTarget, PixelSizeFollowsTheDensity) {
    struct Case {
        int32_t points;
        float density;
        int32_t pixels;
    };
    // Points times density: 3 x 1.25 = 3.75 comes out as 4, and 10 x 0.04 = 0.4 comes out as 1.
    const Case cases[] = {{10, 1.0f, 10}, {10, 1.5f, 15}, {10, 0.04f, 1}, {3, 1.25f, 4}, {801, 2.0f, 1602}};
    for (const Case& c : cases) EXPECT_EQ(targetPixelExtent(c.points, c.density), c.pixels) << c.points << " x " << c.density;
}
