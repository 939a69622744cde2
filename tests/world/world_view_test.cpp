/*
 * Checks the WorldView record's starting values, its ownership of the theme art, the per-player
 * fade lookup and how glows are drawn. CountingArt reports each destruction through a counter that
 * the test owns. The WorldViewDraw fixture clears the render backend and begins a frame before
 * each draw test, so the draw list checks start from a fresh frame. Glows either wait in
 * deferredGlows until flushGlows draws them, or are drawn at once when glowImmediately is set.
 */
#include "world/world_view.h"

#include <gtest/gtest.h>

#include "art/theme_art.h"

namespace {

// Theme art that raises the caller's counter when destroyed, so a test can see exactly when its
// owner lets it go.
class CountingArt : public art::ThemeArt {
public:
    explicit CountingArt(int32_t& deaths) : deaths_(deaths) {}
    ~CountingArt() override { ++deaths_; }

private:
    int32_t& deaths_;
};

class WorldViewDraw : public ::testing::Test {
protected:
    void SetUp() override {
        setRenderBackend(nullptr);
        beginFrame();
    }
};

}  // namespace

TEST(WorldViewRecord, StartsUnplacedOnTheFirstTheme) {
    const WorldView view;
    EXPECT_EQ(view.theme, &levelTheme(1));
    EXPECT_EQ(view.artTheme, nullptr);
    EXPECT_EQ(view.artLevel, -1);
    EXPECT_EQ(view.markedEnemyId, 0xFFFF);
    EXPECT_EQ(view.markedAllyId, 0);
    EXPECT_EQ(view.showAimLines, 1);
    EXPECT_EQ(view.lightMap.id, -1);
    EXPECT_EQ(view.ambient.boundTheme, nullptr) << "the ambient record starts unbound";
    EXPECT_EQ(view.ambient.boundLevel, -1);
    EXPECT_EQ(view.ambient.rng, 0x9E3779B9u);
}

TEST(WorldViewRecord, OwnsItsArtObject) {
    int32_t deaths = 0;
    {
        WorldView view;
        view.themeArt = std::make_unique<CountingArt>(deaths);
        // Assigning a second art destroys the first at once, hence one death here; leaving the
        // scope destroys the second, making two.
        view.themeArt = std::make_unique<CountingArt>(deaths);  // replaced at a level change
        EXPECT_EQ(deaths, 1);
    }
    EXPECT_EQ(deaths, 2);
}

TEST(WorldViewRecord, PlayerFadeTakesTheFirstEntryOfThatPlayer) {
    WorldView view;
    vxm::ViewPlayer p;
    p.id = 7;
    EXPECT_EQ(view.playerFade(p), 1.0f);
    // The player has two entries: the first one found, 0.55, wins over the later 0.9. With no
    // entry at all, the fade is 1.0.
    view.namePlateFades = {{3, 0.2f}, {7, 0.55f}, {7, 0.9f}};
    EXPECT_EQ(view.playerFade(p), 0.55f);
}

TEST_F(WorldViewDraw, GlowsQueueUntilFlushedUnlessImmediate) {
    WorldView view;
    view.addGlow({10.0f, 10.0f}, 30.0f, 0x80FFFFFFu);
    EXPECT_EQ(screenDrawList().vertexCount, 0);
    ASSERT_EQ(view.deferredGlows.size(), 1u);
    EXPECT_EQ(view.deferredGlows[0].radius, 30.0f);

    view.flushGlows();
    EXPECT_TRUE(view.deferredGlows.empty());
    ASSERT_FALSE(screenDrawList().commands.empty());
    EXPECT_EQ(screenDrawList().commands.back().blend, BlendMode::Additive);
    EXPECT_EQ(currentBlendMode(), BlendMode::Normal) << "the blend mode is given back";

    const int32_t before = screenDrawList().vertexCount;
    // Drawn at once, the glow still uses additive blending, but the mode in force before the call
    // (Multiply) comes back afterwards, not Normal.
    view.glowImmediately = 1;
    setBlendMode(BlendMode::Multiply);
    view.addGlow({0.0f, 0.0f}, 12.0f, 0x40FFFFFFu);
    EXPECT_TRUE(view.deferredGlows.empty());
    EXPECT_GT(screenDrawList().vertexCount, before);
    EXPECT_EQ(screenDrawList().commands.back().blend, BlendMode::Additive);
    EXPECT_EQ(currentBlendMode(), BlendMode::Multiply);
}
