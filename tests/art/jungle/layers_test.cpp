// The jungle's layers around the tiles: the canopy under them and the light over them.
#include <gtest/gtest.h>

#include "tests/art/jungle/jungle_scene.h"

using namespace jungle_test;

TEST(JungleCanopy, NoCrownIsDrawnWhollyOverTheLevel) {
    // A view deep inside a level larger than it: only the forest floor, one rectangle.
    Scene inside(filledMap(100, 60, '.', 8));
    inside.lookAt(Vec2{2000.0f, 1200.0f});
    JungleArt art;
    EXPECT_EQ(record(inside, [&] { art.drawUnderlay(inside.view); }).vertices.size(), 6u);
    // Over the forest the crowns crowd the view.
    Scene forest(filledMap(1, 1, ' ', 8));
    forest.lookAt(Vec2{2000.0f, 1200.0f});
    EXPECT_GT(record(forest, [&] { art.drawUnderlay(forest.view); }).vertices.size(), 50000u);
}

TEST(JungleOverlay, SunFallsOnLitGroundAndFirefliesShineInTheDarkAndTheFoliage) {
    // The transparent rim of the shafts' light and of the fireflies' glows.
    constexpr Color kShaftRim = 0x00B5EFFFu;
    constexpr Color kFireflyRim = 0x005AFFC8u;
    struct Case {
        const char* name;
        char tile;
        bool dark;
        bool sun;
        bool fireflies;
    };
    const Case cases[] = {
        {"floor", '.', false, true, false}, {"swamp", '~', false, true, false}, {"dark floor", '.', true, false, true},
        {"foliage", '#', false, false, true}, {"pits", 'o', false, false, false}, {"forest", ' ', false, false, true},
    };
    for (const Case& c : cases) {
        Scene scene(filledMap(100, 60, c.tile, 21));
        testing_support::addSketchRoom(scene.map, 0, 0, 100, 60, RoomMain);
        scene.map.rooms[0].dark = c.dark ? 1 : 0;
        scene.lookAt(Vec2{2000.0f, 1200.0f});
        JungleArt art;
        const Drawn d = record(scene, [&] { art.drawOverlay(scene.view); });
        EXPECT_EQ(d.has(kShaftRim), c.sun) << c.name;
        EXPECT_EQ(d.has(kFireflyRim), c.fireflies) << c.name;
        EXPECT_EQ(currentBlendMode(), BlendMode::Normal) << c.name;
    }
}

TEST(JungleLayers, AViewOfAnySizeOrPlaceDrawsABoundedFiniteFrame) {
    struct Case {
        const char* name;
        Vec2 centre;
        float halfW, halfH;
    };
    const Case cases[] = {
        {"far away", {3.0e7f, -2.0e7f}, kHalfViewW, kHalfViewH},
        {"a tiny window's world", {500.0f, 400.0f}, 5.0e5f, 2.8e5f},
        {"a point", {200.0f, 200.0f}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Scene scene(jungleLevel());
        scene.lookAt(c.centre, c.halfW, c.halfH);
        JungleArt art;
        for (int32_t i = 0; i < 30; ++i) scene.step(art, 0.1f);
        const Drawn d = record(scene, [&] {
            art.drawUnderlay(scene.view);
            art.drawOverTiles(scene.view);
            art.drawOverlay(scene.view);
        });
        // Some screens' worth at most: the art works in at most 4800 units of the view each way.
        EXPECT_LT(d.vertices.size(), 8000000u) << c.name;
        for (const Vertex2D& v : d.vertices) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << c.name;
    }
}
