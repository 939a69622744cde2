#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "enemy_fixture.h"
#include "game/world.h"

using namespace enemy_fixture;

namespace {

TEST(DistanceField, StopsSeventyStepsFromThePlayers) {
    World w(config());
    TileMap m = wallMap(90, 3);
    addRoom(m, 1, 1, 88, 1, RoomStart);
    install(w, std::move(m));
    const uint16_t id = w.addPlayer("p", 0);
    placePlayer(w, id, cellCentre(1, 1));
    w.refreshDistanceField();
    auto at = [&](int32_t col) { return w.distanceField[static_cast<size_t>(w.map.cellIndex(col, 1))]; };
    EXPECT_EQ(at(1), 0);
    EXPECT_EQ(at(40), 39);
    EXPECT_EQ(at(71), 70);
    EXPECT_EQ(at(72), 0xFFFF);
    EXPECT_EQ(w.distanceField[static_cast<size_t>(w.map.cellIndex(5, 0))], 0xFFFF);  // walls are never reached

    // Beyond the field there is no direction to follow.
    EXPECT_EQ(w.distanceFieldDir(cellCentre(80, 1)).x, 0.0f);
    const Vec2 toward = w.distanceFieldDir(cellCentre(50, 1));
    EXPECT_FLOAT_EQ(toward.x, -1.0f);
    EXPECT_FLOAT_EQ(toward.y, 0.0f);
}

TEST(DistanceField, NeverCutsAWallCorner) {
    // A wall cell at (5, 4): from (4, 5) the diagonal to (5, 4)'s neighbours must go round it.
    World w(config());
    TileMap m = wallMap(12, 12);
    addRoom(m, 1, 1, 10, 10, RoomStart);
    m.tiles[static_cast<size_t>(m.cellIndex(5, 5))] = TileWall;
    install(w, std::move(m));
    const uint16_t id = w.addPlayer("p", 0);
    placePlayer(w, id, cellCentre(6, 4));
    w.refreshDistanceField();
    // From (5, 6) the cheapest neighbour by value is the diagonal (6, 5) but (5, 5) is a wall
    // beside that corner; the straight step east wins.
    const Vec2 dir = w.distanceFieldDir(cellCentre(5, 6));
    EXPECT_FLOAT_EQ(dir.x, 1.0f);
    EXPECT_FLOAT_EQ(dir.y, 0.0f);
    // In the player's own cell every neighbour is higher: no direction.
    const Vec2 none = w.distanceFieldDir(cellCentre(6, 4));
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
}

TEST(Steering, GoesStraightWhenTheFieldGivesNothing) {
    World w(config());
    TileMap m = wallMap(12, 12);
    addRoom(m, 1, 1, 10, 10, RoomStart);
    install(w, std::move(m));
    const uint16_t id = w.addPlayer("p", 0);
    PlayerState& p = placePlayer(w, id, cellCentre(8, 2));
    Enemy e = w.createEnemy(0, cellCentre(2, 2), 0, 0.0f, 0);
    const Vec2 dir = w.steerToward(e, p);
    EXPECT_FLOAT_EQ(dir.x, 1.0f);
    EXPECT_FLOAT_EQ(dir.y, 0.0f);
}

TEST(Separation, EnemiesOnOnePointPartAlongTheirIdAngle) {
    World w(config());
    TileMap m = wallMap(20, 20);
    addRoom(m, 1, 1, 18, 18, RoomStart);
    install(w, std::move(m));
    w.spawnEnemy(1, cellCentre(10, 10), 0, 0.0f, 0);
    w.spawnEnemy(1, cellCentre(10, 10), 0, 0.0f, 0);
    w.rebuildEnemyGrid();
    Enemy& a = w.enemies[0];
    const Vec2 start = a.position;
    w.moveEnemy(a, Vec2{}, 60.0f);
    const float angle = 2.4f * static_cast<float>(a.id);
    const float dx = a.position.x - start.x;
    const float dy = a.position.y - start.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    ASSERT_GT(len, 0.0f);
    EXPECT_NEAR(dx / len, std::cos(angle), 1e-4f);
    EXPECT_NEAR(dy / len, std::sin(angle), 1e-4f);
}

TEST(Contacts, BossesNeverYieldAndMinionsTakeTheWholeOverlap) {
    World w(config());
    TileMap m = wallMap(30, 30);
    addRoom(m, 1, 1, 28, 28, RoomLast);
    install(w, std::move(m));
    // The boss listed first and second: the share rule must hold either way.
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order);
        w.enemies.clear();
        const Vec2 at = cellCentre(15, 15);
        if (order == 0) w.spawnEnemy(7, at, 0, 0.0f, 0);
        w.spawnEnemy(0, Vec2{at.x + 20.0f, at.y}, 0, 0.0f, 0);
        if (order == 1) w.spawnEnemy(7, at, 0, 0.0f, 0);
        w.rebuildEnemyGrid();
        w.resolveEnemyContacts();
        const Enemy& boss = w.enemies[order == 0 ? 0 : 1];
        const Enemy& minion = w.enemies[order == 0 ? 1 : 0];
        EXPECT_EQ(boss.position.x, at.x);
        EXPECT_EQ(boss.position.y, at.y);
        EXPECT_NEAR(minion.position.x - boss.position.x, boss.radius + minion.radius, 1e-3f);
    }
}

TEST(Contacts, PlayersPushEnemiesOutUnlessDashing) {
    World w(config());
    TileMap m = wallMap(20, 20);
    addRoom(m, 1, 1, 18, 18, RoomStart);
    install(w, std::move(m));
    const uint16_t id = w.addPlayer("p", 0);
    PlayerState& p = placePlayer(w, id, cellCentre(10, 10));

    Enemy scout = w.createEnemy(0, Vec2{p.position.x + 10.0f, p.position.y}, 0, 0.0f, 0);
    p.dashTime = 0.1f;
    EXPECT_FALSE(w.pushEnemyOutOfPlayers(scout));
    p.dashTime = 0.0f;
    EXPECT_TRUE(w.pushEnemyOutOfPlayers(scout));
    EXPECT_FLOAT_EQ(scout.position.x, p.position.x + scout.radius + kPlayerRadius);

    Enemy boss = w.createEnemy(7, Vec2{p.position.x + 10.0f, p.position.y}, 0, 0.0f, 0);
    EXPECT_TRUE(w.pushEnemyOutOfPlayers(boss));
    EXPECT_FLOAT_EQ(boss.position.x, p.position.x + 13.0f);  // at most 3 units a push
}

TEST(Targeting, StrictRangeAndTanksDrawFire) {
    World w(config());
    TileMap m = wallMap(80, 10);
    addRoom(m, 1, 1, 78, 8, RoomStart);
    install(w, std::move(m));
    const uint16_t dps = w.addPlayer("d", 0);
    const uint16_t tank = w.addPlayer("t", 1);
    ASSERT_EQ(w.findPlayer(tank)->role, 1);
    const Vec2 origin = cellCentre(2, 4);
    placePlayer(w, dps, Vec2{origin.x + 1200.0f, origin.y});
    placePlayer(w, tank, Vec2{origin.x, origin.y + 5000.0f});
    EXPECT_EQ(w.findEnemyTarget(origin, 1200.0f, -1), nullptr);  // exactly at range: not found
    placePlayer(w, dps, Vec2{origin.x + 100.0f, origin.y});
    placePlayer(w, tank, Vec2{origin.x + 340.0f, origin.y});
    // 340 / 3.5 < 100: the tank is the better target.
    EXPECT_EQ(w.findEnemyTarget(origin, 1200.0f, -1)->id, tank);
    placePlayer(w, tank, Vec2{origin.x + 360.0f, origin.y});
    EXPECT_EQ(w.findEnemyTarget(origin, 1200.0f, -1)->id, dps);
    // Restricted to a room nobody is in.
    EXPECT_EQ(w.findEnemyTarget(origin, 1200.0f, 5), nullptr);
}

TEST(Steering, AScoutFindsItsWayRoundAWallThroughTheDoor) {
    // Two rooms side by side, joined by a one-cell door at the bottom: the straight line from the
    // scout to the player runs into the wall between them.
    World w(config(23));
    TileMap m = wallMap(26, 14);
    const int32_t left = addRoom(m, 1, 1, 11, 12, RoomMain, 0.1f, 1);
    addRoom(m, 14, 1, 11, 12, RoomMain, 0.2f, 2);
    carve(m, 12, 11, 2, 1);
    install(w, std::move(m));
    const uint16_t id = w.addPlayer("p", 0);
    PlayerState& p = placePlayer(w, id, cellCentre(19, 3));
    p.invincible = 1;
    Enemy& scout = w.spawnEnemy(0, cellCentre(6, 3), left, 0.0f, 0);
    scout.awake = 1;
    const uint16_t scoutId = scout.id;
    float closest = 1e9f;
    for (int i = 0; i < 600; ++i) {
        w.step();
        const Enemy* e = w.findEnemy(scoutId);
        ASSERT_NE(e, nullptr);
        const PlayerState& q = *w.findPlayer(id);
        const float dx = e->position.x - q.position.x;
        const float dy = e->position.y - q.position.y;
        closest = std::min(closest, std::sqrt(dx * dx + dy * dy));
    }
    EXPECT_LT(closest, 30.0f);  // it reached the player
}

}  // namespace
