// A picture of the space around the orbital station, drawn by the real renderer under a virtual
// display: the camera out over open space in front of the largest hull fixture (a docking arm
// where there is one), with the backdrop's traffic under way. The PNG lands in $VEXMOR_SHOT_DIR
// (default: a temporary folder) as level06_backdrop.png; $VEXMOR_SHOT_SEED picks the level seed.
//   VEXMOR_SHOT_DIR=/tmp/shots xvfb-run -a -s '-screen 0 1280x720x24'
//       build/release/tests/test_art --gtest_filter='StationBackdropShots.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "art/station/station_art_class.h"
#include "art/theme_art.h"
#include "tests/art/art_harness.h"
#include "tests/render/renderer_test_support.h"
#include "tests/render/shot_folder.h"

namespace {

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

class StationBackdropShots : public RendererWindow {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        ASSERT_TRUE(Platform::start(art_test::kScreenWidth, art_test::kScreenHeight, "station backdrop"));
        SDL_SyncWindow(Platform::window());
        setRenderBackend(&renderer);
        ASSERT_TRUE(initRenderer(Platform::window()));
    }
};

}  // namespace

TEST_F(StationBackdropShots, OpenSpaceBesideTheStationWithItsTraffic) {
    const ShotFolder shots;
    ASSERT_FALSE(shots.path().empty()) << "no folder for the pictures";
    const std::filesystem::path& dir = shots.path();
    const uint32_t seed = static_cast<uint32_t>(std::strtoul(envOr("VEXMOR_SHOT_SEED", "1234").c_str(), nullptr, 10));
    const TileMap map = art_test::themeLevel(5, seed);

    // The fixtures this level gets, to pick the spot before the first frame lays them out (the
    // first craft start inside the view of that frame).
    art::StationArt probe;
    probe.placeFixtures(map);
    ASSERT_FALSE(probe.fixtures.empty()) << "this level has no hull fixtures";
    const art::StationArt::Fixture* pick = &probe.fixtures.front();
    for (const art::StationArt::Fixture& f : probe.fixtures)
        if (f.kind > pick->kind) pick = &f;
    const Vec2 spot{pick->x + pick->nx * 420.0f, pick->y + pick->ny * 420.0f};

    art_test::ArtHarness h(map, art::makeThemeArt);
    // Four and a half seconds at 60 frames a second: the first fighter flight is in.
    for (int32_t i = 0; i < 270; ++i) h.frame(1.0f / 60.0f, spot, i == 0);
    const std::string path = (dir / "level06_backdrop.png").string();
    ASSERT_TRUE(endFrame(path.c_str())) << path;
    const RgbImage withTraffic = readPng(path);
    ASSERT_EQ(withTraffic.width, static_cast<uint32_t>(art_test::kScreenWidth));

    // The same frame again (no time passes) without the craft: the traffic was in the picture.
    auto* station = dynamic_cast<art::StationArt*>(h.view.themeArt.get());
    ASSERT_NE(station, nullptr);
    ASSERT_FALSE(station->craft.empty());
    station->craft.clear();
    h.frame(0.0f, spot);
    const std::string emptyPath = (dir / "level06_backdrop_without_craft.png").string();
    ASSERT_TRUE(endFrame(emptyPath.c_str())) << emptyPath;
    const RgbImage withoutTraffic = readPng(emptyPath);
    ASSERT_EQ(withoutTraffic.width, withTraffic.width);
    int32_t changed = 0;
    for (uint32_t y = 0; y < withTraffic.height; ++y)
        for (uint32_t x = 0; x < withTraffic.width; ++x)
            if (!colorNear(withTraffic.at(x, y), withoutTraffic.at(x, y), 10)) ++changed;
    EXPECT_GT(changed, 100);
}
