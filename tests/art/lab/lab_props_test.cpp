// The lab's props and the equipment layer: which drawer a prop kind gets, the blinking of the
// caged specimens, and how far outside the view a piece of equipment is still drawn.
#include <gtest/gtest.h>

#include "tests/art/lab/lab_scene.h"

namespace {

using art::LabArt;
using lab_test::Scene;
using testing_support::sketchMap;

constexpr int32_t kLabLevel = 7;

// Builds a prop from 3, 2 and the given kind and captures every vertex drawProp emits for it; the
// clock defaults to one second so time-driven details sit at the same phase on every call.
Capture drawPropOfKind(Scene& s, uint8_t kind, uint32_t hash, float clock = 1.0f) {
    const Prop prop{3, 2, kind};
    return capture(s.world, [&] { s.art.drawProp(s.view(clock), prop, hash); });
}

TEST(LabProps, KindsWithoutALookOfTheirOwnArePlants) {
    Scene s(sketchMap({"......", "......", "......"}, kLabLevel));
    for (const uint32_t hash : {0x12345678u, 0x9abcdef1u}) {
        // Kind 5 is the reference plant: with the same hash, kinds 1, 6, 7, 8 and 255 must emit
        // exactly the same vertices, and kinds 0, 2, 3 and 4 must not.
        const Capture plant = drawPropOfKind(s, 5, hash);
        for (const uint8_t kind : {1, 6, 7, 8, 255}) EXPECT_TRUE(drawPropOfKind(s, kind, hash).sameAs(plant)) << int(kind);
        for (const uint8_t kind : {0, 2, 3, 4}) EXPECT_FALSE(drawPropOfKind(s, kind, hash).sameAs(plant)) << int(kind);
    }
}

TEST(LabProps, CagedSpecimensBlinkShutFor375MillisecondsOfEvery7AndAHalfSeconds) {
    Scene s(sketchMap({"......", "......", "......"}, kLabLevel));
    const Color eyeGlow = withAlpha(0xff3aff9cu, 0.25f);
    const auto eyesOpen = [&](uint32_t hash, float clock) {
        // Each sample resets the frame and empties the deferred glows first, so only this one
        // draw's glows are searched for the eye colour.
        setRenderBackend(nullptr);
        beginFrame();
        s.world.deferredGlows.clear();
        s.art.drawProp(s.view(clock), Prop{3, 2, 0}, hash);
        return std::any_of(s.world.deferredGlows.begin(), s.world.deferredGlows.end(),
                           [&](const QueuedGlow& g) { return g.color == eyeGlow; });
    };
    for (const uint32_t hash : {0x3u, 0xABCDEF07u, 0x13572467u}) {
        // The sample hashes all have both low bits set, the crates this test expects to hold a
        // specimen; the assertion stops a bad sample from quietly testing a plain crate.
        ASSERT_EQ(hash & 3u, 3u);
        int32_t shut = 0;
        constexpr int32_t kSamples = 3000;
        for (int32_t i = 0; i < kSamples; ++i)
            if (!eyesOpen(hash, 20.0f + 7.5f * static_cast<float>(i) / kSamples)) ++shut;
        EXPECT_NEAR(static_cast<float>(shut) / kSamples, 0.375f / 7.5f, 0.002f) << std::hex << hash;
    }
    // Any other crate is a plain hazard crate: nothing inside to look out.
    for (const uint32_t hash : {0x0u, 0x1u, 0x2u, 0xFFFFFFFEu})
        for (int32_t i = 0; i < 100; ++i) EXPECT_FALSE(eyesOpen(hash, 0.1f * static_cast<float>(i)));
}

TEST(LabEquipment, APieceIsDrawnUntilHalfItsWidthAnd80UnitsOutOfView) {
    Scene s(sketchMap({"......", "......", "......"}, kLabLevel));
    s.area = lab_test::areaOver(0.0f, 0.0f, 1000.0f, 600.0f);
    const VisibleArea& a = s.area;
    struct Case {
        uint8_t kind;
        int32_t cells;
    };
    for (const Case c : {Case{art::kLabCoilPair, 4}, Case{art::kLabRobotArm, 2}, Case{art::kLabChalkboard, 3}}) {
        // Half a piece is 20 units per cell, so a 4-cell coil pair has half 80 and margin 160;
        // this view ends at x1 = 1020, so a centre at 1179 is drawn and one at 1181 is not.
        const float half = 20.0f * static_cast<float>(c.cells);
        const float margin = half + 80.0f;
        struct Spot {
            float cx;
            float y;
            bool drawn;
        };
        // Vertically the cut-off lies 20 units lower than the margin on both sides, so spots 19
        // and 21 units past it fall on either side of it.
        const Spot spots[] = {
            {a.x1 + margin - 1.0f, 300.0f, true},  {a.x1 + margin + 1.0f, 300.0f, false},
            {a.x0 - margin + 1.0f, 300.0f, true},  {a.x0 - margin - 1.0f, 300.0f, false},
            {500.0f, a.y1 + margin + 19.0f, true}, {500.0f, a.y1 + margin + 21.0f, false},
            {500.0f, a.y0 - margin + 21.0f, true}, {500.0f, a.y0 - margin + 19.0f, false},
        };
        for (const Spot& spot : spots) {
            s.art.equipment = {LabArt::EquipmentItem{c.kind, 0, spot.cx - half, spot.cx + half, spot.y, 0x5eedu}};
            const Capture cap = capture(s.world, [&] { s.art.drawOverTiles(s.view(2.0f)); });
            EXPECT_EQ(cap.count() > 0, spot.drawn) << "kind " << int(c.kind) << " at " << spot.cx << ", " << spot.y;
        }
    }
    // A piece at 400 to 560, 300 is well inside the view, so its kind is the only reason left for
    // it to draw nothing.
    s.art.equipment = {LabArt::EquipmentItem{7, 0, 400.0f, 560.0f, 300.0f, 1u}};
    EXPECT_EQ(capture(s.world, [&] { s.art.drawOverTiles(s.view(2.0f)); }).count(), 0) << "an unknown kind draws nothing";
}

}  // namespace
