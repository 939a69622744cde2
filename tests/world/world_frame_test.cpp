/*
 * Tests how drawWorld drives theme art objects. ObservingArt writes each call's operation, the
 * view transform's scale at that moment and the frame step into the vector that g_seen points at,
 * so tests can check call order, camera state and dt. The factory makes art only for theme ids of
 * 3 and above and counts each object in g_made, so tests can see when the art is rebuilt. The
 * fixture sketches a small walled map with one prop and points the camera at (100, 60).
 */
#include "world/world_frame.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "art/theme_art.h"
#include "platform/platform.h"
#include "tests/support/frame_record.h"
#include "tests/support/map_session.h"
#include "tests/support/map_sketch.h"
#include "world/art_view.h"

namespace {

// What each frame operation saw of the drawing state.
struct Seen {
    std::string op;
    float scale;
    float dt;
};

// Points at the running fixture's vector during a test and is null between tests.
std::vector<Seen>* g_seen = nullptr;
int32_t g_made = 0;

class ObservingArt final : public art::ThemeArt {
public:
    void update(const ArtView& v) override { note("update", v); }
    void drawUnderlay(const ArtView& v) override { note("underlay", v); }
    void drawFloor(const ArtView& v, int32_t, int32_t) override {
        // drawFloor is called for each floor tile, but only the first of a run is noted, so the op
        // list shows one "floor" entry.
        if (g_seen->back().op != "floor") note("floor", v);
    }
    void drawOverTiles(const ArtView& v) override { note("overtiles", v); }
    void drawProp(const ArtView& v, const Prop&, uint32_t) override { note("prop", v); }
    void drawOverlay(const ArtView& v) override { note("overlay", v); }

private:
    // The scale is read from the global view transform at the time of the call, which shows
    // whether the camera transform is in place yet.
    static void note(const char* op, const ArtView& v) { g_seen->push_back({op, viewTransform().scale, v.dt}); }
};

// Makes art for every theme id but the built-in ones, as the game's factory does.
std::unique_ptr<art::ThemeArt> makeObservingArt(uint8_t themeId) {
    // Ids 0 to 2 get no object, which leaves the built-in look, and they are not counted.
    if (themeId < 3) return nullptr;
    ++g_made;
    return std::make_unique<ObservingArt>();
}

// A factory whose object cannot be made for want of memory.
std::unique_ptr<art::ThemeArt> makeArtWithoutMemory(uint8_t) {
    ++g_made;
    // Counts the request before throwing, so a test can see how often a failing factory is asked.
    throw std::bad_alloc();
}

class WorldFrame : public ::testing::Test {
protected:
    void SetUp() override {
        setRenderBackend(nullptr);
        Platform::setWindowlessSize(1280, 720);
        g_seen = &seen;
        g_made = 0;
        session.tileMap = testing_support::sketchMap({"#####", "#...#", "#####"}, 4, 11u);
        session.tileMap.addProp(2, 1, 0);
        view.artFactory = makeObservingArt;
        view.updateCamera(0.0f, Vec2{100.0f, 60.0f}, Vec2{}, true);
    }
    void TearDown() override {
        Platform::setWindowlessSize(0, 0);
        g_seen = nullptr;
    }
    void frame(float clock) {
        // The clock is set before the frame starts, because the art's dt is worked out from it.
        view.clock = clock;
        beginFrame();
        drawWorld(view, session, effects);
    }

    testing_support::MapSession session;
    WorldView view;
    Effects effects;
    std::vector<Seen> seen;
};

}  // namespace

TEST_F(WorldFrame, ArtRunsInFrameOrderWithTheCameraSetAfterItsUpdate) {
    frame(0.5f);
    std::vector<std::string> ops;
    for (const Seen& s : seen) ops.push_back(s.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"update", "underlay", "floor", "overtiles", "prop", "overlay"}));
    EXPECT_FLOAT_EQ(seen[0].scale, 1.0f) << "update runs before the camera transform";
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_FLOAT_EQ(seen[i].scale, 720.0f / 780.0f) << seen[i].op;
    // The frame leaves the drawing state as it found it.
    EXPECT_FLOAT_EQ(viewTransform().scale, 1.0f);
    EXPECT_EQ(currentBlendMode(), BlendMode::Normal);
    EXPECT_FLOAT_EQ(view.camera.position.x, 100.0f);
}

TEST_F(WorldFrame, TheArtObjectFollowsTheLevel) {
    frame(0.0f);
    frame(0.1f);
    // Drawing again with the same theme, seed and level reuses the object instead of making a new
    // one.
    EXPECT_EQ(g_made, 1) << "kept while theme, seed and level stay";
    session.tileMap.seed = 12u;
    frame(0.2f);
    EXPECT_EQ(g_made, 2) << "a new seed of the same theme gets a fresh object";
    session.tileMap.level = 14;  // the same theme entry, another level number
    frame(0.3f);
    EXPECT_EQ(g_made, 3);
    session.tileMap.level = 2;  // THE TRENCHES: built-in look
    seen.clear();
    frame(0.4f);
    EXPECT_EQ(view.themeArt, nullptr);
    EXPECT_TRUE(seen.empty()) << "no art operation runs for a built-in theme";
    EXPECT_EQ(view.artLevel, 2);
}

TEST_F(WorldFrame, FrameStepIsTheClampedClockDifference) {
    struct Case {
        float clock;
        float dt;
    };
    // Each dt is the step from the previous frame's clock, kept within 0 and 0.1: 1.0 → 0.1
    // (capped), 1.0 → 1.05 gives 0.05, 1.05 → 0.5 goes backward so 0, 0.5 → 0.5 gives 0, 0.5 →
    // 0.58 gives 0.08.
    const Case cases[] = {{1.0f, 0.1f}, {1.05f, 0.05f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.58f, 0.08f}};
    for (const Case& c : cases) {
        seen.clear();
        frame(c.clock);
        EXPECT_NEAR(seen.front().dt, c.dt, 1e-6f) << c.clock;
    }
}

TEST_F(WorldFrame, VignetteBandsOfA1280By720Window) {
    frame(0.0f);
    // The last four shapes are the vignette: bands 180 points high and 256 wide, in screen space.
    const DrawList& list = screenDrawList();
    ASSERT_GE(list.vertexCount, 24);
    // The last 24 vertices are four bands of six each; vertices 0–5 are the top band and 12–17 the
    // left band.
    const Vertex2D* v = list.vertices + list.vertexCount - 24;
    float top = 0.0f, left = 0.0f;
    for (int32_t i = 0; i < 6; ++i) top = std::max(top, v[i].y);
    for (int32_t i = 12; i < 18; ++i) left = std::max(left, v[i].x);
    // 180 is a quarter of 720 and 256 a fifth of 1280.
    EXPECT_FLOAT_EQ(top, 180.0f);
    EXPECT_FLOAT_EQ(left, 256.0f);
    EXPECT_EQ(v[0].a, static_cast<uint8_t>(std::lround(255.0f * levelTheme(4).vignette)));
}

TEST_F(WorldFrame, AnArtObjectThatCannotBeMadeLeavesTheLevelInTheBuiltInLook) {
    // Each run uses a fresh view and effects, so the two factories start from the same state and
    // their screens can be compared by digest.
    auto drawTwice = [&](ThemeArtFactory factory) {
        WorldView v;
        Effects fx;
        v.artFactory = factory;
        v.updateCamera(0.0f, Vec2{100.0f, 60.0f}, Vec2{}, true);
        for (const float clock : {0.5f, 0.6f}) {
            v.clock = clock;
            beginFrame();
            EXPECT_NO_THROW(drawWorld(v, session, fx));
        }
        EXPECT_EQ(v.themeArt, nullptr);
        return testing_support::recordScreenList();
    };
    const testing_support::FrameRecord failed = drawTwice(makeArtWithoutMemory);
    // Two frames still count only one request: a failed build is not retried on every frame.
    EXPECT_EQ(g_made, 1) << "asked once for the level, not again every frame";
    const testing_support::FrameRecord builtIn = drawTwice(nullptr);
    EXPECT_GT(builtIn.vertices, 0);
    // A failed art object gives the very same vertices as having no factory at all.
    EXPECT_EQ(failed.digest, builtIn.digest);
}
