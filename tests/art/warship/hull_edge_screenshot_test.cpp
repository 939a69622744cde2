// A picture of the warship's southern hull edge, drawn by the real renderer under a virtual
// display: the level's deck above, the railing, the ship's side with its waterline and foam, and
// the open sea below with whatever battle is passing. The PNG lands in $VEXMOR_SHOT_DIR (default: a
// temporary folder) as level04_hull_edge.png; $VEXMOR_SHOT_SEED picks the level seed.
//   VEXMOR_SHOT_DIR=/tmp/shots xvfb-run -a -s '-screen 0 1280x720x24'
//       build/release/tests/test_art --gtest_filter='WarshipHullEdgeShot.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "art/theme_art.h"
#include "tests/art/art_harness.h"
#include "tests/render/renderer_test_support.h"
#include "tests/render/shot_folder.h"

namespace {

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

class WarshipHullEdgeShot : public RendererWindow {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        ASSERT_TRUE(Platform::start(art_test::kScreenWidth, art_test::kScreenHeight, "warship hull edge"));
        SDL_SyncWindow(Platform::window());
        setRenderBackend(&renderer);
        ASSERT_TRUE(initRenderer(Platform::window()));
    }
};

// The southernmost level cell: the hull's edge runs 1.6 cells below it with the sea beyond.
Vec2 southEdgeSpot(const TileMap& map) {
    int32_t bestCol = 0;
    int32_t bestRow = -1;
    for (int32_t row = 0; row < map.height; ++row)
        for (int32_t col = 0; col < map.width; ++col)
            if (map.tileAt(col, row) != TileVoid && row > bestRow) bestCol = col, bestRow = row;
    return Vec2{(static_cast<float>(bestCol) + 0.5f) * kTileSizeF, (static_cast<float>(bestRow) + 3.0f) * kTileSizeF};
}

// Blue well above red: the sea's colours (deep 0x14 0x3b 0x59 to light 0x2d 0x6e 0x93, darkened
// toward the screen's edges by the vignette); the decks, hull and foam are grey, brown or white.
bool looksLikeSea(Color c) { return static_cast<int32_t>(colorBlue(c)) > static_cast<int32_t>(colorRed(c)) + 40; }

}  // namespace

TEST_F(WarshipHullEdgeShot, TheDeckEndsInTheShipsSideAboveTheSea) {
    const ShotFolder shots;
    ASSERT_FALSE(shots.path().empty()) << "no folder for the pictures";
    const std::filesystem::path& dir = shots.path();
    const uint32_t seed = static_cast<uint32_t>(std::strtoul(envOr("VEXMOR_SHOT_SEED", "1234").c_str(), nullptr, 10));
    const TileMap map = art_test::themeLevel(3, seed);
    const Vec2 spot = southEdgeSpot(map);
    art_test::ArtHarness h(map, art::makeThemeArt);
    // Eight seconds at 60 frames a second: ships, shells and birds have come by.
    for (int32_t i = 0; i < 480; ++i) h.frame(1.0f / 60.0f, spot, i == 0);
    const std::string path = (dir / "level04_hull_edge.png").string();
    ASSERT_TRUE(endFrame(path.c_str())) << path;
    const RgbImage image = readPng(path);
    ASSERT_EQ(image.width, static_cast<uint32_t>(art_test::kScreenWidth));

    // The camera looks three cells below the last row of the level: the top of the picture is
    // mostly ship, the bottom mostly sea.
    auto seaShare = [&](uint32_t y0, uint32_t y1) {
        int32_t sea = 0;
        int32_t all = 0;
        for (uint32_t y = y0; y < y1; y += 5)
            for (uint32_t x = 0; x < image.width; x += 5, ++all) sea += looksLikeSea(image.at(x, y));
        return static_cast<float>(sea) / static_cast<float>(all);
    };
    EXPECT_GT(seaShare(image.height - image.height / 4, image.height), 0.6f);
    EXPECT_LT(seaShare(0, image.height / 4), 0.6f);
}
