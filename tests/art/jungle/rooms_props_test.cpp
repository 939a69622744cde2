// The jungle's set pieces in rooms and its props.
#include <gtest/gtest.h>

#include "tests/art/jungle/jungle_scene.h"

using namespace jungle_test;

namespace {

// Prop kind these tests place as logs. The two colours below are the markers the log test looks
// for: one where a row of logs starts on the left, one for the cut face where it ends on the
// right.
constexpr uint8_t kLog = 2;
constexpr Color kLogLeftEnd = 0xFF50769Au;
constexpr Color kLogCutFace = 0xFF5C8AAEu;

// Records the drawing of one prop, looked up by its index in the map's list. The seed handed to
// drawProp is hashed from the prop's cell and the map's seed, so each prop's seed is tied to where
// it stands.
Drawn drawPropAt(Scene& scene, JungleArt& art, int32_t index) {
    const Prop& p = scene.map.props[static_cast<size_t>(index)];
    return record(scene, [&] { art.drawProp(scene.view, p, hash3(p.col, p.row, static_cast<int32_t>(scene.map.seed))); });
}

}  // namespace

// Logs at columns 2, 3 and 4 of row 1 form one row. The left log shows only the left end, the
// right log only the cut face, and the middle log neither; all three carry one bark colour.
TEST(JungleProps, LogsSideBySideMakeOneTrunkAndABrokenOneShowsItsEndsAgain) {
    Scene scene(filledMap(7, 3, '.', 2024));
    const int32_t left = scene.map.addProp(2, 1, kLog);
    const int32_t middle = scene.map.addProp(3, 1, kLog);
    const int32_t right = scene.map.addProp(4, 1, kLog);
    scene.map.addProp(1, 1, 0);  // a crate beside a log does not join it
    JungleArt art;
    // The expected bark is hashed from one fixed cell rather than from each log's own cell, so the
    // check holds only if the whole row shares a single bark.
    const Color bark = earthTone(hash3(1, 3, static_cast<int32_t>(scene.map.seed)));
    struct Expect {
        int32_t prop;
        bool leftEnd, cutFace;
    };
    for (const Expect& e : {Expect{left, true, false}, Expect{middle, false, false}, Expect{right, false, true}}) {
        const Drawn d = drawPropAt(scene, art, e.prop);
        EXPECT_EQ(d.has(kLogLeftEnd), e.leftEnd) << e.prop;
        EXPECT_EQ(d.has(kLogCutFace), e.cutFace) << e.prop;
        EXPECT_TRUE(d.has(bark)) << "every log of a row has the row's bark";
    }
    // With column 3 emptied, the logs at columns 2 and 4 no longer touch, so each must now show
    // both of its ends.
    scene.map.removeProp(middle);
    const Drawn l = drawPropAt(scene, art, left);
    const Drawn r = drawPropAt(scene, art, right);
    EXPECT_TRUE(l.has(kLogLeftEnd) && l.has(kLogCutFace));
    EXPECT_TRUE(r.has(kLogLeftEnd) && r.has(kLogCutFace));
}

// For every seed tried, kind 5 and kind 9 (which has no look of its own) must give identical
// drawings, while kinds 0, 2, 3 and 4 must each differ from that drawing.
TEST(JungleProps, PlantsStandInForEveryKindWithoutALookOfItsOwn) {
    Scene scene(filledMap(3, 3, '.', 1));
    JungleArt art;
    for (const uint32_t s : {0u, 1u, 2u, 0xDEADBEEFu}) {
        const Drawn plant = record(scene, [&] { art.drawProp(scene.view, Prop{1, 1, 5}, s); });
        const Drawn unknown = record(scene, [&] { art.drawProp(scene.view, Prop{1, 1, 9}, s); });
        EXPECT_TRUE(plant.same(unknown)) << s;
        for (const uint8_t kind : {0, 2, 3, 4}) {
            const Drawn own = record(scene, [&] { art.drawProp(scene.view, Prop{1, 1, kind}, s); });
            EXPECT_FALSE(own.same(plant)) << int(kind);
        }
    }
}

// Kind 3 is the idol. The seeds step by 64 and the ORed 0x15 stays below 64, so s >> 6 counts 0 to
// 11. Eyes glow when that count is a multiple of 6: for example s = 384 gives 6. So 2 of the 12
// seeds watch, each with two glows.
TEST(JungleProps, OneIdolInSixWatchesWithGlowingEyes) {
    Scene scene(filledMap(3, 3, '.', 1));
    JungleArt art;
    scene.view.clock = 1.0f;
    int32_t glowing = 0;
    for (uint32_t s = 0; s < 64u * 12u; s += 64u) {
        const Drawn d = record(scene, [&] { art.drawProp(scene.view, Prop{1, 1, 3}, s | 0x15u); });
        const bool watches = (s >> 6) % 6u == 0u;
        EXPECT_EQ(d.glowsOf(0xFF40B0FFu), watches ? 2 : 0) << s;
        glowing += watches ? 1 : 0;
    }
    EXPECT_EQ(glowing, 2);
}

// Each case puts the kind under test at its index and a start or main room in the other slot, then
// draws only the room under test. Secret rooms get lanterns only when they are not the first room
// and the corridor exists. Only the start room gets the fire, plus one steam vent in scene.world.
TEST(JungleRooms, EachKindOfRoomGetsItsOwnSetPiece) {
    constexpr Color kAltar = 0xFF343D3Au;
    constexpr Color kSlab = 0xFF46353Au;
    constexpr Color kLantern = 0xFF362A2Eu;
    constexpr Color kAshes = 0xFF32373Au;
    TileMap base = sketch({
        "##############",
        "#......#.....#",
        "#......#.....#",
        "#............#",
        "#......#.....#",
        "#......#.....#",
        "#......#.....#",
        "##############",
    });
    struct Case {
        const char* name;
        uint8_t kind;
        int32_t index;   // the room's index in the list
        bool corridor;   // corridor index - 1 exists
        bool altar, shrine, lanterns, fire;
    };
    const Case cases[] = {
        {"last", RoomLast, 1, true, true, false, false, false},
        {"secret", RoomSecret, 1, true, false, true, true, false},
        {"secret, first room", RoomSecret, 0, true, false, true, false, false},
        {"secret, no corridor", RoomSecret, 1, false, false, true, false, false},
        {"start", RoomStart, 0, true, false, false, false, true},
        {"main", RoomMain, 1, true, false, false, false, false},
        {"side", RoomSide, 1, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        Scene scene(TileMap{base});
        testing_support::addSketchRoom(scene.map, 1, 1, 6, 6, c.index == 0 ? c.kind : uint8_t{RoomStart});
        testing_support::addSketchRoom(scene.map, 8, 1, 5, 6, c.index == 1 ? c.kind : uint8_t{RoomMain});
        scene.map.rooms[1].parent = 0;
        if (c.corridor) scene.map.corridors.push_back(Corridor{7, 3, 1, 1});
        JungleArt art;
        // scanLinks runs before drawRoom because it finds the camp that the start room's fire is
        // checked against.
        art.scanLinks(scene.map);
        const Room& room = scene.map.rooms[static_cast<size_t>(c.index)];
        const Drawn d = record(scene, [&] { art.drawRoom(scene.view, room, c.index); });
        EXPECT_EQ(d.has(kAltar), c.altar) << c.name;
        EXPECT_EQ(d.has(kSlab), c.shrine) << c.name;
        EXPECT_EQ(d.has(kLantern), c.lanterns) << c.name;
        EXPECT_EQ(d.has(kAshes), c.fire) << c.name;
        EXPECT_EQ(scene.world.steamVents.size(), c.fire ? 1u : 0u) << c.name;
        if (!c.altar && !c.shrine && !c.lanterns && !c.fire) {
            EXPECT_TRUE(d.vertices.empty()) << c.name;
        }
    }
}

// Both rooms are start rooms, but only the first can hold the camp: the second, split by a wall
// down column 10, has no free cell. Drawing the second must give nothing, so the fire follows the
// camp's room and not the room's kind.
TEST(JungleRooms, TheCampfireBurnsOnlyInTheStartRoomItWasFoundIn) {
    constexpr Color kAshes = 0xFF32373Au;
    Scene scene(sketch({
        "##############",
        "#......#.....#",
        "#......#.....#",
        "#......#.....#",
        "#......#.....#",
        "#......#.....#",
        "#......#.....#",
        "##############",
    }));
    testing_support::addSketchRoom(scene.map, 1, 1, 6, 6, RoomStart);
    // Too narrow for a camp: every candidate cell has a wall beside it.
    testing_support::addSketchRoom(scene.map, 8, 1, 5, 6, RoomStart);
    for (int32_t r = 1; r <= 6; ++r) scene.map.tiles[static_cast<size_t>(scene.map.cellIndex(10, r))] = TileWall;
    JungleArt art;
    art.scanLinks(scene.map);
    ASSERT_TRUE(art.hasCamp);
    EXPECT_TRUE(record(scene, [&] { art.drawRoom(scene.view, scene.map.rooms[0], 0); }).has(kAshes));
    EXPECT_TRUE(record(scene, [&] { art.drawRoom(scene.view, scene.map.rooms[1], 1); }).vertices.empty());
}
