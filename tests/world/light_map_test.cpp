/*
 * Tests WorldView::renderLightMap and drawLightCone. renderLightMap draws darkness into a
 * window-sized target only while a dark room is in view and the session is playing. The fixture
 * installs a TargetBackend that records target creations, releases, sizes and forced failures. It
 * also sets a windowless size of 1280 x 720 and builds a 40 x 30 floor map with one dark 4 x 3
 * room. frame() starts a frame and renders the light map, and lightVertices reads how many
 * vertices went into the target.
 */
#include "world/light_map.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/platform.h"
#include "tests/support/map_session.h"
#include "tests/support/map_sketch.h"
#include "tests/world/target_backend.h"
#include "world/effects.h"

namespace {

// A dark room of 4 x 3 cells at cells (10..13, 10..12); its box is x 400..560, y 360..520.
class LightMap : public ::testing::Test {
protected:
    void SetUp() override {
        setRenderBackend(&backend);
        Platform::setWindowlessSize(1280, 720);
        std::vector<std::string> rows(30, std::string(40, '.'));
        session.tileMap = testing_support::sketchMap(rows, 1);
        const int32_t room = testing_support::addSketchRoom(session.tileMap, 10, 10, 4, 3);
        session.tileMap.rooms[static_cast<size_t>(room)].dark = 1;
        // Places the camera on the room's middle.
        look(Vec2{480.0f, 440.0f});
    }
    void TearDown() override {
        setRenderBackend(nullptr);
        Platform::setWindowlessSize(0, 0);
    }
    void look(Vec2 at) { view.updateCamera(0.0f, at, Vec2{}, true); }
    void frame() {
        beginFrame();
        view.renderLightMap(session, effects);
    }
    // Gives 0 when no target exists, so a failed creation counts as unlit.
    int32_t lightVertices() { return view.lightMap.id < 0 ? 0 : backend.targetList(view.lightMap.id)->vertexCount; }
    void addPlayer(Vec2 at) {
        vxm::ViewPlayer p;
        p.id = 1;
        p.position = at;
        p.flags = vxm::kPlayerAlive;
        session.playerView.players.push_back(p);
    }

    TargetBackend backend;
    testing_support::MapSession session;
    WorldView view;
    Effects effects;
};

}  // namespace

TEST_F(LightMap, DrawnOnlyWhileADarkRoomIsInView) {
    frame();
    ASSERT_TRUE(view.darkInView);
    EXPECT_EQ(backend.sizes[view.lightMap.id], (std::pair<int32_t, int32_t>{1280, 720}));
    // Back on the screen with the drawing state as on entry.
    EXPECT_EQ(&currentDrawList(), &screenDrawList());
    EXPECT_EQ(currentBlendMode(), BlendMode::Normal);
    EXPECT_FLOAT_EQ(viewTransform().scale, 1.0f);
    EXPECT_FLOAT_EQ(view.camera.position.x, 480.0f);

    // The view's padded rectangle ends exactly at the box's left edge: not in view.
    const float halfWidth = 640.0f / view.camera.zoom;
    // The camera sits 20 units plus half a view width left of the box, so the padded view ends at
    // x 400. Merely touching the box does not count; one unit nearer does.
    look(Vec2{400.0f - 20.0f - halfWidth, 440.0f});
    frame();
    EXPECT_FALSE(view.darkInView);
    look(Vec2{400.0f - 19.0f - halfWidth, 440.0f});
    frame();
    EXPECT_TRUE(view.darkInView);

    // A session that is still connecting draws no darkness, even with the room in view.
    session.statusValue = static_cast<int>(vxm::SessionStatus::Connecting);
    frame();
    EXPECT_FALSE(view.darkInView) << "no light map before the session plays";
}

TEST_F(LightMap, TargetFollowsTheWindowAndIsRetriedAfterAFailure) {
    frame();
    const int32_t first = view.lightMap.id;
    frame();
    EXPECT_EQ(view.lightMap.id, first) << "kept while the window keeps its size";
    Platform::setWindowlessSize(1000, 600);
    frame();
    EXPECT_EQ(backend.sizes[view.lightMap.id], (std::pair<int32_t, int32_t>{1000, 600}));
    // The old target is released once on the resize.
    EXPECT_EQ(backend.releases, 1);

    Platform::setWindowlessSize(900, 500);
    backend.failing = true;
    const int32_t creates = backend.creates;
    frame();
    EXPECT_FALSE(view.darkInView) << "drawn without darkness";
    frame();
    // Two failing frames make two creation attempts.
    EXPECT_EQ(backend.creates, creates + 2) << "tried again every frame";
    backend.failing = false;
    frame();
    EXPECT_TRUE(view.darkInView);
}

TEST_F(LightMap, PlayersNearADarkRoomCarryLights) {
    frame();
    const int32_t unlit = lightVertices();
    // At 519 units left of the box the player's lamps light up, while 520 does not, so the range
    // is below 520.
    addPlayer(Vec2{400.0f - 519.0f, 440.0f});
    frame();
    EXPECT_GT(lightVertices(), unlit) << "519 units from the box: lamps on";
    session.playerView.players[0].position.x = 400.0f - 520.0f;
    frame();
    EXPECT_EQ(lightVertices(), unlit) << "520 units: too far";
}

TEST(LightCone, StopsJustInsideTheFirstWall) {
    // Open floor with a wall column 100 units to the right of the origin.
    std::vector<std::string> rows(10, std::string(30, '.'));
    for (std::string& r : rows) r[15] = '#';
    const TileMap map = testing_support::sketchMap(rows, 1);
    // Cells are 40 units, so the wall column starts at x 600, 100 units right of the origin.
    const Vec2 origin{15.0f * 40.0f - 100.0f, 200.0f};
    WorldView view;
    // With no backend, the cone goes into the screen draw list that is read below.
    setRenderBackend(nullptr);
    beginFrame();
    // Aim 0, spread 0.3 and reach 470 give 26 triangles between 27 rays, three vertices each with
    // the origin first.
    drawLightCone(view, map, origin, 0.0f, 0.3f, 470.0f, 0xFFFFFFFFu);
    const DrawList& list = screenDrawList();
    ASSERT_EQ(list.vertexCount, 26 * 3);
    // The centre ray (13 of 27) ends 14 units into the wall, keeping weight 1 - 114 / 470.
    const Vertex2D& end = list.vertices[13 * 3 + 1];
    EXPECT_NEAR(end.x - origin.x, 114.0f, 0.01f);
    EXPECT_NEAR(end.y, origin.y, 0.01f);
    EXPECT_NEAR(end.a, std::lround(255.0f * (1.0f - 114.0f / 470.0f)), 1.0f);
    // Brightest at the origin along the centre line.
    EXPECT_NEAR(list.vertices[13 * 3].a, std::lround(255.0f * ((1.0f - 1.0f / 26.0f) * 0.65f + 0.35f)), 1.0f);
}
