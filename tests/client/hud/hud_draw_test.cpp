/*
 * Draws the whole HUD for a seeded LocalSession and checks each element by a colour only it uses:
 * toast stacking and fading, the death screen, ammunition colours, the next-level countdown and
 * the path arrow. Each draw copies the given HudState into the fixture, resets the session view so
 * world edits made by the test are seen, clears the frame with a null render backend and captures
 * the screen list. The camera follows the own player's position from that fresh view.
 */
#include "client/hud/hud_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/content.h"
#include "drawn.h"
#include "session/local_session.h"

namespace {

class HudDrawing : public ::testing::Test {
protected:
    HudDrawing() : game(config(), "Hud") {
        // Stocked consumables: an empty one's count is the same red as an empty magazine.
        game.world().addSupplies(player(), kSupplyRation, 2);
        game.world().addSupplies(player(), kSupplyCell, 2);
    }

    static WorldConfig config() {
        WorldConfig c;
        // Seed 7 keeps the map, its rooms and main path the same in every run.
        c.runSeed = 7;
        return c;
    }
    PlayerState& player() { return *game.world().findPlayer(game.playerId()); }

    Drawn draw(const HudState& state) {
        hud = state;
        // Without this reset, edits to the world (alive, ammo, level timer, position) would not
        // reach game.view() before drawing.
        game.resetView();
        setRenderBackend(nullptr);
        beginFrame();
        Camera camera;
        camera.centre = {640.0f, 360.0f};
        camera.position = game.view().own.movement.position;
        camera.zoom = 720.0f / 780.0f;
        drawHudOn(HudScreen{1280, 720, Vec2{700.0f, 300.0f}, 60}, game, hud, visited, camera, 1.0f);
        return Drawn::capture();
    }

    vxm::LocalSession game;
    HudState hud;
    std::vector<uint8_t> visited;
};

TEST_F(HudDrawing, NewestToastIsTheLowestAndShortOnesStartFaded) {
    HudState state;
    state.pushToast("OLDER", 0xff112233, 4.0f);
    state.pushToast("NEWER", 0xff445566, 4.0f);
    state.update(0.5f);  // both fully faded in
    state.pushToast("BRIEF", 0xff778899, 0.2f);
    state.update(0.1f);  // half a second is not left: alpha limited to 2 x 0.1
    const Drawn d = draw(state);
    const float brief = Drawn::minY(d.ofColour(0xff778899));
    const float newer = Drawn::minY(d.ofColour(0xff445566));
    const float older = Drawn::minY(d.ofColour(0xff112233));
    // The newest toast's top sits at 0.62 of the height, 446.4 px at 720; each older one is 22 px
    // higher, so about 424.4 and 402.4.
    EXPECT_NEAR(brief, 0.62f * 720.0f, 1.0f);
    EXPECT_NEAR(newer, brief - 22.0f, 1.0f);
    EXPECT_NEAR(older, newer - 22.0f, 1.0f);
    EXPECT_EQ(d.ofColour(0xff445566).front().a, 255);
    EXPECT_LE(d.ofColour(0xff778899).front().a, 52);  // 0.2 of full at most
}

TEST_F(HudDrawing, TheDeadSeeTheDeathScreenAndNoCrosshairPromptOrCallout) {
    HudState state;
    state.prompt = "E    OPEN THE CLOSET";
    state.callout = "METEOR STRIKE IN 3  -  MOVE!";
    state.calloutColor = 0xff2040ff;
    const Drawn alive = draw(state);
    EXPECT_TRUE(alive.hasExactly(0xe6ffffff));  // crosshair
    EXPECT_TRUE(alive.has(0xff4de1ff));  // prompt text
    EXPECT_FALSE(alive.has(kUiRed));

    player().alive = 0;
    player().respawnTime = 2.0f;
    const Drawn dead = draw(state);
    EXPECT_FALSE(dead.hasExactly(0xe6ffffff));
    EXPECT_FALSE(dead.has(0xff4de1ff));
    // The callout is looked for in its colour scaled by 0.18.
    EXPECT_FALSE(dead.has(scaleColor(0xff2040ff, 0.18f)));
    EXPECT_TRUE(dead.has(kUiRed));       // "YOU DIED"
    EXPECT_TRUE(dead.has(0xff08051a));   // the veil over the window
}

TEST_F(HudDrawing, AmmunitionTurnsAmberAtAQuarterAndRedWhenEmpty) {
    PlayerState& p = player();
    p.weapons = 0x03;  // Rifle and Shotgun
    p.weapon = 0;
    const int32_t perPickup = weaponInfo(kWeaponShotgun).ammoPerPickup;
    // At least 4 keeps the quarter above zero: with 8 per pickup, 8 rounds are plain, 2 amber and
    // 0 red.
    ASSERT_GE(perPickup, 4);
    struct Case {
        int32_t ammo;
        bool amber;
        bool red;
    };
    for (const Case c : {Case{perPickup, false, false}, Case{perPickup / 4, true, false}, Case{0, false, true}}) {
        SCOPED_TRACE(c.ammo);
        p.ammo[kWeaponShotgun] = static_cast<uint16_t>(c.ammo);
        const Drawn d = draw(HudState{});
        EXPECT_EQ(d.has(kUiAmber), c.amber);
        EXPECT_EQ(d.has(kUiRed), c.red);
    }
    // The Rifle never runs dry: "--", in the plain colour even with no rounds counted.
    p.weapons = 0x01;
    p.ammo[kWeaponRifle] = 0;
    const Drawn rifle = draw(HudState{});
    EXPECT_FALSE(rifle.has(kUiRed));
}

TEST_F(HudDrawing, NextLevelCountdownGivesWayToTheStandings) {
    World& world = game.world();
    world.levelState = 1;
    world.levelTimer = 6.5f;
    // The countdown's top row is expected at 0.24 * 720 + 74 = 246.8 px; gold vertices within half
    // a pixel of it mark the countdown.
    const float countdownTop = 0.24f * 720.0f + 74.0f;
    auto countdownDrawn = [&](const Drawn& d) {
        const std::vector<Vertex2D> gold = d.ofColour(kUiGold);
        return std::any_of(gold.begin(), gold.end(), [&](const Vertex2D& v) { return std::fabs(v.y - countdownTop) < 0.5f; });
    };
    EXPECT_TRUE(countdownDrawn(draw(HudState{})));
    // At 6.0 s left the countdown is no longer drawn, while 6.5 s still shows it unless the
    // standings preview is on.
    world.levelTimer = 6.0f;
    EXPECT_FALSE(countdownDrawn(draw(HudState{})));
    world.levelTimer = 6.5f;
    HudState preview;
    preview.standingsPreview = true;
    EXPECT_FALSE(countdownDrawn(draw(preview)));
}

TEST_F(HudDrawing, PathArrowPointsAtTheFirstUnvisitedMainPathRoom) {
    const TileMap& map = game.map();
    ASSERT_GE(map.mainPath.size(), 3u);
    // Every room but the boss room visited: the arrow is the boss room's red.
    visited.assign(map.rooms.size(), 1);
    // With only lastRoom unvisited, the first unvisited main path room must be the boss room, so
    // the arrow takes its red.
    visited[static_cast<size_t>(map.lastRoom)] = 0;
    const Drawn toBoss = draw(HudState{});
    EXPECT_TRUE(toBoss.has(0xff5a5aff));

    // Standing in the target room's centre cell: no arrow.
    const Room& boss = map.rooms[static_cast<size_t>(map.lastRoom)];
    // Integer halves give the centre cell of the boss room, the one spot where the arrow
    // disappears.
    player().position = cellCentre(boss.x + boss.w / 2, boss.y + boss.h / 2);
    EXPECT_FALSE(draw(HudState{}).has(0xff5a5aff));
}

}  // namespace
