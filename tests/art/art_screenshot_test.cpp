// Pictures of every level theme, in a room and in a corridor, drawn by the real renderer under a
// virtual display. Besides checking that a frame reaches the screen with a picture on it, this is
// the tool to look at a theme: the PNGs land in $VEXMOR_SHOT_DIR (default: a temporary folder),
// named levelNN_room.png and levelNN_corridor.png; $VEXMOR_SHOT_SEED picks the level seed and
// $VEXMOR_SHOT_THEMES a comma-separated list of theme ids (default all ten).
//   VEXMOR_SHOT_DIR=/tmp/shots xvfb-run -a -s '-screen 0 1280x720x24'
//       build/release/tests/test_art --gtest_filter='ArtScreenshots.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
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

std::set<int32_t> themesToShoot() {
    std::set<int32_t> ids;
    std::stringstream list(envOr("VEXMOR_SHOT_THEMES", "0,1,2,3,4,5,6,7,8,9"));
    std::string item;
    while (std::getline(list, item, ','))
        if (!item.empty()) ids.insert(std::atoi(item.c_str()));
    return ids;
}

// The middle room of the main path, where a level looks most like itself.
Vec2 roomSpot(const TileMap& map) {
    if (map.mainPath.empty()) return Vec2{};
    const int32_t index = map.mainPath[map.mainPath.size() / 2];
    const Room& r = map.rooms[static_cast<size_t>(index)];
    return Vec2{(static_cast<float>(r.x) + static_cast<float>(r.w) * 0.5f) * kTileSizeF,
                (static_cast<float>(r.y) + static_cast<float>(r.h) * 0.5f) * kTileSizeF};
}

// The middle of the longest corridor.
Vec2 corridorSpot(const TileMap& map) {
    const Corridor* best = nullptr;
    for (const Corridor& c : map.corridors)
        if (!best || c.w * c.h > best->w * best->h) best = &c;
    if (!best) return roomSpot(map);
    return Vec2{(static_cast<float>(best->x) + static_cast<float>(best->w) * 0.5f) * kTileSizeF,
                (static_cast<float>(best->y) + static_cast<float>(best->h) * 0.5f) * kTileSizeF};
}

int32_t distinctColours(const RgbImage& image) {
    std::set<Color> seen;
    for (uint32_t y = 0; y < image.height; y += 7)
        for (uint32_t x = 0; x < image.width; x += 7) seen.insert(image.at(x, y));
    return static_cast<int32_t>(seen.size());
}

class ArtScreenshots : public RendererWindow {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        ASSERT_TRUE(Platform::start(art_test::kScreenWidth, art_test::kScreenHeight, "level art"));
        SDL_SyncWindow(Platform::window());
        setRenderBackend(&renderer);
        ASSERT_TRUE(initRenderer(Platform::window()));
    }

    // Two seconds of frames at 60 a second so the ambient life is under way, then one frame to
    // the screen and the PNG.
    void shoot(art_test::ArtHarness& h, Vec2 spot, const std::string& path) {
        for (int32_t i = 0; i < 120; ++i) h.frame(1.0f / 60.0f, spot, i == 0);
        ASSERT_TRUE(endFrame(path.c_str())) << path;
        const RgbImage image = readPng(path);
        ASSERT_EQ(image.width, static_cast<uint32_t>(art_test::kScreenWidth)) << path;
        EXPECT_GT(distinctColours(image), 8) << path << " shows hardly anything";
    }
};

}  // namespace

TEST_F(ArtScreenshots, EveryThemeInARoomAndACorridor) {
    const ShotFolder shots;
    ASSERT_FALSE(shots.path().empty()) << "no folder for the pictures";
    const std::filesystem::path& dir = shots.path();
    const uint32_t seed = static_cast<uint32_t>(std::strtoul(envOr("VEXMOR_SHOT_SEED", "1234").c_str(), nullptr, 10));
    for (const int32_t id : themesToShoot()) {
        if (id < 0 || id >= kLevelThemeCount) continue;
        const TileMap map = art_test::themeLevel(static_cast<uint8_t>(id), seed);
        char name[32];
        std::snprintf(name, sizeof name, "level%02d", art_test::levelOfTheme(static_cast<uint8_t>(id)));
        {
            art_test::ArtHarness h(map, art::makeThemeArt);
            shoot(h, roomSpot(map), (dir / (std::string(name) + "_room.png")).string());
        }
        {
            art_test::ArtHarness h(map, art::makeThemeArt);
            shoot(h, corridorSpot(map), (dir / (std::string(name) + "_corridor.png")).string());
        }
    }
}
