/*
 * Draws every enemy kind and state through drawEnemyFigure and drawEnemyOverlay into captured draw
 * lists and checks bounds and counts of the result. A Scene bundles the view, a floor map with one
 * wall column, the player view and the effects. drawEnemyFigure reads the player view to find heal
 * targets and reads the effects for hit flashes. The checks cover reach per kind and state, sleep
 * dimming, hit flashes, materialising, healer chains, the lancer's aim line stopping at a wall,
 * the bomber's blast circle, health bars, status orbs and shields, boss variants and marks, and
 * identical output for identical input.
 */
#include "world/enemy_figures.h"

#include <gtest/gtest.h>

#include "draw_capture.h"
#include "game/content.h"
#include "world/boss_figure.h"
#include "world/effects.h"

namespace {

// Defaults: id 40 at (600, 400), awake and at full health 255, so kinds 0 to 4 show no overlay
// unless hurt.
vxm::ViewEnemy enemy(uint8_t kind, uint8_t variant = 0, uint8_t flags = vxm::kEnemyAwake, float aim = 0.4f) {
    vxm::ViewEnemy e;
    e.id = 40;
    e.kind = kind;
    e.variant = variant;
    e.position = {600.0f, 400.0f};
    e.facing = aim;
    e.health = 255;
    e.flags = flags;
    return e;
}

// A 30 x 20 floor with a wall column at cell x 20 (world x 800 to 840).
TileMap arena() {
    // With 40-unit cells, the wall column 20 starts at x 800, 200 units to the right of the
    // default enemy.
    TileMap map;
    map.allocate(30, 20);
    for (TileKind& t : map.tiles) t = TileFloor;
    for (int32_t row = 0; row < 20; ++row) map.tiles[static_cast<size_t>(map.cellIndex(20, row))] = TileWall;
    return map;
}

struct Scene {
    WorldView view;
    TileMap map = arena();
    vxm::PlayerView playerView;
    Effects effects;

    Capture draw(const vxm::ViewEnemy& e) {
        // Passes the scene's player view and effects through, so heal targets and flashes set on
        // the scene are seen.
        return capture(view, [&] { drawEnemyFigure(view, e, map, playerView, effects); });
    }
    Capture overlay(const vxm::ViewEnemy& e) {
        return capture(view, [&] { drawEnemyOverlay(view, e); });
    }
};

}  // namespace

TEST(EnemyFigures, EveryKindAndStateDrawsBoundedNearItsEnemy) {
    Scene scene;
    scene.playerView.enemies.push_back(enemy(kGunner));
    // A second enemy with id 41, which the loop below names as the heal target.
    scene.playerView.enemies.back().id = 41;
    // Four flag sets, from asleep to awake, winding up, enraged and secret all at once.
    const uint8_t states[] = {0, vxm::kEnemyAwake, vxm::kEnemyAwake | vxm::kEnemyAttackPose,
                              vxm::kEnemyAwake | vxm::kEnemyAttackPose | vxm::kEnemyEnraged | vxm::kEnemySecret};
    for (uint8_t kind = 0; kind < 8; ++kind)
        for (uint8_t variant = 0; variant < 4; ++variant)
            for (uint8_t flags : states)
                for (float aim : {0.4f, 3.0f, -1.6f, 1.6f}) {
                    vxm::ViewEnemy e = enemy(kind, variant, flags, aim);
                    e.healTarget = 41;
                    e.shield = 100;
                    e.buffs = 0x2D;
                    e.health = 120;
                    // Advancing the clock and step and moving the enemy 2 units each draw
                    // exercises animated and walking states.
                    scene.view.clock += 0.02f;
                    scene.view.frameDt = 0.02f;
                    e.position.x += 2.0f;
                    const Capture c = scene.draw(e);
                    ASSERT_GT(c.count(), 100) << int(kind);
                    ASSERT_LT(c.count(), 30000) << int(kind);
                    ASSERT_TRUE(c.allFinite());
                    const float r = enemyFigureRadius(e);
                    // What reaches out: the Lancer's aim line (up to the wall), the Warden's charge
                    // lane, the Tank's guard ring, the Bomber's blast circle, the Healer's beam.
                    float reach = 3.2f * r + 20.0f;
                    // Parts that reach far: the lancer's aim line up to the wall, the warden
                    // boss's charge lane, the tank's guard ring, the bomber's blast circle and the
                    // healer's beam; everything else stays within 3.2 radii plus 20.
                    if (kind == kLancer && (flags & vxm::kEnemyAttackPose)) reach = 1100.0f + 2.0f * r + 30.0f;
                    if (kind == kBoss && variant == 0 && (flags & vxm::kEnemyAttackPose)) reach = 460.0f + r;
                    if (kind == kTank && (flags & vxm::kEnemyAwake)) reach = 232.0f;
                    if (kind == kBomber && (flags & vxm::kEnemyAttackPose)) reach = 90.0f;
                    if (kind == kHealer) reach = 120.0f;
                    EXPECT_LT(c.reach(e.position), reach) << int(kind) << " v" << int(variant) << " f" << int(flags) << " aim " << aim;
                    const Capture o = scene.overlay(e);
                    ASSERT_TRUE(o.allFinite());
                    // Overlays (bars, orbs, shields) stay within 2.6 radii plus 40 of the enemy.
                    EXPECT_LT(o.reach(e.position), 2.6f * r + 40.0f);
                }
}

TEST(EnemyFigures, SleepDimsAndAHitFlashWhitens) {
    Scene scene;
    const Color base = enemyColor(kScout, 0);
    const Capture awake = scene.draw(enemy(kScout));
    EXPECT_TRUE(awake.hasColour(base)) << "the torso in the kind's colour";
    const Capture asleep = scene.draw(enemy(kScout, 0, 0));
    EXPECT_FALSE(asleep.hasColour(base));
    // Asleep, the torso colour is scaled to 0.6 and the exact base colour does not appear.
    EXPECT_TRUE(asleep.hasColour(scaleColor(base, 0.6f)));
    // Flashes are keyed by enemy id, 40 here, and turn the torso white even while the enemy
    // sleeps.
    scene.effects.flashes[40] = 1.0f;
    const Capture flashed = scene.draw(enemy(kScout, 0, 0));
    EXPECT_TRUE(flashed.hasColour(kWhite)) << "even a sleeper flashes white";
    EXPECT_FALSE(flashed.hasColour(scaleColor(base, 0.6f)));
}

TEST(EnemyFigures, MaterialisingShowsOnlyRingAndBeam) {
    Scene scene;
    for (uint8_t kind : {kScout, kTank, kBoss}) {
        const vxm::ViewEnemy e = enemy(kind, 1, vxm::kEnemyAwake | vxm::kEnemyMaterialising);
        const Capture c = scene.draw(e);
        EXPECT_GT(c.count(), 0);
        // Materialising draws under 400 vertices for any of these kinds, however big the full
        // figure.
        EXPECT_LT(c.count(), 400) << int(kind);
        vxm::ViewEnemy shielded = e;
        shielded.shield = 255;
        shielded.health = 3;
        EXPECT_EQ(scene.overlay(shielded).count(), 0) << "no overlay while materialising";
    }
    EXPECT_TRUE(scene.view.figureAnims.empty()) << "no walk state either";
}

TEST(EnemyFigures, HealerBeamsOnlyToAnEnemyInTheView) {
    Scene scene;
    vxm::ViewEnemy healer = enemy(kHealer);
    // Id 77 is not yet in the player view, so no chain is drawn.
    healer.healTarget = 77;
    const Capture alone = scene.draw(healer);
    vxm::ViewEnemy other = enemy(kElite);
    other.id = 76;
    other.position = {700.0f, 380.0f};
    scene.playerView.enemies.push_back(other);
    EXPECT_EQ(scene.draw(healer).count(), alone.count()) << "id 77 is not in the view";
    scene.playerView.enemies.back().id = 77;
    const Capture beaming = scene.draw(healer);
    // The chain adds eight link quads and a 36-triangle glow, drawn additively.
    EXPECT_EQ(beaming.count(), alone.count() + 8 * 6 + 36 * 3) << "eight chain links and a glow";
    EXPECT_GT(beaming.additiveVertices(), alone.additiveVertices());
    // 0xFFFF matches no enemy here, so nothing is added.
    healer.healTarget = 0xFFFF;
    EXPECT_EQ(scene.draw(healer).count(), alone.count());
    // A target standing on the staff tip has no direction: the chain is still finite.
    scene.playerView.enemies.back().position = {600.0f + 0.78f * 16.8f + 0.25f * 16.8f * std::cos(0.4f), 400.0f};
    healer.healTarget = 77;
    EXPECT_TRUE(scene.draw(healer).allFinite());
}

TEST(EnemyFigures, LancerAimLineStopsAtTheFirstWall) {
    Scene scene;
    // Aim 0 points along +x, straight at the wall at x 800.
    vxm::ViewEnemy lancer = enemy(kLancer, 0, vxm::kEnemyAwake | vxm::kEnemyAttackPose, 0.0f);
    const Capture c = scene.draw(lancer);
    float farthest = 0.0f;
    // Only additive commands are scanned, and their farthest x is taken as the aim line's end.
    for (const DrawCommand& cmd : c.commands) {
        if (cmd.blend != BlendMode::Additive) continue;
        for (int32_t i = cmd.firstVertex; i < cmd.firstVertex + cmd.vertexCount; ++i) farthest = std::max(farthest, c.vertices[i].x);
    }
    EXPECT_NEAR(farthest, 800.0f, 0.05f) << "the wall cell starts at x 800";
    // With showAimLines off, nothing additive is drawn.
    scene.view.showAimLines = 0;
    EXPECT_EQ(scene.draw(lancer).additiveVertices(), 0);
    scene.view.showAimLines = 1;
    lancer.flags = vxm::kEnemyAwake;
    EXPECT_EQ(scene.draw(lancer).additiveVertices(), 0) << "only while winding up";
}

TEST(EnemyFigures, BomberBlastCircleOnlyWhileWindingUp) {
    Scene scene;
    const vxm::ViewEnemy calm = enemy(kBomber);
    const vxm::ViewEnemy fused = enemy(kBomber, 0, vxm::kEnemyAwake | vxm::kEnemyAttackPose);
    EXPECT_LT(scene.draw(calm).reach(calm.position), 60.0f);
    // Winding up adds the blast circle at about 89 units, just inside the 90 allowed above.
    EXPECT_NEAR(scene.draw(fused).reach(fused.position), 89.0f, 0.5f);
}

TEST(EnemyFigures, HealthBarsAndOverlays) {
    Scene scene;
    for (uint8_t kind = 0; kind < 5; ++kind) {
        EXPECT_EQ(scene.overlay(enemy(kind)).count(), 0) << int(kind) << " at full health";
        vxm::ViewEnemy hurt = enemy(kind);
        hurt.health = 254;
        // A single point of damage shows the bar: 12 vertices, two quads.
        EXPECT_EQ(scene.overlay(hurt).count(), 12) << int(kind);
    }
    // Tanks and elites show their bar even at full health.
    for (uint8_t kind : {kTank, kElite}) EXPECT_EQ(scene.overlay(enemy(kind)).count(), 12) << int(kind);
    vxm::ViewEnemy boss = enemy(kBoss);
    boss.health = 10;
    EXPECT_EQ(scene.overlay(boss).count(), 0) << "the boss has its bar in the HUD";
    // Health bar of a hurt Gunner: W = clamp(2.4 x 13, 24, 60) = 31.2, whole units.
    vxm::ViewEnemy gunner = enemy(kGunner);
    // Half-unit coordinates check that the bar is snapped to whole units.
    gunner.position = {600.5f, 400.5f};
    gunner.health = 128;
    const Capture bar = scene.overlay(gunner);
    ASSERT_EQ(bar.count(), 12);
    for (const Vertex2D& v : bar.vertices) {
        EXPECT_EQ(v.x, std::trunc(v.x));
        EXPECT_EQ(v.y, std::trunc(v.y));
    }
    // Vertices 6 and 7 span the fill: trunc(128 × 31.2 / 255) = trunc(15.66) = 15 units.
    EXPECT_EQ(bar.vertices[7].x - bar.vertices[6].x, std::trunc(128.0f * 31.2f / 255.0f));
    // Statuses: one orb pair per set bit; the shield arc over a faint disc.
    vxm::ViewEnemy marked = enemy(kScout);
    marked.buffs = 0b101;
    // Two set bits give two orb pairs of 42 + 42 vertices each.
    EXPECT_EQ(scene.overlay(marked).count(), 2 * (42 + 42));
    marked.buffs = 0;
    marked.shield = 255;
    const Capture shield = scene.overlay(marked);
    EXPECT_EQ(shield.count(), 3 * 28 + 45 * 6) << "a disc of radius 25 and 45 sectors";
}

TEST(BossFigure, SecretBossIsSmallerAndSleepersDim) {
    Scene scene;
    for (uint8_t variant = 0; variant < 4; ++variant) {
        const float normal = scene.draw(enemy(kBoss, variant)).reach({600, 400});
        const float secret = scene.draw(enemy(kBoss, variant, vxm::kEnemyAwake | vxm::kEnemySecret)).reach({600, 400});
        // The secret boss is scaled to 34 over the boss radius, within 8 %.
        EXPECT_NEAR(secret / normal, 34.0f / enemyInfo(kBoss).radius, 0.08f) << int(variant);
        const Color dimmed = scaleColor(enemyColor(kBoss, variant), 0.55f);
        const Capture asleep = scene.draw(enemy(kBoss, variant, 0));
        // The Phantom shows its colour only mixed into its own.
        EXPECT_TRUE(asleep.hasColour(variant == 3 ? lerpColor(dimmed, 0xFF520F2Bu, 0.65f) : dimmed)) << int(variant);
    }
    // The variant is taken modulo 4.
    EXPECT_TRUE(scene.draw(enemy(kBoss, 6)).sameAs(scene.draw(enemy(kBoss, 2))));
}

TEST(BossFigure, WindUpAndRageMarks) {
    Scene scene;
    const vxm::ViewEnemy warden = enemy(kBoss, 0);
    const vxm::ViewEnemy charging = enemy(kBoss, 0, vxm::kEnemyAwake | vxm::kEnemyAttackPose);
    // Calm, the warden's only additive part is its eye glow of 36 triangles; winding up adds one
    // 6-vertex lane quad.
    EXPECT_EQ(scene.draw(warden).additiveVertices(), 36 * 3) << "the eye's glow";
    EXPECT_EQ(scene.draw(charging).additiveVertices(), 36 * 3 + 6) << "and the charge lane";
    // The Phantom flickers only while winding up: its hood colour changes alpha.
    scene.view.clock = 0.01f;
    const Capture calm = scene.draw(enemy(kBoss, 3));
    const Capture winding = scene.draw(enemy(kBoss, 3, vxm::kEnemyAwake | vxm::kEnemyAttackPose));
    EXPECT_TRUE(calm.hasColour(0xFF520F2Bu));
    EXPECT_FALSE(winding.hasColour(0xFF520F2Bu));
    // Enraged: an expanding red pulse around every boss.
    for (uint8_t variant = 0; variant < 4; ++variant) {
        const int32_t plain = scene.draw(enemy(kBoss, variant)).count();
        const Capture rage = scene.draw(enemy(kBoss, variant, vxm::kEnemyAwake | vxm::kEnemyEnraged));
        // Rage adds 32 quads to every variant.
        EXPECT_EQ(rage.count(), plain + 32 * 6) << int(variant);
    }
}

TEST(BossFigure, SiegeRotorTurnsWithTheAim) {
    Scene scene;
    const vxm::ViewEnemy a = enemy(kBoss, 2, vxm::kEnemyAwake, 0.4f);
    // A quarter turn maps four evenly spaced spokes onto themselves.
    const vxm::ViewEnemy b = enemy(kBoss, 2, vxm::kEnemyAwake, 0.4f + kPi / 2.0f);
    const Capture ca = scene.draw(a);
    const Capture cb = scene.draw(b);
    // Turning the aim by a quarter turn puts the four spokes in the same places.
    const Color spoke = lerpColor(enemyColor(kBoss, 2), kWhite, 0.45f);
    // Spoke vertices are picked by colour, rounded to 0.1 units, sorted and de-duplicated, so the
    // draw order does not matter.
    auto spokes = [&](const Capture& c) {
        std::vector<std::pair<int32_t, int32_t>> points;
        for (const Vertex2D& v : c.vertices) {
            if (Capture::colour(v) == spoke) points.emplace_back(std::lround(v.x * 10.0f), std::lround(v.y * 10.0f));
        }
        std::sort(points.begin(), points.end());
        points.erase(std::unique(points.begin(), points.end()), points.end());
        return points;
    };
    const auto sa = spokes(ca);
    ASSERT_FALSE(sa.empty());
    const auto sb = spokes(cb);
    ASSERT_EQ(sa.size(), sb.size());
    for (size_t i = 0; i < sa.size(); ++i) {
        EXPECT_NEAR(sa[i].first, sb[i].first, 1);
        EXPECT_NEAR(sa[i].second, sb[i].second, 1);
    }
    scene.view.clock += 5.0f;
    // Five more seconds on the clock leave the spokes unchanged, while aim 1.1 moves them.
    EXPECT_EQ(spokes(scene.draw(a)), sa) << "time alone does not turn it";
    EXPECT_NE(spokes(scene.draw(enemy(kBoss, 2, vxm::kEnemyAwake, 1.1f))), sa);
}

TEST(EnemyFigures, SameInputsSameVertices) {
    auto draw = [] {
        Scene scene;
        Capture all;
        // Each capture starts a fresh frame, so all keeps only the last frame, but the view's
        // state carries across the four frames and must evolve the same in both runs.
        for (int32_t frame = 0; frame < 4; ++frame) {
            scene.view.clock += 0.03f;
            scene.view.frameDt = 0.03f;
            all = capture(scene.view, [&] {
                for (uint8_t kind = 0; kind < 8; ++kind) {
                    vxm::ViewEnemy e = enemy(kind, kind & 3, vxm::kEnemyAwake | vxm::kEnemyAttackPose, 0.2f * kind);
                    e.id = static_cast<uint16_t>(kind + 1);
                    e.position = {100.0f * kind + 3.0f * frame, 300.0f};
                    drawEnemyFigure(scene.view, e, scene.map, scene.playerView, scene.effects);
                    drawEnemyOverlay(scene.view, e);
                }
            });
        }
        return all;
    };
    const Capture a = draw();
    EXPECT_GT(a.count(), 3000);
    EXPECT_TRUE(a.sameAs(draw()));
}
