// The reef's room markings and props.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/art/reef/reef_scene.h"

namespace {

using art::ReefArt;
using reef_test::countColour;
using reef_test::reefMap;
using reef_test::Scene;

// Every room sits at cell (2, 3), so a test can place its centre as ((2 + w/2) * 40, (3 + h/2) *
// 40); a 10 x 10 room centres on (280, 320).
Room roomOf(int32_t w, int32_t h, uint8_t kind) {
    Room r;
    r.x = 2;
    r.y = 3;
    r.w = w;
    r.h = h;
    r.kind = kind;
    return r;
}

// The first hash from start up with the property.
uint32_t hashWhere(const std::function<bool(uint32_t)>& wanted, uint32_t start = 0x1000u) {
    // Tries at most 100000 hashes; if none matches, it records a non-fatal failure and returns
    // start so the calling test still runs and reports.
    for (uint32_t h = start; h < start + 100000; ++h)
        if (wanted(h)) return h;
    ADD_FAILURE() << "no hash found";
    return start;
}

// The cases pin both clamps. The secret radius never leaves 90..210 here: 3x3 and 8x7 give 90,
// 14x20 and 20x40 give 210. The last room's radius spans 110..230, and at 12x12 it is smaller than
// the secret one (170 against 190).
TEST(ReefRooms, MarkingRadiiAreClampedToTheirRanges) {
    struct Case {
        int32_t w, h;
        float secret, last;
    };
    const Case cases[] = {{3, 3, 90.0f, 110.0f}, {14, 20, 210.0f, 210.0f}, {5, 8, 90.0f, 110.0f},
                          {12, 12, 190.0f, 170.0f}, {20, 40, 210.0f, 230.0f}, {8, 7, 90.0f, 110.0f}};
    for (const Case& c : cases) {
        // Exact float equality: the radius must land exactly on these values, not merely near
        // them.
        EXPECT_EQ(ReefArt::secretRoomRadius(roomOf(c.w, c.h, RoomSecret)), c.secret) << c.w << "x" << c.h;
        EXPECT_EQ(ReefArt::lastRoomRadius(roomOf(c.w, c.h, RoomLast)), c.last) << c.w << "x" << c.h;
    }
}

TEST(ReefRooms, OnlyTheSecretAndLastRoomsAreMarked) {
    Scene s(reefMap(std::vector<std::string>(20, std::string(20, '.'))));
    // Each kind is put on the map only while it is drawn, then popped, so every kind is drawn
    // against the same map.
    for (uint8_t kind = 0; kind <= 6; ++kind) {
        const Room room = roomOf(10, 10, kind);
        s.map.rooms.push_back(room);
        const Capture c = capture(s.world, [&] { s.art.drawRoom(s.view(1.5f), room, 0); });
        s.map.rooms.pop_back();
        const bool marked = kind == RoomSecret || kind == RoomLast;
        EXPECT_EQ(c.count() > 0, marked) << int(kind);
        EXPECT_TRUE(c.allFinite());
        if (!marked) continue;
        // The marking centres on the room: everything lies within its radius and the stones' reach.
        const Vec2 centre{(2.0f + 5.0f) * 40.0f, (3.0f + 5.0f) * 40.0f};
        const float radius = kind == RoomSecret ? ReefArt::secretRoomRadius(room) : ReefArt::lastRoomRadius(room);
        // The marking reaches at least its radius, and no more than 70 units past it.
        EXPECT_LE(c.reach(centre), radius + 70.0f) << int(kind);
        EXPECT_GE(c.reach(centre), radius) << int(kind);
    }
}

TEST(ReefRooms, OneStandingStoneInFourHasFallenOutwards) {
    // A last room whose stones' hashes we know: a fallen stone's shadow lies 16 units further out.
    Scene s(reefMap(std::vector<std::string>(20, std::string(20, '.'))));
    const Room room = roomOf(12, 12, RoomLast);
    s.map.rooms.push_back(room);
    const Capture c = capture(s.world, [&] { s.art.drawRoom(s.view(0.0f), room, 0); });
    const Vec2 centre{(2.0f + 6.0f) * 40.0f, (3.0f + 6.0f) * 40.0f};
    const float r = ReefArt::lastRoomRadius(room);
    int32_t fallen = 0;
    for (int32_t i = 0; i < 12; ++i) {
        // The test recomputes each of the 12 stones from the same hash: low two bits zero means
        // fallen, about one stone in four. A fallen stone's centre moves 16 units further out.
        const uint32_t m = hash3(i, 0, static_cast<int32_t>(s.map.seed ^ 0x5701u));
        const bool down = (m & 3u) == 0;
        fallen += down ? 1 : 0;
        const float a = 6.2831855f * static_cast<float>(i) / 12.0f + 0.13f;
        const float at = down ? r + 16.0f : r;
        // The glyph's glow is centred on the stone.
        const Vec2 p{centre.x + at * std::cos(a), centre.y + at * std::sin(a)};
        EXPECT_TRUE(reef_test::hasPoint(c, p, 0.01f)) << i << (down ? " fallen" : " standing");
    }
    // Without a fallen stone the fallen branch above would go unchecked, so the seed must produce
    // at least one.
    EXPECT_GT(fallen, 0) << "pick a seed with a fallen stone";
}

// marker is a colour whose presence must equal shown. clock defaults to one second.
struct PropCase {
    const char* what;
    uint8_t kind;
    std::function<bool(uint32_t)> hash;
    Color marker;
    bool shown;
    float clock = 1.0f;
};

TEST(ReefProps, EachKindAndHashDrawsItsPiece) {
    const Color lock = scaleColor(0xFF4ABCE2u, 0.8f);
    // crate(k) selects hashes with h % 3 == k. The chest is k = 0, and 1 and 2 are crates with and
    // without a broken corner.
    const auto crate = [](uint32_t k) { return [k](uint32_t h) { return h % 3u == k; }; };
    const auto odd = [](uint32_t h) { return (h & 1u) != 0; };
    const auto even = [](uint32_t h) { return (h & 1u) == 0; };
    // Kind 9 uses the same hash rule and marker as the anemone with its clownfish, so an unknown
    // kind must draw the clownfish too.
    const PropCase cases[] = {
        {"chest", 0, crate(0), lock, true},
        {"crate with a broken corner", 0, crate(1), 0xFF161C1Eu, true},
        {"intact crate", 0, crate(2), 0xFF161C1Eu, false},
        {"intact crate, no chest", 0, crate(2), lock, false},
        {"anchor", 2, odd, 0xFF444A5Au, true},
        {"no anchor", 2, even, 0xFF444A5Au, false},
        {"planks", 2, even, 0xFF26364Au, true},
        {"giant clam", 3, [](uint32_t h) { return ((h >> 3) & 3u) == 1u; }, 0xFFD84A7Au, true},
        {"machine box", 4, odd, 0xFF4C503Eu, true},
        {"diving helmet", 4, even, 0xFF366B8Cu, true},
        {"no helmet", 4, odd, 0xFF366B8Cu, false},
        {"anemone with its clownfish", 5, [](uint32_t h) { return (h & 1u) == 0 && (h & 0x200u) == 0; }, 0xFF2A7AF0u, true},
        {"anemone alone", 5, [](uint32_t h) { return (h & 1u) == 0 && (h & 0x200u) != 0; }, 0xFF2A7AF0u, false},
        {"corals, no fish", 5, odd, 0xFF2A7AF0u, false},
        {"any other kind is a reef clump", 9, [](uint32_t h) { return (h & 1u) == 0 && (h & 0x200u) == 0; }, 0xFF2A7AF0u, true},
    };
    Scene s(reefMap({"...", "...", "..."}));
    for (const PropCase& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t h = hashWhere(c.hash);
        Prop prop;
        prop.col = 1;
        prop.row = 1;
        prop.kind = c.kind;
        const Capture cap = capture(s.world, [&] { s.art.drawProp(s.view(c.clock), prop, h); });
        EXPECT_TRUE(cap.allFinite());
        EXPECT_GT(cap.count(), 0);
        EXPECT_EQ(countColour(cap, c.marker) > 0, c.shown);
        // Everything stays about its cell.
        EXPECT_LT(cap.reach(Vec2{60.0f, 60.0f}), 40.0f);
    }
}

TEST(ReefProps, ChestsStandAjarOverGoldOnEvenHashes) {
    Scene s(reefMap({"...", "...", "..."}));
    Prop prop;
    prop.col = 1;
    prop.row = 1;
    prop.kind = 0;
    constexpr Color kGap = 0xFF0A121Cu;
    // The gap under the lid and the keyhole, or the keyhole alone.
    for (const bool ajar : {true, false}) {
        // Ajar means an even hash. The keyhole alone makes 6 gap-coloured vertices, and the gap
        // under the lid adds 6 more.
        const uint32_t h = hashWhere([&](uint32_t x) { return x % 3u == 0 && ((x & 1u) == 0) == ajar; });
        const Capture c = capture(s.world, [&] { s.art.drawProp(s.view(1.0f), prop, h); });
        EXPECT_EQ(countColour(c, kGap), ajar ? 12 : 6);
    }
}

TEST(ReefProps, AClamShowsItsPearlOnlyWhileGapingWide) {
    Scene s(reefMap({"...", "...", "..."}));
    Prop prop;
    prop.col = 1;
    prop.row = 1;
    prop.kind = 3;
    constexpr Color kPearl = 0xFFE8EEF4u;
    for (const bool pearly : {true, false}) {
        const uint32_t h = hashWhere([&](uint32_t x) { return (x % 3u == 0) == pearly; });
        // The clocks of its widest and narrowest gape.
        const float phase = 6.2831855f * art::reef::hashUnit(h, 1);
        const float wide = (1.5707964f - phase + 6.2831855f * 4.0f) / 0.7f;
        const float narrow = wide + 3.1415927f / 0.7f;
        const Capture open = capture(s.world, [&] { s.art.drawProp(s.view(wide), prop, h); });
        const Capture shut = capture(s.world, [&] { s.art.drawProp(s.view(narrow), prop, h); });
        // A pearl needs both a hash with h % 3 == 0 and a wide gape. At the narrowest gape, no
        // hash shows one.
        EXPECT_EQ(countColour(open, kPearl) > 0, pearly);
        EXPECT_EQ(countColour(shut, kPearl), 0);
    }
}

}  // namespace
