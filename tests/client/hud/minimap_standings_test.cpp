// The minimap's rooms and marks, the standings table's rows and columns, and the shutdown banner.
#include <gtest/gtest.h>

#include "client/hud/minimap.h"
#include "client/hud/standings.h"
#include "drawn.h"
#include "support/map_session.h"

namespace {

// Builds a 6 by 5 room whose left edge is at x and whose top is at row 2. The five rooms of
// chainMap start at x 1, 10, 20, 30 and 40, so none overlaps another. A parent of -1 gives the
// room no parent.
Room room(int32_t x, int32_t parent, uint8_t kind) {
    Room r;
    r.x = x;
    r.y = 2;
    r.w = 6;
    r.h = 5;
    r.parent = parent;
    r.kind = kind;
    return r;
}

// Start room 0; 1 and 3 branch from 0; 2 from 1; the boss room 4 from 2.
TileMap chainMap() {
    TileMap map;
    map.width = 60;
    map.height = 12;
    map.rooms = {room(1, -1, RoomStart), room(10, 0, RoomMain), room(20, 1, RoomMain), room(30, 0, RoomSide),
                 room(40, 2, RoomLast)};
    // Sets four default corridor entries, one for each of the four parent links among the five
    // rooms.
    map.corridors.resize(4);
    map.lastRoom = 4;
    return map;
}

// Tests minimapRooms on the chain map. Each room whose entry in the visited list is nonzero is
// Known. A parent or child of a visited room is Seen. Every other room is Hidden.
TEST(MinimapRooms, VisitedRoomsAndTheirNeighboursOnly) {
    const TileMap map = chainMap();
    using M = MinimapRoom;
    // Only room 1 is visited, so it is Known. Its parent 0 and its child 2 are Seen. Rooms 3 and 4
    // are two links away and stay Hidden. Rooms past the end of a short list count as unvisited.
    EXPECT_EQ(minimapRooms(map, {0, 1}), (std::vector<M>{M::Seen, M::Known, M::Seen, M::Hidden, M::Hidden}));
    EXPECT_EQ(minimapRooms(map, {1, 0, 0, 0, 0}), (std::vector<M>{M::Known, M::Seen, M::Hidden, M::Seen, M::Hidden}));
    EXPECT_EQ(minimapRooms(map, {}), (std::vector<M>(5, M::Hidden)));
    // Entries past the fifth room are ignored. Room 4 is visited and is also the child of visited
    // room 2. It comes out Known, so a visit outranks being a neighbour.
    EXPECT_EQ(minimapRooms(map, {0, 0, 1, 0, 1, 1, 1}), (std::vector<M>{M::Hidden, M::Seen, M::Known, M::Hidden, M::Known}));
}

TEST(MinimapDrawing, TheUnvisitedBossRoomIsCrossedAndUnreachedSavePointsHidden) {
    testing_support::MapSession s(chainMap());
    // The third field is the room that holds the save point: save point 0 lies in room 1 and save
    // point 1 in room 2. The player has reached index 1 and stands on it.
    s.tileMap.savePoints = {MapPoint{500.0f, 150.0f, 1}, MapPoint{900.0f, 150.0f, 2}};
    s.playerView.savePoint = 1;
    s.playerView.own.movement.position = Vec2{900.0f, 150.0f};
    // No render backend is set, so the test reads only what each frame records.
    setRenderBackend(nullptr);
    HudContext c;
    c.width = 1280;
    c.height = 720;
    c.W = 1280.0f;
    c.H = 720.0f;
    // Each call starts a fresh frame, so a capture holds only that call's minimap.
    auto draw = [&](std::vector<uint8_t> visited) {
        beginFrame();
        drawMinimap(c, s, visited);
        return Drawn::capture();
    };
    constexpr Color kBoss = 0xff4b43e0;
    constexpr Color kReached = 0xffd2ff4d;
    // Room 2 is unvisited, so boss room 4, its child, is Hidden and not drawn.
    const Drawn far = draw({1, 1, 0, 0, 0});
    EXPECT_FALSE(far.has(kBoss));  // two steps away: not shown
    EXPECT_TRUE(far.has(kReached));  // save point 0 in visited room 1, reached
    const Drawn next = draw({1, 1, 1, 0, 0});
    EXPECT_TRUE(next.hasExactly(kBoss));  // seen: its outline, and the X at full strength
    EXPECT_TRUE(next.has(kReached));
    const Drawn inside = draw({1, 1, 1, 0, 1});
    EXPECT_FALSE(inside.hasExactly(kBoss));  // known: filled at 0.75, no X
    EXPECT_TRUE(inside.hasExactly(withAlpha(kBoss, 0.75f)));
    // A save point in a room never visited is not shown even when reached; one in a visited room
    // beyond the last one reached is dim.
    s.playerView.savePoint = 0;
    // Only room 2 is visited. Save point 0 lies in unvisited room 1 and is not shown. The dim
    // colour comes from save point 1, which lies beyond index 0, the last one reached.
    const Drawn unreached = draw({0, 0, 1, 0, 0});
    EXPECT_FALSE(unreached.has(kReached));
    EXPECT_TRUE(unreached.has(0xff2e221b));
}

vxm::RosterEntry entry(uint16_t id, const char* name, uint32_t score) {
    vxm::RosterEntry e;
    e.id = id;
    e.name = name;
    e.score = score;
    return e;
}

// Rows are sorted by score from highest to lowest. The two rows scoring 50 keep their roster order
// (1 before 3). The row scoring 0 is kept at the end, not dropped.
TEST(Standings, RowsByScoreTiesInRosterOrder) {
    const std::vector<vxm::RosterEntry> rows =
        standingsRows({entry(1, "a", 50), entry(2, "b", 90), entry(3, "c", 50), entry(4, "d", 0)});
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].id, 2);
    EXPECT_EQ(rows[1].id, 1);
    EXPECT_EQ(rows[2].id, 3);
    EXPECT_EQ(rows[3].id, 4);
}

// A player's gain is their score minus their start score when it is at least that start, so 340 -
// 100 = 240. A player with no start entry gains their whole score.
TEST(Standings, WhatEachScoredThisLevel) {
    const std::vector<LevelStartScore> start = {{1, 100}, {2, 500}};
    EXPECT_EQ(levelGain(entry(1, "a", 340), start), 240u);
    EXPECT_EQ(levelGain(entry(2, "b", 120), start), 120u);  // below the start score: the whole score
    EXPECT_EQ(levelGain(entry(3, "late", 75), start), 75u);  // joined after the start
}

// The headline names the leader only when there are at least two players and the top score is
// above zero. The highlight needs at least two rows and is still given when the top two tie at 10.
TEST(Standings, HeadlineAndCrown) {
    EXPECT_EQ(clearedHeadline({entry(1, "Me", 10), entry(2, "Ann", 5)}, 1), "You finish on top");
    EXPECT_EQ(clearedHeadline({entry(2, "Ann", 10), entry(1, "Me", 5)}, 1), "Ann finishes on top");
    EXPECT_EQ(clearedHeadline({entry(1, "Me", 10)}, 1), "Final standings");  // alone: never on top
    EXPECT_EQ(clearedHeadline({entry(1, "Me", 0), entry(2, "Ann", 0)}, 1), "Final standings");
    EXPECT_FALSE(topRowHighlighted({entry(1, "Me", 10)}));
    EXPECT_TRUE(topRowHighlighted({entry(1, "Me", 10), entry(2, "Ann", 10)}));
}

// A negative column offset means the column is not drawn. A scoreboard drops the per-level column,
// and a local session drops ping and role, which narrows the table from 668 to 528. The
// level-cleared table drops ping instead.
TEST(Standings, ColumnsByModeAndSession) {
    const StandingsColumns board = standingsColumns(StandingsMode::Scoreboard, true);
    EXPECT_LT(board.thisLevel, 0.0f);
    EXPECT_EQ(board.ping, 516.0f);
    EXPECT_EQ(board.width, 668.0f);
    const StandingsColumns boardLocal = standingsColumns(StandingsMode::Scoreboard, false);
    EXPECT_LT(boardLocal.ping, 0.0f);
    EXPECT_LT(boardLocal.role, 0.0f);
    EXPECT_EQ(boardLocal.width, 528.0f);
    const StandingsColumns cleared = standingsColumns(StandingsMode::LevelCleared, true);
    EXPECT_EQ(cleared.thisLevel, 382.0f);
    EXPECT_LT(cleared.ping, 0.0f);
    EXPECT_EQ(cleared.role, 630.0f);
    EXPECT_EQ(standingsColumns(StandingsMode::LevelCleared, false).width, 638.0f);
}

// Positive seconds round up to whole seconds and show as m:ss, so 74.2 becomes 75, which is 1:15.
// Zero shows the shutting-down title. Negative means nothing is announced and gives an empty
// title.
TEST(ShutdownBanner, TitleAndHeightFollowWhatIsAnnounced) {
    EXPECT_EQ(shutdownTitle(75.0f), "SERVER SHUTDOWN IN 1:15");
    EXPECT_EQ(shutdownTitle(74.2f), "SERVER SHUTDOWN IN 1:15");  // seconds rounded up
    EXPECT_EQ(shutdownTitle(0.4f), "SERVER SHUTDOWN IN 0:01");
    EXPECT_EQ(shutdownTitle(0.0f), "SERVER SHUTTING DOWN");
    EXPECT_EQ(shutdownTitle(-1.0f), "");

    setRenderBackend(nullptr);
    // drawShutdownNotice returns the y just below what it drew, scaled by c.s. With nothing to
    // show it returns y unchanged and draws no vertices. The notice alone adds 30*s and the
    // countdown alone 34*s. Both together add 53*s, so at s = 1.5 the banner goes from 82 to
    // 161.5.
    for (const float s : {1.0f, 1.5f}) {
        HudContext c;
        c.W = 1280.0f * s;
        c.H = 720.0f * s;
        c.s = s;
        beginFrame();
        EXPECT_FLOAT_EQ(drawShutdownNotice(c, "", -1.0f, 10.0f), 10.0f);
        EXPECT_EQ(screenDrawList().vertexCount, 0);
        EXPECT_FLOAT_EQ(drawShutdownNotice(c, "Back soon", -1.0f, 10.0f), 10.0f + 30.0f * s);
        EXPECT_FLOAT_EQ(drawShutdownNotice(c, "", 42.0f, 10.0f), 10.0f + 34.0f * s);
        EXPECT_FLOAT_EQ(drawShutdownNotice(c, "Back soon", 42.0f, 82.0f), 82.0f + 53.0f * s);
    }
}

}  // namespace
