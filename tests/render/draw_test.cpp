/*
 * Tests the immediate-mode 2D drawing layer. Primitives append triangles of Vertex2D to the
 * current DrawList, and consecutive triangles that share a blend mode and texture merge into one
 * DrawCommand. DrawTest runs each case with no backend after beginFrame, so drawing goes to the
 * screen list and tests read the vertices straight from it. FakeBackend implements RenderBackend
 * by recording the atlas upload, frames and shutdowns, and keeps one DrawList per render target.
 * This lets the tests check how setDrawTarget, releaseRenderTexture and beginFrame move drawing
 * between the screen and the targets. Further tests pin the vertex layout, the transform stack,
 * the camera mapping and the exact vertex count of every primitive.
 */
#include "render/draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "render/font.h"

namespace {

// Every test starts from a fresh frame without a renderer: empty screen list, identity transform,
// blend Normal, atlas texture.
class DrawTest : public ::testing::Test {
protected:
    // The backend is detached before beginFrame, so no backend left over from an earlier test
    // receives the frame call.
    void SetUp() override {
        setRenderBackend(nullptr);
        beginFrame();
    }
    // A FakeBackend lives on a test's stack, so the pointer is cleared before it goes out of
    // scope.
    void TearDown() override { setRenderBackend(nullptr); }

    static const DrawList& list() { return screenDrawList(); }
    static const Vertex2D& vertex(int32_t i) { return list().vertices[i]; }
    static float distance(const Vertex2D& v, Vec2 c) { return std::hypot(v.x - c.x, v.y - c.y); }
};

// Records what the drawing API asks of the renderer.
class FakeBackend : public RenderBackend {
public:
    // Copies width × height × 4 bytes, four per texel, so a test can inspect the uploaded atlas.
    bool start(SDL_Window*, const uint8_t* pixels, int32_t width, int32_t height) override {
        atlas.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
        atlasWidth = width;
        atlasHeight = height;
        return true;
    }
    void shutdown() override { ++shutdowns; }
    void beginFrame() override {
        ++frames;
        // Every target's list is emptied at each frame start, which TargetsRouteThroughTheRenderer
        // relies on.
        for (auto& [id, l] : targets) l.reset();
    }
    bool endFrame(const char* path) override {
        lastPath = path;
        return true;
    }
    // Ids count up from 0, and non-positive sizes give −1. operator[] creates an empty DrawList
    // under the new id.
    int32_t createTarget(int32_t width, int32_t height) override {
        if (width <= 0 || height <= 0) return -1;
        targets[nextId];
        return nextId++;
    }
    void releaseTarget(int32_t id) override {
        released.push_back(id);
        auto it = targets.find(id);
        if (it == targets.end()) return;
        // If the target being released is the current list, the current list is reset to nullptr
        // before the map entry is erased, which sends drawing back to the screen.
        if (&currentDrawList() == &it->second) setCurrentDrawList(nullptr);
        targets.erase(it);
    }
    DrawList* targetList(int32_t id) override {
        auto it = targets.find(id);
        if (it == targets.end()) return nullptr;
        // Handing out a list marks it drawn. std::map nodes do not move on insert, so the pointer
        // stays valid until releaseTarget erases that entry.
        it->second.drawn = true;
        return &it->second;
    }

    std::vector<uint8_t> atlas;
    int32_t atlasWidth = 0;
    int32_t atlasHeight = 0;
    int32_t shutdowns = 0;
    int32_t frames = 0;
    const char* lastPath = nullptr;
    int32_t nextId = 0;
    std::map<int32_t, DrawList> targets;
    // Records every id passed to releaseTarget, including ids it does not hold.
    std::vector<int32_t> released;
};

}  // namespace

// Vertex2D is four floats followed by four colour bytes, 20 bytes in the order the GPU reads them.
// The white texel's V coordinate is pinned by its exact bit pattern, and DrawCommand is 16 bytes.
TEST(DrawLayout, VertexIsTwentyBytesInGpuOrder) {
    EXPECT_EQ(sizeof(Vertex2D), 20u);
    EXPECT_EQ(offsetof(Vertex2D, x), 0u);
    EXPECT_EQ(offsetof(Vertex2D, y), 4u);
    EXPECT_EQ(offsetof(Vertex2D, u), 8u);
    EXPECT_EQ(offsetof(Vertex2D, v), 12u);
    EXPECT_EQ(offsetof(Vertex2D, r), 16u);
    EXPECT_EQ(offsetof(Vertex2D, a), 19u);
    uint32_t bits = 0;
    std::memcpy(&bits, &kWhiteTexelV, 4);
    EXPECT_EQ(bits, 0x3F7C1F08u);
    EXPECT_EQ(sizeof(DrawCommand), 16u);
}

TEST_F(DrawTest, VerticesCarryColourBytesInMemoryOrderAndTheWhiteTexel) {
    // 0x80C04020 holds alpha in the top byte and red in the bottom, so the vertex gets r 0x20, g
    // 0x40, b 0xC0, a 0x80. Untextured shapes sample the white texel.
    fillTriangle({1, 2}, {3, 4}, {5, 6}, 0x80C04020u);
    ASSERT_EQ(list().vertexCount, 3);
    const Vertex2D& v = vertex(1);
    EXPECT_EQ(v.x, 3.0f);
    EXPECT_EQ(v.y, 4.0f);
    EXPECT_EQ(v.r, 0x20);
    EXPECT_EQ(v.g, 0x40);
    EXPECT_EQ(v.b, 0xC0);
    EXPECT_EQ(v.a, 0x80);
    EXPECT_EQ(v.u, kWhiteTexelU);
    EXPECT_EQ(v.v, kWhiteTexelV);
    // Any draw marks the list drawn.
    EXPECT_TRUE(list().drawn);
}

TEST_F(DrawTest, SameBlendModeAndTextureShareOneCommand) {
    // 10 rects × 6 vertices = 60, plus 2 glyphs × 6 = 12, gives 72 vertices in a single command.
    for (int i = 0; i < 10; ++i) fillRect(float(i), 0, 1, 1, kWhite);
    drawText("ab", 0, 0, 10, kWhite);  // text samples the same atlas
    ASSERT_EQ(list().commands.size(), 1u);
    EXPECT_EQ(list().commands[0].vertexCount, 72);
    EXPECT_EQ(list().vertexCount, 72);

    setBlendMode(BlendMode::Additive);
    fillRect(0, 0, 1, 1, kWhite);
    setBlendMode(BlendMode::Additive);  // no change, no new command
    drawGlow({0, 0}, 5, kWhite);
    resetBlendMode();
    fillRect(0, 0, 1, 1, kWhite);
    setDrawTexture(3);
    fillRect(0, 0, 1, 1, kWhite);
    setDrawTexture(kAtlasTexture);
    fillRect(0, 0, 1, 1, kWhite);

    // Commands split only at real changes: 72 vertices in Normal; 6 + 108 in Additive from 72;
    // Normal again at 186; texture 3 at 192; the atlas (−1) at 198.
    const auto& cmds = list().commands;
    ASSERT_EQ(cmds.size(), 5u);
    const struct {
        BlendMode blend;
        int32_t texture, first, count;
    } expected[] = {{BlendMode::Normal, -1, 0, 72},
                    {BlendMode::Additive, -1, 72, 6 + 108},
                    {BlendMode::Normal, -1, 186, 6},
                    {BlendMode::Normal, 3, 192, 6},
                    {BlendMode::Normal, -1, 198, 6}};
    for (size_t i = 0; i < cmds.size(); ++i) {
        EXPECT_EQ(cmds[i].blend, expected[i].blend) << i;
        EXPECT_EQ(cmds[i].texture, expected[i].texture) << i;
        EXPECT_EQ(cmds[i].firstVertex, expected[i].first) << i;
        EXPECT_EQ(cmds[i].vertexCount, expected[i].count) << i;
    }
}

TEST_F(DrawTest, BlendModeValuesOutsideTheThreeSelectNormal) {
    // 2 is Multiply. Values outside 0 to 2 fall back to Normal, and beginFrame resets whatever
    // mode was set.
    setBlendMode(static_cast<BlendMode>(2));
    EXPECT_EQ(currentBlendMode(), BlendMode::Multiply);
    setBlendMode(static_cast<BlendMode>(7));
    EXPECT_EQ(currentBlendMode(), BlendMode::Normal);
    setBlendMode(static_cast<BlendMode>(1));
    beginFrame();
    EXPECT_EQ(currentBlendMode(), BlendMode::Normal);
}

TEST_F(DrawTest, ReserveGrowsGeometricallyAndKeepsWhatWasWritten) {
    Vertex2D* first = reserveVertices(3);
    for (int i = 0; i < 3; ++i) first[i] = Vertex2D{float(i), 7, 0, 0, 1, 2, 3, 4};
    // The list starts with room for at least 16384 vertices.
    EXPECT_GE(list().vertexCapacity, 16384);
    const int32_t start = list().vertexCapacity;
    reserveVertices(start - 3);  // exactly full
    EXPECT_EQ(list().vertexCapacity, start);
    reserveVertices(1);
    EXPECT_EQ(list().vertexCapacity, 2 * start);
    // Doubling to 4 × start would be too small for the start + 1 vertices already used plus 5 ×
    // start more, so the new capacity is exactly what is needed.
    reserveVertices(5 * start);  // a jump past doubling takes what is needed
    EXPECT_EQ(list().vertexCapacity, 6 * start + 1);  // start + 1 used, 5 x start more
    EXPECT_EQ(vertex(2).x, 2.0f);
    EXPECT_EQ(vertex(2).y, 7.0f);
    // Reserving under unchanged state extends the one command instead of opening new ones.
    EXPECT_EQ(list().commands.size(), 1u);
    EXPECT_EQ(list().commands[0].vertexCount, list().vertexCount);

    // A new frame keeps the memory: a steady frame allocates nothing.
    const Vertex2D* memory = list().vertices;
    // beginFrame empties the counts and commands but keeps the buffer, so the next draw writes
    // into the same memory.
    beginFrame();
    EXPECT_EQ(list().vertexCount, 0);
    EXPECT_TRUE(list().commands.empty());
    EXPECT_FALSE(list().drawn);
    fillRect(0, 0, 1, 1, kWhite);
    EXPECT_EQ(list().vertices, memory);
}

TEST_F(DrawTest, ReservingNothingRecordsNothing) {
    // Zero and negative counts return without opening a command or marking the list drawn.
    reserveVertices(0);
    reserveVertices(-6);
    EXPECT_EQ(list().vertexCount, 0);
    EXPECT_TRUE(list().commands.empty());
    EXPECT_FALSE(list().drawn);
}

TEST_F(DrawTest, ClearTargetDropsTheFrameAndSetsTheClearColour) {
    fillRect(0, 0, 1, 1, kWhite);
    // Clearing discards the vertices and commands already drawn, marks the list drawn, and stores
    // the colour as RGBA floats: red 0x33/255, green 0, blue 1, alpha 0x80/255.
    clearTarget(0x80FF0033u);
    EXPECT_EQ(list().vertexCount, 0);
    EXPECT_TRUE(list().commands.empty());
    EXPECT_TRUE(list().drawn);
    EXPECT_FLOAT_EQ(list().clearColor[0], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(list().clearColor[1], 0.0f);
    EXPECT_FLOAT_EQ(list().clearColor[2], 1.0f);
    EXPECT_FLOAT_EQ(list().clearColor[3], 0x80 / 255.0f);
    // A new frame restores the default clear colour, with red 0 and alpha 1.
    beginFrame();
    EXPECT_FLOAT_EQ(list().clearColor[0], 0.0f);
    EXPECT_FLOAT_EQ(list().clearColor[3], 1.0f);
}

TEST_F(DrawTest, TransformStackSavesEightAndCountsDeeperPushes) {
    const ViewTransform before = viewTransform();
    std::vector<ViewTransform> seen;
    for (int i = 0; i < 10; ++i) {
        seen.push_back(viewTransform());
        // Each push composes its offset and scale onto the current transform. Only the first eight
        // earlier transforms are saved, and the depth keeps counting past that.
        pushTransform({float(i + 1), float(2 * i)}, 1.5f);
    }
    EXPECT_EQ(transformDepth(), 10);
    const ViewTransform deepest = viewTransform();
    popTransform();
    popTransform();
    // The ninth and tenth pushes were not saved: popping them only counts down.
    EXPECT_EQ(transformDepth(), 8);
    EXPECT_EQ(viewTransform().scale, deepest.scale);
    EXPECT_EQ(viewTransform().offsetX, deepest.offsetX);
    // The eight saved transforms come back in reverse order, each equal to what was current before
    // its push.
    for (int i = 7; i >= 0; --i) {
        popTransform();
        EXPECT_EQ(transformDepth(), i);
        EXPECT_EQ(viewTransform().scale, seen[i].scale) << i;
        EXPECT_EQ(viewTransform().offsetX, seen[i].offsetX) << i;
        EXPECT_EQ(viewTransform().offsetY, seen[i].offsetY) << i;
    }
    EXPECT_EQ(viewTransform().scale, before.scale);
    popTransform();  // at depth 0: nothing
    EXPECT_EQ(transformDepth(), 0);
    EXPECT_EQ(viewTransform().offsetX, before.offsetX);
}

TEST_F(DrawTest, PushedFramesNestAndCameraMapsWorldToPoints) {
    // The camera maps world point p to centre + (p − target) × zoom: (101, 50) gives (400 + 1 × 2,
    // 300) = (402, 300).
    setViewTransform(Camera{{400, 300}, {100, 50}, 2.0f});
    fillTriangle({100, 50}, {101, 50}, {100, 52}, kWhite);
    EXPECT_EQ(vertex(0).x, 400.0f);
    EXPECT_EQ(vertex(0).y, 300.0f);
    EXPECT_EQ(vertex(1).x, 402.0f);
    EXPECT_EQ(vertex(2).y, 304.0f);

    pushTransform({10, 20}, 0.5f);  // local units: half a world unit, origin at (10, 20)
    // Nested pushes multiply: a local scale of 3 inside 0.5 gives 1.5 world units per local unit.
    pushTransform({4, 0}, 3.0f);
    fillTriangle({0, 0}, {2, 0}, {0, 2}, kWhite);
    // (0,0) -> world (10 + 4 * 0.5, 20) = (12, 20) -> points (400 + (12-100)*2, 300 + (20-50)*2)
    EXPECT_FLOAT_EQ(vertex(3).x, 224.0f);
    EXPECT_FLOAT_EQ(vertex(3).y, 240.0f);
    // (2,0) is 2 * 1.5 = 3 world units further right: 6 points.
    EXPECT_FLOAT_EQ(vertex(4).x, 230.0f);
    // resetTransform returns the view to identity but leaves the push depth unchanged.
    resetTransform();
    EXPECT_EQ(transformDepth(), 2);  // reset leaves the stack alone
    EXPECT_EQ(viewTransform().scale, 1.0f);
}

// Each count is the exact vertex total after one call, 3 per triangle. Circle segment counts step
// with the radius: 10 up to r 3, 14 up to 8, 36 at 45.5. Invalid input draws nothing: zero size,
// zero segments, equal or NaN angles, spans or segment counts too large, and zoom 0. Segments per
// corner of a rounded rect stop at 16, and a polygon of 1 side is drawn with 3.
TEST_F(DrawTest, EveryPrimitiveReservesItsStatedCount) {
    const struct {
        const char* name;
        std::function<void()> draw;
        int32_t vertices;
    } cases[] = {
        {"fillRect", [] { fillRect(0, 0, 5, 5, kWhite); }, 6},
        {"fillRect negative size", [] { fillRect(Rect{0, 0, -5, 5}, kWhite); }, 6},
        {"fillQuad", [] { fillQuad({0, 0}, {1, 0}, {1, 1}, {0, 1}, kWhite); }, 6},
        {"fillTriangleGradient", [] { fillTriangleGradient({0, 0}, 1, {1, 0}, 2, {0, 1}, 3); }, 3},
        {"fillRectGradientH", [] { fillRectGradientH(0, 0, 1, 1, 1, 2); }, 6},
        {"fillRectGradientV", [] { fillRectGradientV(0, 0, 1, 1, 1, 2); }, 6},
        {"fillRotatedRect", [] { fillRotatedRect({0, 0}, 4, 2, 0.3f, kWhite); }, 6},
        {"drawLine", [] { drawLine({0, 0}, {3, 4}, 2, kWhite); }, 6},
        {"drawLine of length 0", [] { drawLine({1, 1}, {1, 1}, 2, kWhite); }, 0},
        {"drawLine of width 0", [] { drawLine({0, 0}, {3, 4}, 0, kWhite); }, 0},
        {"strokeRect", [] { strokeRect(Rect{0, 0, 10, 10}, 1, kWhite); }, 24},
        {"strokeRect of thickness 0", [] { strokeRect(Rect{0, 0, 10, 10}, 0, kWhite); }, 0},
        {"outlineRect", [] { outlineRect(0, 0, 10, 10, kWhite); }, 24},
        {"fillRoundedRect 4", [] { fillRoundedRect(Rect{0, 0, 40, 20}, 1, 4, kWhite); }, 60},
        {"fillRoundedRect 0 segments", [] { fillRoundedRect(Rect{0, 0, 40, 20}, 1, 0, kWhite); }, 6},
        {"fillRoundedRect roundness 0", [] { fillRoundedRect(Rect{0, 0, 40, 20}, 0, 4, kWhite); }, 6},
        {"fillRoundedRect 40 segments", [] { fillRoundedRect(Rect{0, 0, 40, 20}, 1, 40, kWhite); }, 12 * 17},
        {"fillCircle r 3", [] { fillCircle({0, 0}, 3.0f, kWhite); }, 3 * 10},
        {"fillCircle r 3.01", [] { fillCircle({0, 0}, 3.01f, kWhite); }, 3 * 14},
        {"fillCircle r 8", [] { fillCircle({0, 0}, 8.0f, kWhite); }, 3 * 14},
        {"fillCircle r 20", [] { fillCircle({0, 0}, 20.0f, kWhite); }, 3 * 20},
        {"fillCircle r 45", [] { fillCircle({0, 0}, 45.0f, kWhite); }, 3 * 28},
        {"fillCircle r 45.5", [] { fillCircle({0, 0}, 45.5f, kWhite); }, 3 * 36},
        {"fillCircle r 0", [] { fillCircle({0, 0}, 0.0f, kWhite); }, 0},
        {"fillEllipse", [] { fillEllipse(0, 0, 5, 3, kWhite); }, 108},
        {"outlineEllipse", [] { outlineEllipse(0, 0, 5, 3, kWhite); }, 216},
        {"outlineCircle r 0", [] { outlineCircle({0, 0}, 0, kWhite); }, 0},
        {"strokeCircle r 80", [] { strokeCircle({0, 0}, 80.0f, 4, kWhite); }, 6 * 32},
        {"strokeCircle r 80.5", [] { strokeCircle({0, 0}, 80.5f, 4, kWhite); }, 6 * 64},
        {"strokeCircle closing to a disc", [] { strokeCircle({0, 0}, 10.0f, 20, kWhite); }, 3 * 32},
        {"fillPie", [] { fillPie({0, 0}, 5, 0, 90, 7, kWhite); }, 21},
        {"fillPie without segments", [] { fillPie({0, 0}, 5, 0, 90, 0, kWhite); }, 0},
        {"fillPie of radius 0", [] { fillPie({0, 0}, 0, 0, 90, 7, kWhite); }, 0},
        {"fillArc 0-30 band", [] { fillArc({0, 0}, 5, 10, 0, 30, kWhite); }, 6 * 8},
        {"fillArc 0-30 pie", [] { fillArc({0, 0}, 0, 10, 0, 30, kWhite); }, 3 * 8},
        {"fillArc 0-360", [] { fillArc({0, 0}, 5, 10, 0, 360, kWhite); }, 6 * 45},
        {"fillArc backwards", [] { fillArc({0, 0}, 5, 10, 100, -100, kWhite); }, 6 * 25},
        {"fillArc equal angles", [] { fillArc({0, 0}, 5, 10, 40, 40, kWhite); }, 0},
        {"fillArc of an absurd span", [] { fillArc({0, 0}, 5, 10, 0, 1e12f, kWhite); }, 0},
        {"fillArc of a NaN angle", [] { fillArc({0, 0}, 5, 10, 0, std::nanf(""), kWhite); }, 0},
        {"fillPie of too many segments", [] { fillPie({0, 0}, 5, 0, 90, 1 << 30, kWhite); }, 0},
        {"outlineEllipse at zoom 0", [] {
             setViewTransform(Camera{{0, 0}, {0, 0}, 0.0f});
             outlineEllipse(0, 0, 5, 3, kWhite);
         }, 0},
        {"fillRingSector", [] { fillRingSector({0, 0}, 5, 10, 0, 1, 9, kWhite); }, 54},
        {"fillRingSector without segments", [] { fillRingSector({0, 0}, 5, 10, 0, 1, 0, kWhite); }, 0},
        {"fillPolygon", [] { fillPolygon({0, 0}, 6, 5, 0, kWhite); }, 18},
        {"fillPolygon of 1 side", [] { fillPolygon({0, 0}, 1, 5, 0, kWhite); }, 9},
        {"strokePolygon", [] { strokePolygon({0, 0}, 5, 10, 0, 2, kWhite); }, 30},
        {"drawGlow", [] { drawGlow({0, 0}, 10, kWhite); }, 108},
    };
    // Each case starts its own frame so counts do not add up. The fixture relies on beginFrame
    // restoring the identity transform, so the zero-zoom camera of one case does not reach the
    // next.
    for (const auto& c : cases) {
        beginFrame();
        c.draw();
        EXPECT_EQ(list().vertexCount, c.vertices) << c.name;
    }
}

TEST_F(DrawTest, CircleAndArcPointsLieOnTheirRadiiAndClose) {
    const Vec2 c{100, -40};
    // A radius of 50 uses 36 triangles of (centre, rim, rim): vertex i is the centre when i % 3 ==
    // 0 and on the rim otherwise.
    fillCircle(c, 50.0f, kWhite);
    const int32_t n = list().vertexCount;
    ASSERT_EQ(n, 108);
    for (int32_t i = 0; i < n; ++i) {
        const float expected = i % 3 == 0 ? 0.0f : 50.0f;
        EXPECT_NEAR(distance(vertex(i), c), expected, 1e-3f) << i;
    }
    // The last rim point meets the first: no gap in the disc.
    EXPECT_NEAR(vertex(n - 1).x, vertex(1).x, 1e-3f);
    EXPECT_NEAR(vertex(n - 1).y, vertex(1).y, 1e-3f);

    // A band given with its radii swapped still spans 10..20.
    beginFrame();
    // Radii given as 20 then 10 are put in order before drawing.
    fillArc(c, 20, 10, 0, 90, kWhite);
    float lo = 1e9f, hi = 0;
    for (int32_t i = 0; i < list().vertexCount; ++i) {
        lo = std::min(lo, distance(vertex(i), c));
        hi = std::max(hi, distance(vertex(i), c));
    }
    EXPECT_NEAR(lo, 10.0f, 1e-3f);
    EXPECT_NEAR(hi, 20.0f, 1e-3f);
    // Start at 0 degrees (pointing right), end at 90 (pointing down: y grows downwards).
    EXPECT_NEAR(vertex(0).x, c.x + 10, 1e-3f);
    EXPECT_NEAR(vertex(list().vertexCount - 1).y, c.y + 10, 1e-3f);

    // A stroke wider than twice its radius is a disc of r + width / 2.
    beginFrame();
    // A width of 30 on radius 10 exceeds 2 × 10, so the ring closes into a disc of radius 10 + 15
    // = 25.
    strokeCircle(c, 10, 30, kWhite);
    EXPECT_NEAR(distance(vertex(1), c), 25.0f, 1e-3f);
    EXPECT_NEAR(distance(vertex(0), c), 0.0f, 1e-3f);
}

TEST_F(DrawTest, StrokeRectBarsStopAtHalfTheSmallerSide) {
    // A thickness of 5 exceeds half the 4-unit height, so each bar is 2 thick. The side bars,
    // fitted between the top and bottom bars, have no height.
    strokeRect(Rect{0, 0, 10, 4}, 5, kWhite);
    ASSERT_EQ(list().vertexCount, 24);
    // Top bar: (0,0)-(10,2); bottom bar: (0,2)-(10,4); the side bars are empty (2 to 2).
    EXPECT_EQ(vertex(2).x, 10.0f);
    EXPECT_EQ(vertex(2).y, 2.0f);
    EXPECT_EQ(vertex(6).y, 2.0f);
    EXPECT_EQ(vertex(8).y, 4.0f);
    EXPECT_EQ(vertex(12).y, vertex(14).y);  // left bar has no height
    EXPECT_EQ(vertex(13).x, 2.0f);          // and is 2 wide

    // No pixel twice: the four bars of a 10 x 10 frame cover 100 - 36 square units.
    beginFrame();
    strokeRect(Rect{0, 0, 10, 10}, 2, kWhite);
    // Sums the areas of the eight triangles. The four bars of a 10 × 10 rect at thickness 2 cover
    // 100 − 6 × 6 = 64 only if no bar overlaps another.
    float area = 0;
    for (int32_t i = 0; i < 24; i += 3) {
        const Vertex2D &a = vertex(i), &b = vertex(i + 1), &c = vertex(i + 2);
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    EXPECT_FLOAT_EQ(area, 64.0f);
}

TEST_F(DrawTest, OutlineRectIsOnePointWideAtAnyZoom) {
    // At zoom 2, one point is 0.5 world units, so the top bar spans 1 point on screen.
    setViewTransform(Camera{{0, 0}, {0, 0}, 2.0f});
    outlineRect(0, 0, 10, 10, kWhite);
    ASSERT_EQ(list().vertexCount, 24);
    EXPECT_FLOAT_EQ(vertex(2).y - vertex(0).y, 1.0f);  // 0.5 world units, one point
}

TEST_F(DrawTest, RoundedRectCornersSitOnTheirRadius) {
    // Roundness 1 on a 40 × 20 rect gives corners of radius 10, half the shorter side, so the top
    // and bottom corner centres coincide at y 10. Four segments per corner give 5 rim points each:
    // 20 triangles, 60 vertices.
    fillRoundedRect(Rect{0, 0, 40, 20}, 1, 4, kWhite);
    ASSERT_EQ(list().vertexCount, 60);
    // Triangle i: (centre, P(i), P(i+1)); P(0) points left from the top-left corner centre.
    EXPECT_FLOAT_EQ(vertex(0).x, 20.0f);
    EXPECT_FLOAT_EQ(vertex(0).y, 10.0f);
    EXPECT_NEAR(vertex(1).x, 0.0f, 1e-4f);
    EXPECT_NEAR(vertex(1).y, 10.0f, 1e-4f);
    // P(4) is the top of that corner, P(5) the top of the top-right corner: a straight edge.
    EXPECT_NEAR(vertex(3 * 4 + 1).x, 10.0f, 1e-4f);
    EXPECT_NEAR(vertex(3 * 4 + 1).y, 0.0f, 1e-4f);
    EXPECT_NEAR(vertex(3 * 5 + 1).x, 30.0f, 1e-4f);
    EXPECT_NEAR(vertex(3 * 5 + 1).y, 0.0f, 1e-4f);
    const Vec2 centres[4] = {{10, 10}, {30, 10}, {30, 10}, {10, 10}};
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_NEAR(distance(vertex(3 * i + 1), centres[i / 5]), 10.0f, 1e-4f) << i;
    // The fan closes on the first point.
    EXPECT_NEAR(vertex(59).x, vertex(1).x, 1e-4f);
    EXPECT_NEAR(vertex(59).y, vertex(1).y, 1e-4f);
}

TEST_F(DrawTest, GlowFadesToNothingAtItsRim) {
    // Centre vertices keep the colour's alpha of 0xC0, and rim vertices get 0, with red, green and
    // blue unchanged.
    drawGlow({5, 5}, 10, 0xC0112233u);
    ASSERT_EQ(list().vertexCount, 108);
    for (int32_t i = 0; i < 108; ++i) {
        const Vertex2D& v = vertex(i);
        EXPECT_EQ(v.r, 0x33);
        EXPECT_EQ(v.b, 0x11);
        EXPECT_EQ(v.a, i % 3 == 0 ? 0xC0 : 0) << i;
    }
}

TEST_F(DrawTest, LinesAndGradientsFollowTheirVertexOrder) {
    drawLine({0, 0}, {10, 0}, 4, kWhite);
    // Quad a - n, a + n, b + n, b - n with n = (0, 2).
    const float expected[6][2] = {{0, -2}, {0, 2}, {10, 2}, {0, -2}, {10, 2}, {10, -2}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(vertex(i).x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(vertex(i).y, expected[i][1]) << i;
    }
    beginFrame();
    // H puts the first colour on the left edge and the second on the right; V puts the first on
    // top. The triangles run (top-left, top-right, bottom-right) then (top-left, bottom-right,
    // bottom-left), which gives the red sequence below.
    fillRectGradientH(0, 0, 1, 1, 0xFF000001u, 0xFF000002u);
    fillRectGradientV(0, 0, 1, 1, 0xFF000003u, 0xFF000004u);
    const uint8_t reds[12] = {1, 2, 2, 1, 2, 1, 3, 3, 4, 3, 4, 4};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(vertex(i).r, reds[i]) << i;
}

TEST_F(DrawTest, RenderTextureQuadSelectsItsTextureThenTheAtlas) {
    // An empty RenderTexture names no texture, so no quad is drawn.
    drawRenderTexture(RenderTexture{});
    EXPECT_EQ(list().vertexCount, 0);
    // A 64 × 32 texture draws a quad from (0, 0) to its size, with UV from 0 to 1 and opaque
    // white. The fillRect that follows opens a new command on the atlas.
    drawRenderTexture(RenderTexture{2, 64, 32});
    fillRect(0, 0, 1, 1, kWhite);
    ASSERT_EQ(list().commands.size(), 2u);
    EXPECT_EQ(list().commands[0].texture, 2);
    EXPECT_EQ(list().commands[1].texture, kAtlasTexture);
    EXPECT_EQ(vertex(2).x, 64.0f);
    EXPECT_EQ(vertex(2).y, 32.0f);
    EXPECT_EQ(vertex(2).u, 1.0f);
    EXPECT_EQ(vertex(5).u, 0.0f);
    EXPECT_EQ(vertex(5).v, 1.0f);
    EXPECT_EQ(vertex(5).a, 255);
}

TEST_F(DrawTest, WithoutARendererTargetsAreRefusedAndDrawingStaysOnTheScreen) {
    // With no backend set, initRenderer fails and targets come back with id −1 and size 0. Binding
    // such a target leaves drawing on the screen, and endFrame reports failure.
    EXPECT_FALSE(initRenderer(nullptr));
    RenderTexture t = createRenderTexture(64, 64);
    EXPECT_EQ(t.id, -1);
    EXPECT_EQ(t.width, 0);
    setDrawTarget(t);
    EXPECT_EQ(&currentDrawList(), &screenDrawList());
    EXPECT_FALSE(endFrame(nullptr));
}

TEST_F(DrawTest, TargetsRouteThroughTheRenderer) {
    FakeBackend fake;
    setRenderBackend(&fake);
    ASSERT_TRUE(initRenderer(nullptr));
    // The atlas is 128 × 132 at four bytes per texel, and every byte after the first 128 rows is
    // 255.
    EXPECT_EQ(fake.atlasWidth, 128);
    EXPECT_EQ(fake.atlasHeight, 132);
    ASSERT_EQ(fake.atlas.size(), 128u * 132u * 4u);
    for (size_t i = 128u * 128u * 4u; i < fake.atlas.size(); ++i) ASSERT_EQ(fake.atlas[i], 255) << i;
    beginFrame();
    EXPECT_EQ(fake.frames, 1);

    // Targets get backend ids in order, 0 then 1. A zero width is refused with −1.
    RenderTexture a = createRenderTexture(64, 32);
    RenderTexture b = createRenderTexture(16, 16);
    EXPECT_EQ(a.id, 0);
    EXPECT_EQ(a.width, 64);
    EXPECT_EQ(a.height, 32);
    EXPECT_EQ(b.id, 1);
    EXPECT_EQ(createRenderTexture(0, 10).id, -1);

    setDrawTarget(b);
    fillRect(0, 0, 1, 1, kWhite);
    EXPECT_EQ(fake.targets[1].vertexCount, 6);
    EXPECT_EQ(list().vertexCount, 0);
    // An id the backend does not hold sends drawing back to the screen.
    setDrawTarget(17);  // unknown: the screen
    EXPECT_EQ(&currentDrawList(), &screenDrawList());

    setDrawTarget(a);
    // Release resets the handle to id −1 and size 0. The second call therefore passes no id to the
    // backend, and released holds only 0.
    releaseRenderTexture(a);  // the current target goes: drawing returns to the screen
    EXPECT_EQ(a.id, -1);
    EXPECT_EQ(a.width, 0);
    fillRect(0, 0, 1, 1, kWhite);
    EXPECT_EQ(list().vertexCount, 6);
    releaseRenderTexture(a);  // a second release does nothing
    EXPECT_EQ(fake.released, std::vector<int32_t>{0});

    drawToScreen();
    setDrawTarget(b);
    // beginFrame returns drawing to the screen even while a target is bound, and the backend
    // empties the targets' lists.
    beginFrame();  // a new frame starts on the screen
    EXPECT_EQ(&currentDrawList(), &screenDrawList());
    EXPECT_EQ(fake.targets[1].vertexCount, 0);
    EXPECT_TRUE(endFrame("shot.png"));
    EXPECT_STREQ(fake.lastPath, "shot.png");
    shutdownRenderer();
    EXPECT_EQ(fake.shutdowns, 1);
}

// A DrawList owns its vertex buffer. Moving it hands over the pointer and leaves the source with
// no buffer and capacity 0. freeMemory releases the buffer and zeroes the count.
TEST(DrawListMemory, MovingAListHandsOverItsVertices) {
    DrawList a;
    setCurrentDrawList(&a);
    fillRect(0, 0, 1, 1, kWhite);
    // The list is detached from drawing before it is moved, so the current-list pointer does not
    // stay on a moved-from list.
    setCurrentDrawList(nullptr);
    const Vertex2D* memory = a.vertices;
    DrawList b(std::move(a));
    EXPECT_EQ(b.vertices, memory);
    EXPECT_EQ(b.vertexCount, 6);
    EXPECT_EQ(b.commands.size(), 1u);
    EXPECT_EQ(a.vertices, nullptr);
    EXPECT_EQ(a.vertexCapacity, 0);
    DrawList c;
    c = std::move(b);
    EXPECT_EQ(c.vertices, memory);
    EXPECT_EQ(b.vertices, nullptr);
    c.freeMemory();
    EXPECT_EQ(c.vertices, nullptr);
    EXPECT_EQ(c.vertexCount, 0);
}
