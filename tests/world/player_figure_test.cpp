/*
 * Checks drawPlayerFigure and the figure sizing helpers of WorldView. player() builds a living
 * figure for a role, and code() packs a GearItem into the 16-bit gear code the figure reads.
 * gearSets() lists the kits that the broad test walks through. The tests check vertex counts,
 * colours, draw order and distances: figure size by role and local enlargement, bounds, the dead
 * cross, how gear recolours the body, bag placement by aim, shield and buff rings, the preview
 * path and repeatable output.
 */
#include "world/player_figure.h"

#include <gtest/gtest.h>

#include "draw_capture.h"
#include "render/loot_look.h"

namespace {

// Weapon depends on role: 0 for role 0, 7 for role 1, 6 for any other role, including values of 3
// or more.
vxm::ViewPlayer player(uint8_t role, float aim = 0.3f) {
    vxm::ViewPlayer p;
    p.id = 3;
    p.position = {400.0f, 300.0f};
    p.aim = aim;
    p.role = role;
    p.flags = vxm::kPlayerAlive;
    p.colour = 2;
    p.weapon = role == 0 ? 0 : role == 1 ? 7 : 6;
    return p;
}

// Only quality 2 gets affix 2; lower qualities are packed with affix 0.
uint16_t code(uint8_t slot, uint8_t quality, uint8_t role, uint8_t level) {
    GearItem g;
    g.slot = slot;
    g.quality = quality;
    g.role = role;
    g.level = level;
    g.affix = quality == 2 ? 2 : 0;
    return gearCode(g);
}

// Gear sets: nothing, a full Basic kit at level 1, a full Epic kit at level 10 made for each role.
std::vector<std::array<uint16_t, 5>> gearSets() {
    // The all-zero set is the gearless figure; the loops then add three kits for each of three
    // roles, ten sets in total.
    std::vector<std::array<uint16_t, 5>> sets{{0, 0, 0, 0, 0}};
    for (uint8_t role = 0; role < 3; ++role) {
        for (auto [quality, level] : {std::pair<uint8_t, uint8_t>{0, 1}, {1, 6}, {2, 10}}) {
            std::array<uint16_t, 5> set{};
            // Each slot is made for role (role + slot) % 3, so one kit mixes items made for all
            // three roles; for role 1, slot 2 is made for role 0.
            for (uint8_t slot = 0; slot < 5; ++slot) set[slot] = code(slot, quality, static_cast<uint8_t>((role + slot) % 3), level);
            sets.push_back(set);
        }
    }
    return sets;
}

}  // namespace

// Walks 3 roles x 10 sets x 4 aims x 3 flag states x 2 highlight values, 720 draws in all, with
// one WorldView throughout so animation state carries from draw to draw.
TEST(PlayerFigure, EveryRoleKitAndStateDrawsBoundedNearItsPlayer) {
    WorldView view;
    view.severalPlayers = 1;
    const uint16_t states[] = {vxm::kPlayerAlive, vxm::kPlayerAlive | vxm::kPlayerDashing | vxm::kPlayerFiring,
                               vxm::kPlayerAlive | vxm::kPlayerGuard | vxm::kPlayerSpawnGuard};
    for (uint8_t role = 0; role < 3; ++role)
        for (const auto& set : gearSets())
            for (float aim : {0.3f, 2.9f, -1.57f, 1.57f})
                for (uint16_t flags : states) {
                    vxm::ViewPlayer p = player(role, aim);
                    p.gear = set;
                    p.bagCode = bagCode(Bag{16, 3});
                    p.flags = flags;
                    p.shield = 200;
                    p.buffs = 0x3F;
                    for (bool highlight : {false, true}) {
                        // Each draw is one 16 ms frame with the figure 1.5 units further right, so
                        // walking animation is exercised along with the still cases.
                        view.clock += 0.016f;
                        view.frameDt = 0.016f;
                        p.position.x += 1.5f;  // walking
                        const Capture c = capture(view, [&] { drawPlayerFigure(view, p, highlight); });
                        // Reach is measured from 0.4 x size above the feet, the same body centre
                        // used for the buff orbs in ShieldBandAndBuffOrbs.
                        const float s = view.playerFigureSize(p, highlight);
                        // The count bounds only catch an empty or runaway figure; they are not
                        // exact counts.
                        ASSERT_GT(c.count(), 200);
                        ASSERT_LT(c.count(), 30000);
                        ASSERT_TRUE(c.allFinite());
                        // The Bastion guard's glow (2.3 s) and the dash glow (38 units) reach farthest.
                        EXPECT_LT(c.reach({p.position.x, p.position.y - 0.4f * s}), 2.6f * s + 40.0f)
                            << int(role) << " aim " << aim << " flags " << flags;
                    }
                }
}

// Roles 0 and 2 are 15.6 and role 1 is 17.68; the highlighted figure grows by 1.28 only once
// severalPlayers is set, and role 4 sizes like role 1.
TEST(PlayerFigure, SizesAndBounds) {
    WorldView view;
    const vxm::ViewPlayer tank = player(1);
    EXPECT_FLOAT_EQ(view.playerFigureSize(player(0), false), 15.6f);
    EXPECT_FLOAT_EQ(view.playerFigureSize(tank, true), 17.68f) << "alone, the local player is not enlarged";
    view.severalPlayers = 1;
    EXPECT_FLOAT_EQ(view.playerFigureSize(tank, true), 17.68f * 1.28f);
    EXPECT_FLOAT_EQ(view.playerFigureSize(player(4), false), 17.68f) << "role taken modulo 3";
    // For role 2 (size 15.6) the half-width is 0.8 x 15.6 x 0.95 = 11.856, the top is 1.8 x 15.6 =
    // 28.08 above the feet, and the height of 42.9 leaves 14.82 below the feet.
    const Rect b = view.playerFigureBounds(player(2), false);
    const float d = 0.8f * 15.6f * 0.95f;
    EXPECT_FLOAT_EQ(b.x, 400.0f - d);
    EXPECT_FLOAT_EQ(b.w, 2.0f * d);
    EXPECT_FLOAT_EQ(b.y, 300.0f - 1.8f * 15.6f);
    EXPECT_FLOAT_EQ(b.h, 2.75f * 15.6f);
}

// flags 0 means not alive: only a two-line cross of 12 vertices is drawn, the full shield is
// ignored, and no walk animation entry is made.
TEST(PlayerFigure, DeadPlayerIsAFadedCross) {
    WorldView view;
    vxm::ViewPlayer p = player(1);
    p.flags = 0;
    p.shield = 255;
    view.namePlateFades = {{3, 0.5f}};
    const Capture c = capture(view, [&] { drawPlayerFigure(view, p, false); });
    ASSERT_EQ(c.count(), 12) << "two lines";
    EXPECT_EQ(Capture::colour(c.vertices[0]), withAlpha(playerColor(2), 0.25f));
    EXPECT_TRUE(view.figureAnims.empty()) << "a cross does not walk";
}

TEST(PlayerFigure, VestRepaintsTheBodyButNotTheRoleMarks) {
    WorldView view;
    const RoleLook& dps = roleLook(0);
    vxm::ViewPlayer plain = player(0);
    const Capture bare = capture(view, [&] { drawPlayerFigure(view, plain, true); });
    EXPECT_TRUE(bare.hasColour(dps.primary)) << "the torso in the role's primary";
    EXPECT_TRUE(bare.hasColour(0xFF4A3A1Du)) << "the role's own legs";

    vxm::ViewPlayer vested = plain;
    vested.gear[1] = code(1, 1, 0, 4);
    const ItemLook vest = itemLook(gearFromCode(vested.gear[1]));
    const Capture dressed = capture(view, [&] { drawPlayerFigure(view, vested, true); });
    EXPECT_FALSE(dressed.hasColour(dps.primary));
    EXPECT_TRUE(dressed.hasColour(vest.body));
    EXPECT_TRUE(dressed.hasColour(scaleColor(vest.body, 0.3f))) << "the dark of the vest";

    // The tank's tower shield keeps the role's colours under any vest.
    vxm::ViewPlayer tank = player(1);
    // Quality 2, role 1, level 9 vest on the tank; both role colours must still show.
    tank.gear[1] = code(1, 2, 1, 9);
    const Capture shielded = capture(view, [&] { drawPlayerFigure(view, tank, true); });
    EXPECT_TRUE(shielded.hasColour(roleLook(1).accent));
    EXPECT_TRUE(shielded.hasColour(roleLook(1).primary));
}

// Pants in slot 3 and boots in slot 4, both made for role 2, remove the healer's default leg and
// boot colours; the pants colour shows at 0.55 brightness.
TEST(PlayerFigure, PantsAndBootsReplaceTheDefaultLegs) {
    WorldView view;
    vxm::ViewPlayer p = player(2);
    p.gear[3] = code(3, 0, 2, 7);
    p.gear[4] = code(4, 0, 2, 7);
    const ItemLook pants = itemLook(gearFromCode(p.gear[3]));
    const Capture c = capture(view, [&] { drawPlayerFigure(view, p, true); });
    EXPECT_FALSE(c.hasColour(0xFFC4B8AEu)) << "no healer legs";
    EXPECT_FALSE(c.hasColour(0xFF456B1Fu)) << "no healer boots";
    EXPECT_TRUE(c.hasColour(scaleColor(pants.body, 0.55f)));
}

// Draw order is read from firstOf indices: at aim 0.3 the bag comes before the torso, so it lies
// under the body, and at about -pi/2 it comes after the torso.
TEST(PlayerFigure, AimingUpPutsTheBagOverTheBody) {
    WorldView view;
    vxm::ViewPlayer p = player(0);
    p.weapon = 2;  // the SMG: the Rifle's lens has the colour of the visor
    p.bagCode = bagCode(Bag{8, 1});
    // The bag colour is drawn at 0.78 brightness of its rarity colour; rarity 1 matches Bag{8, 1}.
    const Color bag = scaleColor(bagRarityColor(1), 0.78f);
    const Color torso = roleLook(0).primary;
    const Capture down = capture(view, [&] { drawPlayerFigure(view, p, true); });
    ASSERT_GE(down.firstOf(bag), 0);
    EXPECT_LT(down.firstOf(bag), down.firstOf(torso));
    p.aim = -1.57f;
    const Capture up = capture(view, [&] { drawPlayerFigure(view, p, true); });
    ASSERT_GE(up.firstOf(bag), 0);
    EXPECT_GT(up.firstOf(bag), up.firstOf(torso));
    EXPECT_FALSE(up.hasColour(0xFFFFE87Fu)) << "no visor seen from behind";
    EXPECT_TRUE(down.hasColour(0xFFFFE87Fu));
    // An invalid bag code makes no bag vertices appear.
    p.bagCode = 0x7F;  // not a valid bag
    EXPECT_FALSE(capture(view, [&] { drawPlayerFigure(view, p, true); }).hasColour(bag));
}

// A full shield adds 45 sectors x 8 degrees = 360 degrees, 270 vertices. Buff bits 0, 2 and 5 add
// three orbs of 14 segments x 3 vertices, coloured by palette entries 0, 2 and 5.
TEST(PlayerFigure, ShieldBandAndBuffOrbs) {
    WorldView view;
    vxm::ViewPlayer p = player(0);
    const int32_t plain = capture(view, [&] { drawPlayerFigure(view, p, true); }).count();
    p.shield = 255;
    const Capture full = capture(view, [&] { drawPlayerFigure(view, p, true); });
    // A full band: 45 ring sectors of 8 degrees, 6 vertices each.
    EXPECT_EQ(full.count() - plain, 45 * 6);
    p.shield = 0;
    p.buffs = 0b100101;
    // Clock 0 fixes the orbs' turning phase so that centre positions can be compared.
    view.clock = 0.0f;
    const Capture orbs = capture(view, [&] { drawPlayerFigure(view, p, true); });
    EXPECT_EQ(orbs.count() - plain, 3 * 42) << "three orbs of fourteen segments";
    // Evenly spread: orb centres 120 degrees apart around the body's centre.
    const float s = view.playerFigureSize(p, true);
    const Vec2 core{p.position.x, p.position.y - 0.4f * s};
    std::vector<Vec2> centres;
    for (const Color c : {paletteColor(0), paletteColor(2), paletteColor(5)}) {
        // The first vertex at full alpha in an orb colour is the centre of that orb's fan.
        const int32_t i = orbs.firstOf(withAlpha(c, 1.0f));
        ASSERT_GE(i, 0);
        centres.push_back({orbs.vertices[i].x, orbs.vertices[i].y});  // fan centre
    }
    for (const Vec2& c : centres) EXPECT_NEAR(std::hypot(c.x - core.x, c.y - core.y), 1.75f * s + 9.0f, 1e-3f);
    const float a0 = std::atan2(centres[0].y - core.y, centres[0].x - core.x);
    const float a1 = std::atan2(centres[1].y - core.y, centres[1].x - core.x);
    // std::remainder wraps the angle difference into [-pi, pi], so the second orb must sit exactly
    // 120 degrees further round than the first.
    EXPECT_NEAR(std::remainder(a1 - a0, kTwoPi), kTwoPi / 3.0f, 1e-4f);
}

// The preview draws straight into the screen draw list with no backend. Afterward severalPlayers
// and glowImmediately must be back to their values, the transform stack must be empty, and the
// animation entry must use the preview id.
TEST(PlayerFigure, PreviewStandsStillWithoutMarkers) {
    WorldView view;
    view.severalPlayers = 1;
    vxm::ViewPlayer p = player(2);
    p.shield = 255;
    p.buffs = 0x3F;
    p.flags |= vxm::kPlayerGuard | vxm::kPlayerDashing;
    p.gear[0] = code(0, 2, 2, 10);  // a healer's halo with its glow
    setRenderBackend(nullptr);
    beginFrame();
    view.drawFigurePreview(p, {640.0f, 360.0f}, 3.0f);
    EXPECT_TRUE(view.deferredGlows.empty()) << "the preview draws its glows at once";
    EXPECT_EQ(view.severalPlayers, 1);
    EXPECT_EQ(view.glowImmediately, 0);
    EXPECT_EQ(transformDepth(), 0);
    EXPECT_EQ(view.figureAnims.count(kPreviewPlayerId + kPlayerAnimKeyOffset), 1u);
    const int32_t marked = screenDrawList().vertexCount;
    vxm::ViewPlayer quiet = player(2);
    quiet.gear[0] = p.gear[0];
    beginFrame();
    view.drawFigurePreview(quiet, {640.0f, 360.0f}, 3.0f);
    // Equal counts show that shield, buffs, guard and dash add nothing to the preview; only the
    // halo gear is shared between the two figures.
    EXPECT_EQ(screenDrawList().vertexCount, marked) << "shield, buffs, guard and dash are not shown";
    for (int32_t i = 0; i < screenDrawList().vertexCount; ++i) {
        const Vertex2D& v = screenDrawList().vertices[i];
        // Scaled three times around the screen point; the halo's glow reaches highest.
        ASSERT_NEAR(v.x, 640.0f, 3.0f * 50.0f);
        ASSERT_NEAR(v.y, 360.0f, 3.0f * 50.0f);
    }
}

// Two fresh views running the same five frames must give identical vertices; set 5 is role 1's
// quality 1, level 6 kit.
TEST(PlayerFigure, SameInputsSameVertices) {
    auto draw = [] {
        WorldView view;
        view.severalPlayers = 1;
        vxm::ViewPlayer p = player(1, 0.8f);
        p.gear = gearSets()[5];
        p.bagCode = bagCode(Bag{12, 3});
        p.flags |= vxm::kPlayerGuard;
        p.shield = 99;
        Capture last;
        for (int32_t i = 0; i < 5; ++i) {
            view.clock += 0.02f;
            view.frameDt = 0.02f;
            p.position.y += 2.0f;
            last = capture(view, [&] { drawPlayerFigure(view, p, true); });
        }
        return last;
    };
    const Capture a = draw();
    EXPECT_TRUE(a.sameAs(draw()));
    EXPECT_GT(a.count(), 500);
}
