// Pictures of the asteroid colony's landing pad through the lander's cycle, drawn by the real
// renderer under a virtual display: standing on the pad, taking off and coming down to land. The
// PNGs land in $VEXMOR_SHOT_DIR (default: a temporary folder) as level10_landing_*.png;
// $VEXMOR_SHOT_SEED picks the level seed.
//   VEXMOR_SHOT_DIR=/tmp/shots xvfb-run -a -s '-screen 0 1280x720x24'
//       build/release/tests/test_art --gtest_filter='AsteroidLandingShots.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "art/asteroid/asteroid_art_class.h"
#include "art/theme_art.h"
#include "tests/art/art_harness.h"
#include "tests/render/renderer_test_support.h"
#include "tests/render/shot_folder.h"

namespace {

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

class AsteroidLandingShots : public RendererWindow {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        ASSERT_TRUE(Platform::start(art_test::kScreenWidth, art_test::kScreenHeight, "asteroid landing"));
        SDL_SyncWindow(Platform::window());
        setRenderBackend(&renderer);
        ASSERT_TRUE(initRenderer(Platform::window()));
    }
};

// Pixels that differ between two pictures in the square of the given half size around the
// screen's centre.
int32_t changedAroundCentre(const RgbImage& a, const RgbImage& b, uint32_t half) {
    int32_t changed = 0;
    const uint32_t cx = a.width / 2;
    const uint32_t cy = a.height / 2;
    for (uint32_t y = cy - half; y < cy + half; ++y)
        for (uint32_t x = cx - half; x < cx + half; ++x)
            if (!colorNear(a.at(x, y), b.at(x, y), 12)) ++changed;
    return changed;
}

}  // namespace

TEST_F(AsteroidLandingShots, TheLanderStandsTakesOffAndLands) {
    const ShotFolder shots;
    ASSERT_FALSE(shots.path().empty()) << "no folder for the pictures";
    const std::filesystem::path& dir = shots.path();
    const uint32_t seed = static_cast<uint32_t>(std::strtoul(envOr("VEXMOR_SHOT_SEED", "1234").c_str(), nullptr, 10));
    art_test::ArtHarness h(art_test::themeLevel(9, seed), art::makeThemeArt);
    h.frame(0.0f, Vec2{}, true);
    auto* colony = dynamic_cast<art::AsteroidArt*>(h.view.themeArt.get());
    ASSERT_NE(colony, nullptr);
    ASSERT_GE(colony->padIndex, 0) << "this level has no landing pad";
    const art::AsteroidArt::SurfaceItem& pad = colony->items[static_cast<size_t>(colony->padIndex)];
    const Vec2 centre{(static_cast<float>(pad.col) + 2.5f) * 40.0f, (static_cast<float>(pad.row) + 2.5f) * 40.0f};

    // Frames of a tenth of a second (the longest step the art takes) until the cycle reaches the
    // phase and time asked for, then one to the screen.
    auto shoot = [&](int32_t phase, float time, const std::string& name) {
        for (int32_t i = 0; i < 2000 && !(colony->padPhase == phase && colony->padTime >= time); ++i) h.frame(0.1f, centre, true);
        EXPECT_EQ(colony->padPhase, phase) << name;
        h.frame(1.0f / 60.0f, centre, true);
        const std::string path = (dir / ("level10_landing_" + name + ".png")).string();
        EXPECT_TRUE(endFrame(path.c_str())) << path;
        return readPng(path);
    };
    const RgbImage standing = shoot(0, 2.0f, "standing");
    const RgbImage takeoff = shoot(1, 4.5f, "takeoff");
    const RgbImage landing = shoot(3, 4.0f, "touchdown");
    ASSERT_EQ(standing.width, static_cast<uint32_t>(art_test::kScreenWidth));
    ASSERT_EQ(takeoff.width, standing.width);
    ASSERT_EQ(landing.width, standing.width);
    // The lander has left the middle of the pad in flight.
    EXPECT_GT(changedAroundCentre(standing, takeoff, 40), 800);
    EXPECT_GT(changedAroundCentre(standing, landing, 40), 800);
}
