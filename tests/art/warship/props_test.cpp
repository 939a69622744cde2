// The props in naval dress: which look each kind and hash gets, which looks move with the clock,
// and how far each reaches out of its cell.
#include "tests/art/warship/warship_scene.h"

namespace {

using art::WarshipArt;
using warship_test::Scene;

Capture drawProp(Scene& s, uint8_t kind, uint32_t hash, float clock) {
    const Prop prop{3, 2, kind};
    return capture(s.world, [&] { s.art.drawProp(s.view(clock), prop, hash); });
}

TEST(WarshipProps, EachPropKeepsItsLookAndOnlyTheRadarAndRangefinderMove) {
    Scene s(warship_test::sketch({"......", "......", "......"}));
    struct Case {
        const char* what;
        uint8_t kind;
        uint32_t hash;
        bool moves;
        bool glows;
    };
    const Case cases[] = {
        {"open shell box", 0, 0x18u, false, false},      {"closed ammunition box", 0, 0x0Bu, false, false},
        {"capstan", 2, 0x40u, false, false},             {"radio set", 2, 0x41u, false, false},
        {"locker, right door open", 3, 0x20u, false, false}, {"locker, right door shut", 3, 0x30u, false, false},
        {"radar console", 4, 0x1234u, true, true},        {"rangefinder", 4, 0x1235u, true, false},
        {"mooring bitts", 5, 0x77u, false, false},       {"coil of rope", 5, 0x76u, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Capture a = drawProp(s, c.kind, c.hash, 1.0f);
        // A queued glow is drawn additively after the prop itself.
        EXPECT_EQ(a.additiveVertices() > 0, c.glows);
        const Capture b = drawProp(s, c.kind, c.hash, 1.0f);
        const Capture later = drawProp(s, c.kind, c.hash, 4.5f);
        ASSERT_GT(a.count(), 0);
        EXPECT_TRUE(a.sameAs(b));
        EXPECT_EQ(!a.sameAs(later), c.moves);
        // Within the cell at (120, 80), a unit or two of rims aside; the radio's aerial reaches
        // above it.
        const float top = c.kind == 2 && (c.hash & 1u) ? 80.0f - 4.0f - 1.0f : 80.0f - 2.0f;
        for (size_t i = 0; i < later.vertices.size() - static_cast<size_t>(later.additiveVertices()); ++i) {
            const Vertex2D& v = later.vertices[i];
            ASSERT_GE(v.x, 120.0f - 2.0f);
            ASSERT_LE(v.x, 160.0f + 2.0f);
            ASSERT_GE(v.y, top);
            ASSERT_LE(v.y, 120.0f + 2.0f);
        }
        if (c.kind == 2 && (c.hash & 1u)) {
            float highest = 1e9f;
            for (const Vertex2D& v : a.vertices) highest = std::min(highest, v.y);
            EXPECT_LT(highest, 80.0f - 3.0f);
        }
    }
    // The two ammunition boxes and the two lockers differ.
    EXPECT_FALSE(drawProp(s, 0, 0x18u, 0.0f).sameAs(drawProp(s, 0, 0x0Bu, 0.0f)));
    EXPECT_FALSE(drawProp(s, 3, 0x20u, 0.0f).sameAs(drawProp(s, 3, 0x30u, 0.0f)));
}

TEST(WarshipProps, AnyOtherKindIsDressedAsAPlant) {
    Scene s(warship_test::sketch({"....", "....", "...."}));
    for (const uint32_t hash : {0x77u, 0x76u})
        for (const uint8_t kind : {1, 6, 7, 8, 255}) EXPECT_TRUE(drawProp(s, kind, hash, 2.0f).sameAs(drawProp(s, 5, hash, 2.0f))) << int(kind);
    EXPECT_FALSE(drawProp(s, 5, 0x77u, 2.0f).sameAs(drawProp(s, 5, 0x76u, 2.0f)));
}

}  // namespace
