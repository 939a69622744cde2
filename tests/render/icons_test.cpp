/*
 * Checks the vector icons by drawing each one into a fresh frame and measuring its vertices.
 * measure turns a draw into an Extent, holding the vertex count and bounding box, and insideSquare
 * tests that against the icon's square; most tests run through these two. Powerup, gear and bag
 * icons are swept over their ids and parameters, and drawLootIcon must match the icon for its item
 * kind byte for byte.
 */
#include "render/icons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "render/draw.h"
#include "render/loot_look.h"

namespace {

// The bounds start inverted at plus and minus 1e9, so the first vertex sets them.
struct Extent {
    int32_t vertices = 0;
    bool finite = true;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

// Draws into a fresh frame and measures what was drawn.
template <typename Draw>
Extent measure(Draw draw) {
    // Resets the backend and the frame on each call, so one test can measure many draws.
    setRenderBackend(nullptr);
    beginFrame();
    draw();
    Extent e;
    const DrawList& l = screenDrawList();
    e.vertices = l.vertexCount;
    for (int32_t i = 0; i < l.vertexCount; ++i) {
        const Vertex2D& v = l.vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) e.finite = false;
        e.x0 = std::min(e.x0, v.x);
        e.y0 = std::min(e.y0, v.y);
        e.x1 = std::max(e.x1, v.x);
        e.y1 = std::max(e.y1, v.y);
    }
    return e;
}

// The icon stays inside the square of its size around its centre; the vest's collar pokes out of
// it by 2 %.
::testing::AssertionResult insideSquare(const Extent& e, Vec2 c, float size) {
    // Half side with 2.1 % slack: at size 40 this allows 20.42 either side of the centre.
    const float h = 1.021f * size / 2.0f;
    if (e.vertices == 0) return ::testing::AssertionFailure() << "nothing drawn";
    if (e.vertices > 3000) return ::testing::AssertionFailure() << e.vertices << " vertices";
    if (!e.finite) return ::testing::AssertionFailure() << "non-finite vertex";
    if (e.x0 < c.x - h || e.x1 > c.x + h || e.y0 < c.y - h || e.y1 > c.y + h)
        return ::testing::AssertionFailure() << "extent " << e.x0 << ".." << e.x1 << " x " << e.y0 << ".." << e.y1;
    return ::testing::AssertionSuccess();
}

// Builds a GearItem from slot, quality, role and level, with its other fields left at their
// defaults.
GearItem gear(uint8_t slot, uint8_t quality, uint8_t role, uint8_t level) {
    GearItem g;
    g.slot = slot;
    g.quality = quality;
    g.role = role;
    g.level = level;
    return g;
}

const Vec2 kCentre{200.0f, 150.0f};

}  // namespace

TEST(Icons, EveryPowerupIconStaysInItsSquare) {
    for (uint8_t icon = 0; icon < kIconCount; ++icon) {
        // At size 12 the reach check needs more than 3.6 units on at least one side.
        for (float size : {12.0f, 48.0f}) {
            const Extent e = measure([&] { drawPowerupIcon(icon, kCentre, size, 0xFF3DD2FFu); });
            EXPECT_TRUE(insideSquare(e, kCentre, size)) << "icon " << int(icon) << " size " << size;
            // Icons fill their square: each reaches at least 0.6 of the half size from the centre.
            EXPECT_GT(std::max({kCentre.x - e.x0, e.x1 - kCentre.x, kCentre.y - e.y0, e.y1 - kCentre.y}), 0.3f * size)
                << int(icon);
        }
    }
    // Ids 17, 18 and 255 are ignored and draw nothing.
    for (uint8_t icon : {17, 18, 255}) EXPECT_EQ(measure([&] { drawPowerupIcon(icon, kCentre, 40, kWhite); }).vertices, 0);
}

TEST(Icons, IconsAreShadedFromTheirColour) {
    const Color c = 0xFF4080C0u;
    setRenderBackend(nullptr);
    beginFrame();
    drawPowerupIcon(kIconShieldCell, kCentre, 40, c);  // dark casing and main-colour bars only
    const DrawList& l = screenDrawList();
    // Each vertex must be exactly c or its 0.45 shade; any blend between the two fails.
    const Color dark = scaleColor(c, 0.45f);
    for (int32_t i = 0; i < l.vertexCount; ++i) {
        const Vertex2D& v = l.vertices[i];
        const Color got = packColor(v.r, v.g, v.b, v.a);
        EXPECT_TRUE(got == c || got == dark) << std::hex << got;
    }
}

TEST(Icons, GearIconsOfEverySlotRoleAndQuality) {
    // 7 slots, 3 roles and 3 qualities give 63 icons, all at level 5.
    for (uint8_t slot = 0; slot < 7; ++slot)
        for (uint8_t role = 0; role < 3; ++role)
            for (uint8_t quality = 0; quality < 3; ++quality) {
                const Extent e = measure([&] { drawGearIcon(kCentre, 40.0f, gear(slot, quality, role, 5)); });
                EXPECT_TRUE(insideSquare(e, kCentre, 40.0f)) << int(slot) << " " << int(role) << " " << int(quality);
            }
    // Level 0 marks an empty piece.
    EXPECT_EQ(measure([] { drawGearIcon(kCentre, 40.0f, gear(1, 1, 1, 0)); }).vertices, 0) << "an empty piece";
    // Slots past the five draw the shield generator.
    EXPECT_EQ(measure([] { drawGearIcon(kCentre, 40.0f, gear(6, 1, 1, 3)); }).vertices,
              measure([] { drawGearIcon(kCentre, 40.0f, gear(2, 1, 1, 3)); }).vertices);
}

TEST(Icons, BagIconsGrowWithTheirSize) {
    // Even sizes 4 to 16 and rarities 0 to 3 give 28 bags.
    for (uint8_t size = 4; size <= 16; size += 2)
        for (uint8_t rarity = 0; rarity < 4; ++rarity) {
            const Extent e = measure([&] { drawBagIcon(kCentre, 40.0f, Bag{size, rarity}); });
            EXPECT_TRUE(insideSquare(e, kCentre, 40.0f)) << int(size) << " " << int(rarity);
        }
    // Body outline from -0.66 e to 0.84 e: e is 16 for a 4-slot bag at icon size 40, 20 for 16 slots.
    const Extent small = measure([] { drawBagIcon(kCentre, 40.0f, Bag{4, 0}); });
    const Extent large = measure([] { drawBagIcon(kCentre, 40.0f, Bag{16, 0}); });
    // A width of 1.4 e is 22.4 for 4 slots and 28 for 16; the bottom lies 0.84 * 20 = 16.8 below
    // the centre.
    EXPECT_NEAR(small.x1 - small.x0, 1.4f * 16.0f, 0.01f);
    EXPECT_NEAR(large.x1 - large.x0, 1.4f * 20.0f, 0.01f);
    EXPECT_NEAR(large.y1 - kCentre.y, 0.84f * 20.0f, 0.01f);
    EXPECT_GT(measure([] { drawBagIcon(kCentre, 40.0f, Bag{8, 3}); }).vertices,
              measure([] { drawBagIcon(kCentre, 40.0f, Bag{8, 2}); }).vertices)
        << "the purple bag adds its gold line";
    // Odd sizes, sizes outside 4 to 16, and rarity 4 draw nothing.
    for (const Bag& bad : {Bag{5, 0}, Bag{8, 4}, Bag{2, 0}, Bag{18, 1}, Bag{0, 0}})
        EXPECT_EQ(measure([&] { drawBagIcon(kCentre, 40.0f, bad); }).vertices, 0) << int(bad.size) << " " << int(bad.rarity);
}

TEST(Icons, LootIconPicksTheIconOfItsKind) {
    // Copies the vertices so that two draws can be compared byte for byte.
    auto vertices = [](auto draw) {
        setRenderBackend(nullptr);
        beginFrame();
        draw();
        const DrawList& l = screenDrawList();
        return std::vector<Vertex2D>(l.vertices, l.vertices + l.vertexCount);
    };
    auto same = [](const std::vector<Vertex2D>& a, const std::vector<Vertex2D>& b) {
        // Two empty lists never match, so draws that both emit nothing cannot pass.
        return a.size() == b.size() && !a.empty() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex2D)) == 0;
    };
    const GearItem g = gear(4, 2, 1, 8);
    EXPECT_TRUE(same(vertices([&] { drawLootIcon(kCentre, 30, Item::fromGear(g)); }),
                     vertices([&] { drawGearIcon(kCentre, 30, g); })));
    EXPECT_TRUE(same(vertices([&] { drawLootIcon(kCentre, 30, Item::fromBag(Bag{10, 1})); }),
                     vertices([&] { drawBagIcon(kCentre, 30, Bag{10, 1}); })));
    // Supplies draw their powerup icon in fixed colours: shield cells in 0xFFFFE15C and rations in
    // 0xFF47B5FF.
    const Item cells = Item::fromSupplies(kSupplyCell, 4);
    EXPECT_TRUE(same(vertices([&] { drawLootIcon(kCentre, 30, cells); }),
                     vertices([&] { drawPowerupIcon(kIconShieldCell, kCentre, 30, 0xFFFFE15Cu); })));
    const Item rations = Item::fromSupplies(kSupplyRation, 4);
    EXPECT_TRUE(same(vertices([&] { drawLootIcon(kCentre, 30, rations); }),
                     vertices([&] { drawPowerupIcon(kIconRation, kCentre, 30, 0xFF47B5FFu); })));
    // A default Item draws nothing.
    EXPECT_TRUE(vertices([] { drawLootIcon(kCentre, 30, Item{}); }).empty());
}
