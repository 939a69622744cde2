/*
 * Checks the aura drawn under each role and the small role badge. member() builds a player with
 * only id, role, position and flags set, so beamTarget, buffs and aim keep their defaults unless a
 * test sets them. Tanks and healers get a dashed circle; tanks with their ability on link allies
 * in reach; healers draw a beam toward their target; dps flare. Counts are checked as segments x
 * vertices, and both ability draws must leave the blend mode at Normal.
 */
#include "world/role_aura.h"

#include <gtest/gtest.h>

#include "draw_capture.h"

namespace {

vxm::ViewPlayer member(uint16_t id, uint8_t role, Vec2 at, uint16_t flags = vxm::kPlayerAlive) {
    vxm::ViewPlayer p;
    p.id = id;
    p.role = role;
    p.position = at;
    p.flags = flags;
    return p;
}

}  // namespace

// The circle is 24 dashes x 8 segments x 6 vertices = 1152 with reach 191.5; buff bit 5 widens it
// to 305.5. Flags without the alive bit draw nothing, even with the ability bit set.
TEST(RoleAura, CirclesOfTanksAndHealersOnlyWhileAlive) {
    WorldView view;
    vxm::PlayerView pv;
    const vxm::ViewPlayer dps = member(1, 0, {0, 0});
    const vxm::ViewPlayer tank = member(2, 1, {0, 0});
    const vxm::ViewPlayer healer = member(3, 2, {0, 0});
    EXPECT_EQ(capture(view, [&] { drawPlayerAura(view, dps, pv); }).count(), 0);
    const Capture circle = capture(view, [&] { drawPlayerAura(view, tank, pv); });
    EXPECT_EQ(circle.count(), 24 * 8 * 6) << "24 dashes";
    EXPECT_NEAR(circle.reach({0, 0}), 191.5f, 0.01f);
    EXPECT_EQ(capture(view, [&] { drawPlayerAura(view, healer, pv); }).count(), 24 * 8 * 6);
    vxm::ViewPlayer dead = tank;
    dead.flags = vxm::kPlayerAbility;
    EXPECT_EQ(capture(view, [&] { drawPlayerAura(view, dead, pv); }).count(), 0);
    vxm::ViewPlayer reach = tank;
    reach.buffs = 1 << 5;
    EXPECT_NEAR(capture(view, [&] { drawPlayerAura(view, reach, pv); }).reach({0, 0}), 305.5f, 0.01f);
}

// Each link is one 6-vertex line plus a 36-triangle glow, 114 additive vertices. Only the ally at
// 150 is in reach; the one at 250 is too far and member 7 has no alive flag.
TEST(RoleAura, TankGuardLinksLivingAlliesInReach) {
    WorldView view;
    vxm::PlayerView pv;
    vxm::ViewPlayer tank = member(2, 1, {0, 0}, vxm::kPlayerAlive | vxm::kPlayerAbility);
    pv.players = {tank, member(5, 0, {150, 0}), member(6, 0, {250, 0}), member(7, 2, {0, 100}, 0)};
    const int32_t links = capture(view, [&] { drawPlayerAura(view, tank, pv); }).additiveVertices();
    EXPECT_EQ(links, 6 + 36 * 3) << "one line and one glow: the far and the dead ally are left out";
    // With bit 5 set, the ally at 250 comes within reach and the count doubles.
    tank.buffs = 1 << 5;
    pv.players[0] = tank;
    EXPECT_EQ(capture(view, [&] { drawPlayerAura(view, tank, pv); }).additiveVertices(), 2 * (6 + 36 * 3))
        << "the REACH buff stretches the guard to 304";
}

// beamTarget 0 adds nothing past the circle. A known target adds 2 x 10 x 6 chain, 108 glow and
// 192 ring vertices. An unknown id gives the same counts bent back to the healer, and the healer's
// own id 3 gives only the ring and the glow.
TEST(RoleAura, HealerBeamGoesToItsTargetOrBackToItself) {
    WorldView view;
    vxm::PlayerView pv;
    vxm::ViewPlayer healer = member(3, 2, {0, 0}, vxm::kPlayerAlive | vxm::kPlayerAbility);
    pv.players = {healer, member(8, 0, {120, 40})};
    const int32_t dashes = 24 * 8 * 6;
    EXPECT_EQ(capture(view, [&] { drawPlayerAura(view, healer, pv); }).count(), dashes) << "target 0: nothing more";
    healer.beamTarget = 8;
    const Capture beam = capture(view, [&] { drawPlayerAura(view, healer, pv); });
    EXPECT_EQ(beam.count(), dashes + 2 * 10 * 6 + 36 * 3 + 32 * 6) << "two chains of ten links, a glow and a ring";
    EXPECT_TRUE(beam.allFinite());
    // A target the view does not hold: the same beam, glow and ring, bent toward the healer itself.
    healer.beamTarget = 99;
    Capture lost = capture(view, [&] { drawPlayerAura(view, healer, pv); });
    EXPECT_EQ(lost.count(), beam.count()) << "no such player in the view";
    EXPECT_EQ(lost.additiveVertices(), beam.additiveVertices());
    // The circle's vertices come first, so removing them leaves only beam, glow and ring for the
    // reach check.
    lost.vertices.erase(lost.vertices.begin(), lost.vertices.begin() + dashes);
    EXPECT_LE(lost.reach({0.0f, -6.0f}), 42.01f) << "everything within the glow 6 units above the healer";
    EXPECT_TRUE(lost.allFinite());
    healer.beamTarget = 3;
    const Capture self = capture(view, [&] { drawPlayerAura(view, healer, pv); });
    EXPECT_EQ(self.count(), dashes + 32 * 6 + 36 * 3) << "a ring and a glow around itself";
    EXPECT_EQ(currentBlendMode(), BlendMode::Normal);
    // The chain starts at the staff point: the first link joins it.
    const Vec2 staff{16.0f * std::cos(healer.aim), -6.0f + 16.0f * std::sin(healer.aim)};
    bool fromStaff = false;
    for (int32_t i = dashes; i < dashes + 6; ++i) {
        const Vertex2D& v = beam.vertices[i];
        if (std::hypot(v.x - staff.x, v.y - staff.y) < 2.6f) fromStaff = true;
    }
    EXPECT_TRUE(fromStaff);
}

// The flare draws more than one 108-vertex glow in additive mode and stays within 80 units.
TEST(RoleAura, DpsFlaresWhileItsAbilityRuns) {
    WorldView view;
    vxm::PlayerView pv;
    vxm::ViewPlayer dps = member(1, 0, {0, 0}, vxm::kPlayerAlive | vxm::kPlayerAbility);
    const Capture c = capture(view, [&] { drawPlayerAura(view, dps, pv); });
    EXPECT_GT(c.additiveVertices(), 36 * 3);
    EXPECT_LT(c.reach({0, 0}), 80.0f);
    EXPECT_EQ(currentBlendMode(), BlendMode::Normal);
}

// Role 4 draws like 1 and -1 like 2, so negative roles wrap to 0..2. At scale 0.5 each badge stays
// within 9.91 units, is drawn first as a dark disc, and carries the role colour at alpha 0.5.
TEST(RoleBadge, SignsByRoleModuloThree) {
    WorldView view;
    const Capture tank = capture(view, [] { drawRoleBadge({10, 10}, 1, 1.0f); });
    EXPECT_TRUE(tank.sameAs(capture(view, [] { drawRoleBadge({10, 10}, 4, 1.0f); })));
    EXPECT_FALSE(tank.sameAs(capture(view, [] { drawRoleBadge({10, 10}, 2, 1.0f); })));
    EXPECT_TRUE(capture(view, [] { drawRoleBadge({10, 10}, -1, 1.0f); }).sameAs(capture(view, [] { drawRoleBadge({10, 10}, 2, 1.0f); })));
    for (int32_t role = 0; role < 3; ++role) {
        const Capture c = capture(view, [&] { drawRoleBadge({10, 10}, role, 0.5f); });
        EXPECT_LE(c.reach({10, 10}), 9.91f) << role;
        EXPECT_EQ(c.vertices[0].a, 96) << "the black disc at 0.75 x alpha";
        EXPECT_TRUE(c.hasColour(withAlpha(roleColor(role), 0.5f)));
    }
}
