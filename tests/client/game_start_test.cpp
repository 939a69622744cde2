/*
 * Tests how start options shape a single-player run: singlePlayerConfig turns Options into a world
 * config (seed, clamped level, secret boss), then prepareSinglePlayer applies warps, kits, spills,
 * showcases and the chosen role to a fresh LocalSession. The helpers build every session the same
 * way, config first with fallback seed 99 and then preparation, so two starts from equal options
 * can be compared position by position. The last two tests drive the whole client through TestApp,
 * entering play and then leaving for the title demo.
 */
#include "client/game_start.h"

#include <gtest/gtest.h>

#include <memory>

#include "app_fixture.h"
#include "game/content.h"

namespace {

// Seed 11 is also what playOptions(11) uses for the "nowhere" reference start, so both players
// stand on the same generated map.
Options withWarp(const std::string& warp, uint32_t seed = 11) {
    Options o = playOptions(seed);
    o.warp = warp;
    return o;
}

// A prepared session plus what prepareSinglePlayer reported: its return value as showcase, and
// onlineLook filled through the reference argument.
struct Started {
    std::unique_ptr<vxm::LocalSession> game;
    bool showcase = false;
    bool onlineLook = false;
    // Dereferences findPlayer's result unchecked, so it is valid only while the session's own
    // player is in the world.
    PlayerState& player() { return *game->world().findPlayer(game->playerId()); }
};

// Fallback seed 99 means options without a seed still give a fixed run; chosenRole 0 unless a test
// passes another.
Started start(const Options& options, int32_t chosenRole = 0) {
    Started s;
    s.game = std::make_unique<vxm::LocalSession>(singlePlayerConfig(options, 99), "Tester");
    s.showcase = prepareSinglePlayer(*s.game, options, chosenRole, s.onlineLook);
    return s;
}

TEST(SinglePlayerStart, SeedAndLevelChooseTheRun) {
    Options o = playOptions(5);
    o.level = -3;
    // A level of -3 comes out as start level 1, so levels below 1 are raised to it.
    EXPECT_EQ(singlePlayerConfig(o, 99).startLevel, 1);
    EXPECT_EQ(singlePlayerConfig(o, 99).runSeed, 5u);
    o.hasSeed = false;
    // With hasSeed false the fallback argument 99 replaces the options' seed 5.
    EXPECT_EQ(singlePlayerConfig(o, 99).runSeed, 99u);
    o.secretBoss = true;
    EXPECT_EQ(singlePlayerConfig(o, 99).options.alwaysSecret, 1);

    // One seed, one first level, whenever it starts.
    Started a = start(playOptions(5));
    Started b = start(playOptions(5));
    // Equal map hashes from two separate sessions show the first level depends only on the seed.
    EXPECT_EQ(a.game->map().hash(), b.game->map().hash());
    EXPECT_FALSE(a.showcase);
    EXPECT_EQ(a.player().weapons, 1);  // no warp: only the rifle
}

TEST(SinglePlayerStart, WarpsLandWhereTheySayArmed) {
    {
        Started s = start(withWarp("boss"));
        const TileMap& map = s.game->map();
        // 0x3F sets the six low weapon bits, against the single bit of a start without a warp.
        EXPECT_EQ(s.player().weapons, 0x3F);
        EXPECT_EQ(s.player().ammo[kWeaponRockets], weaponInfo(kWeaponRockets).maxAmmo);
        const Room& boss = map.rooms[static_cast<size_t>(map.lastRoom)];
        // Expected landing spot: the boss room's centre in tiles times 40, shifted 220 in y; a
        // room at x 10, w 6 gives x = 13 * 40 = 520.
        const Vec2 c{(boss.x + boss.w / 2.0f) * 40.0f, (boss.y + boss.h / 2.0f) * 40.0f + 220.0f};
        EXPECT_LT(std::sqrt(squaredDistance(s.player().position, c)), 40.0f);
    }
    {
        Started s = start(withWarp("3"));
        const std::vector<MapPoint>& points = s.game->map().savePoints;
        ASSERT_FALSE(points.empty());
        // A numeric warp picks that save point, clamped to the last one, so "3" on a map with two
        // points lands on point 1.
        const MapPoint& target = points[std::min<size_t>(3, points.size() - 1)];
        EXPECT_LT(std::sqrt(squaredDistance(s.player().position, {target.x, target.y})), 40.0f);
        // "07" must land on the same point as 7 would, the leading zero ignored.
        Started leadingZero = start(withWarp("07"));
        const MapPoint& seventh = points[std::min<size_t>(7, points.size() - 1)];
        EXPECT_LT(std::sqrt(squaredDistance(leadingZero.player().position, {seventh.x, seventh.y})), 40.0f);
    }
    {
        // Unknown places leave the player where it stands, armed all the same.
        Started plain = start(playOptions(11));
        const Vec2 home = plain.player().position;
        Started s = start(withWarp("nowhere"));
        EXPECT_LT(std::sqrt(squaredDistance(s.player().position, home)), 1.0f);
        EXPECT_EQ(s.player().weapons, 0x3F);
    }
}

TEST(SinglePlayerStart, SecretWarpWithoutASecretRoomStaysAtTheStart) {
    // Tries seeds 1 to 39 for a map whose secretRoom is negative; the first such seed is checked
    // and the test returns.
    for (uint32_t seed = 1; seed < 40; ++seed) {
        Started plain = start(playOptions(seed));
        if (plain.game->map().secretRoom >= 0) continue;
        Started s = start(withWarp("secret", seed));
        EXPECT_LT(std::sqrt(squaredDistance(s.player().position, plain.player().position)), 1.0f);
        EXPECT_EQ(s.player().weapons, 0x3F);
        return;
    }
    // Reached only when all 39 seeds had a secret room, so the case is skipped instead of failed.
    GTEST_SKIP() << "every seed tried has a secret room";
}

TEST(SinglePlayerStart, FireAndGasStartASpillAndProtectThePlayer) {
    for (const char* warp : {"fire", "gas"}) {
        Started s = start(withWarp(warp));
        const TileMap& map = s.game->map();
        ASSERT_EQ(s.game->world().spills.size(), 1u) << warp;
        // The spill is expected in the third main path room, or in the last one when the path is
        // shorter.
        const int32_t room = map.mainPath[std::min<size_t>(2, map.mainPath.size() - 1)];
        EXPECT_EQ(s.game->world().spills[0].room, room);
        EXPECT_EQ(s.game->world().spills[0].kind, std::string(warp) == "fire" ? kSpillFire : kSpillGas);
        EXPECT_TRUE(s.player().invincible);
    }
    // Other warps give no invincibility; only fire, gas or the god option do.
    EXPECT_FALSE(start(withWarp("boss")).player().invincible);
    Options god = playOptions();
    god.god = true;
    EXPECT_TRUE(start(god).player().invincible);
}

TEST(SinglePlayerStart, MinesAndTheGearKit) {
    Started mines = start(withWarp("mines"));
    const std::vector<Mine>& list = mines.game->world().mines;
    ASSERT_GE(list.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The warp's three mines are the last three in the list, numbered 900, 901 and 902, each
        // with a negative fuse.
        const Mine& m = list[list.size() - 3 + i];
        EXPECT_EQ(m.id, 900 + i);
        EXPECT_LT(m.fuse, 0.0f);
    }

    Started shop = start(withWarp("shop"));
    EXPECT_EQ(shop.player().coins, 400);
    // At least 14, since the player may already carry rations before the kit is added.
    EXPECT_GE(shop.game->world().countSupplies(shop.player(), kSupplyRation), 14);
    EXPECT_TRUE(shop.game->world().events.empty());  // the gifts show no pickup texts
}

TEST(SinglePlayerStart, ShowcasesBuildFrozenScenes) {
    struct Case {
        const char* warp;
        size_t players;
        size_t enemies;
        bool onlineLook;
    };
    // Each case: warp name, expected player and enemy counts, and whether the online look is
    // switched on.
    for (const Case c : {Case{"bags", 21, 0, true}, Case{"wardrobe", 24, 0, true}, Case{"crowd", 7, 1, true},
                         Case{"guns", 16, 0, false}, Case{"gallery", 3, 12, true}}) {
        SCOPED_TRACE(c.warp);
        Started s = start(withWarp(c.warp));
        EXPECT_TRUE(s.showcase);
        EXPECT_EQ(s.onlineLook, c.onlineLook);
        EXPECT_EQ(s.game->world().players.size(), c.players);
        EXPECT_EQ(s.game->world().enemies.size(), c.enemies);
        EXPECT_EQ(s.game->view().players.size(), c.players);  // the view shows the scene at once
        // Nobody stands see-through behind spawn protection, the local player included.
        for (const PlayerState& p : s.game->world().players) EXPECT_EQ(p.spawnGuard, 0.0f) << p.name;
        // Paused: a second of frames changes nothing.
        const uint32_t tick = s.game->world().tick;
        // A whole second of update with empty controls must leave the tick unchanged.
        s.game->update(1.0f, vxm::ControlState{});
        EXPECT_EQ(s.game->world().tick, tick);
    }
}

TEST(SinglePlayerStart, TheChosenRoleCountsOnlyInTheCrowd) {
    // Outside the crowd showcase a chosen role of 1 is ignored.
    EXPECT_EQ(start(playOptions(), 1).player().role, 0);  // single player starts as DPS
    Started tank = start(withWarp("crowd"), 1);
    EXPECT_EQ(tank.player().role, 1);
    EXPECT_EQ(tank.player().weapon, kWeaponBastion);
    EXPECT_GT(tank.player().guard, 0.0f);
    Started healer = start(withWarp("crowd"), 2);
    EXPECT_EQ(healer.player().weapon, kWeaponRemedy);
    // The crowd with a healer is expected to hold exactly three projectiles.
    EXPECT_EQ(healer.game->world().projectiles.size(), 3u);
}

TEST(SinglePlayerStart, LaterLeavesASecondOfferWaiting) {
    Options o = playOptions();
    o.show = "later";
    Started s = start(o);
    // Slot 0 holding an index below kPowerupCount means an offer is open, with one more queued
    // behind it.
    EXPECT_LT(s.player().offer[0].powerup, kPowerupCount);
    EXPECT_EQ(s.player().queuedOffers.size(), 1u);
    EXPECT_EQ(s.player().actionPowerups[0], kPowerupStunPulse);
    EXPECT_EQ(s.player().actionPowerups[1], kPowerupArcLightning);
}

TEST(SinglePlayerStart, TheAppEntersTheGameAndLeavesForTheTitle) {
    TestApp app(playOptions());
    EXPECT_EQ(app->screen, Screen::Playing);
    EXPECT_FALSE(app->demoSession);
    ASSERT_TRUE(app->session);
    EXPECT_TRUE(app->cameraSnap);

    // Track 5 is set first so the check that leaving resets the wanted track to 0 means something.
    app->audio.setMusicTrack(5);
    app->leaveGame();
    EXPECT_EQ(app->screen, Screen::Title);
    EXPECT_FALSE(app->session);
    ASSERT_TRUE(app->demoSession);
    EXPECT_EQ(app->audio.wantedTrack, 0);
    EXPECT_EQ(app->audio.mode, kMusicLevel);
    EXPECT_EQ(app->lastLevelCounter, 0u);
}

TEST(SinglePlayerStart, LeavingAShowcaseTakesItsOnlineLookAlong) {
    TestApp app(withWarp("crowd"));
    // The crowd's online look shows up in the client as showAllNames 1.
    EXPECT_EQ(app->worldView.showAllNames, 1);
    app->leaveGame();
    // The title demo behind the menus is a plain single player game: no name plates.
    EXPECT_EQ(app->worldView.showAllNames, 0);
}

}  // namespace
