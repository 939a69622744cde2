// Recording cost of a crowded world frame's figures and effects into the draw lists: 64 players
// in every role and kit, 300 enemies of every kind (Lancers winding up cast their aim lines,
// Healers beam), and an effects store at its limits. No GPU: the CPU half only.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/content.h"
#include "render/draw.h"
#include "world/effects.h"
#include "world/enemy_figures.h"
#include "world/player_figure.h"
#include "world/role_aura.h"
#include "world/world_view.h"

namespace {

// Builds a fixed crowd once and re-records it each frame; the constructor fills the view, the
// effects store and a small map, and record() only moves figures and replays the draw passes.
struct Crowd {
    WorldView view;
    Effects effects;
    TileMap map;
    vxm::PlayerView playerView;

    Crowd() {
        // A 60 by 40 all-floor map with one wall column at x 45, so enemy drawing gets a map that
        // has both floor and wall cells.
        map.allocate(60, 40);
        for (TileKind& t : map.tiles) t = TileFloor;
        for (int32_t row = 0; row < 40; ++row) map.tiles[static_cast<size_t>(map.cellIndex(45, row))] = TileWall;
        view.severalPlayers = 1;
        // 64 players in four rows of 16, 60 px apart across and 80 down; player 17, for example,
        // stands at (160, 180).
        for (int32_t i = 0; i < 64; ++i) {
            vxm::ViewPlayer p;
            p.id = static_cast<uint16_t>(i + 1);
            p.role = static_cast<uint8_t>(i % 3);
            p.colour = static_cast<uint8_t>(i % 8);
            p.position = {100.0f + 60.0f * static_cast<float>(i % 16), 100.0f + 80.0f * static_cast<float>(i / 16)};
            p.aim = 0.4f * static_cast<float>(i);
            p.weapon = static_cast<uint8_t>(i % 8);
            // Every fourth player shows its ability and every ninth its guard, so both flag cases
            // are drawn.
            p.flags = vxm::kPlayerAlive | (i % 4 == 0 ? vxm::kPlayerAbility : 0) | (i % 9 == 0 ? vxm::kPlayerGuard : 0);
            p.shield = static_cast<uint8_t>(i * 4);
            p.buffs = static_cast<uint8_t>(i % 5 == 0 ? 0x15 : 0);
            // Every third player (i % 3 == 2) beams at the next player's id: player 2 (id 3)
            // targets id 4, and player 62 targets id 64; the others have no target.
            p.beamTarget = static_cast<uint16_t>(i % 3 == 2 ? (i + 1) % 64 + 1 : 0);
            for (uint8_t slot = 0; slot < 5; ++slot) {
                // Slots where (i + slot) % 4 == 0 stay empty, so player 0 lacks slots 0 and 4 and
                // each player wears three or four items.
                if ((i + slot) % 4 == 0) continue;
                GearItem g;
                g.slot = slot;
                g.quality = static_cast<uint8_t>((i + slot) % 3);
                g.role = static_cast<uint8_t>((i + 2 * slot) % 3);
                g.level = static_cast<uint8_t>(1 + (i + slot) % 10);
                g.affix = g.quality == 2 ? 1 : 0;
                p.gear[slot] = gearCode(g);
            }
            p.bagCode = bagCode(Bag{static_cast<uint8_t>(4 + 2 * (i % 7)), static_cast<uint8_t>(i % 4)});
            playerView.players.push_back(p);
        }
        // The first four enemies are bosses and the rest cycle through kinds by i % 7, in eight
        // rows of up to 40, 37 px apart across and 45 px down.
        for (int32_t i = 0; i < 300; ++i) {
            vxm::ViewEnemy e;
            e.id = static_cast<uint16_t>(i + 1);
            e.kind = static_cast<uint8_t>(i < 4 ? kBoss : i % 7);
            e.variant = static_cast<uint8_t>(i % 4);
            e.position = {80.0f + 37.0f * static_cast<float>(i % 40), 500.0f + 45.0f * static_cast<float>(i / 40)};
            e.facing = 0.3f * static_cast<float>(i);
            e.health = static_cast<uint8_t>(255 - i % 200);
            e.shield = static_cast<uint8_t>(i % 6 == 0 ? 120 : 0);
            e.buffs = static_cast<uint8_t>(i % 11 == 0 ? 0x05 : 0);
            // All but every thirteenth enemy are awake, and every fifth is in its attack pose.
            e.flags = static_cast<uint8_t>((i % 13 == 0 ? 0 : vxm::kEnemyAwake) | (i % 5 == 0 ? vxm::kEnemyAttackPose : 0));
            // Healers point at another enemy's id, wrapping past 300; every other kind gets
            // 0xFFFF.
            e.healTarget = static_cast<uint16_t>(e.kind == kHealer ? (i + 3) % 300 + 1 : 0xFFFF);
            playerView.enemies.push_back(e);
        }
        // The store at its limits.
        while (effects.sparks.size() < kMaxSparks) effects.explosion({500.0f, 400.0f}, 60.0f);
        for (size_t i = 0; i < kMaxRings; ++i) effects.addRing({300.0f, 300.0f}, 5.0f, 80.0f, 0.5f, 0xFF66C4FFu, 4.0f);
        for (size_t i = 0; i < kMaxTexts; ++i) effects.addNumber(static_cast<uint16_t>(i + 1), {200.0f, 200.0f}, 12.0f, kWhite);
        for (size_t i = 0; i < kMaxBeams; ++i) effects.addBeam({100.0f, 100.0f}, {400.0f, 260.0f}, 0xFF84DC3Du, 0.3f);
        // One update so the freshly added effects are already under way when the first frame
        // records them.
        effects.update(0.05f);
    }

    // One frame: everyone a step further, then the passes in the world frame's order.
    int32_t record() {
        // The positions drift each call, so a repeated frame does not record the same coordinates
        // each time.
        view.clock += 1.0f / 60.0f;
        view.frameDt = 1.0f / 60.0f;
        for (vxm::ViewPlayer& p : playerView.players) p.position.x += 1.5f;
        for (vxm::ViewEnemy& e : playerView.enemies) e.position.y += 1.0f;
        beginFrame();
        setViewTransform(Camera{{640.0f, 360.0f}, {800.0f, 600.0f}, 0.92f});
        for (const vxm::ViewPlayer& p : playerView.players) drawPlayerAura(view, p, playerView);
        effects.drawBelow();
        for (const vxm::ViewEnemy& e : playerView.enemies) drawEnemyFigure(view, e, map, playerView, effects);
        // Index 0 is left out here: it is drawn last, passed true, after the other figures' glows
        // are flushed.
        for (size_t i = 1; i < playerView.players.size(); ++i) drawPlayerFigure(view, playerView.players[i], false);
        for (const vxm::ViewEnemy& e : playerView.enemies) drawEnemyOverlay(view, e);
        view.flushGlows();
        drawPlayerFigure(view, playerView.players[0], true);
        view.flushGlows();
        effects.drawAbove();
        effects.drawTexts();
        return screenDrawList().vertexCount;
    }
};

// The backend is set to null so frames are only recorded into the draw lists; the counters report
// the last frame's vertices and commands.
void BM_DrawCrowdedWorld(benchmark::State& state) {
    setRenderBackend(nullptr);
    Crowd crowd;
    int32_t vertices = crowd.record();  // grows the arrays once, as the first frame would
    for (auto _ : state) {
        vertices = crowd.record();
        // DoNotOptimize and ClobberMemory keep the recorded vertex data from being treated as
        // unused and optimised away.
        benchmark::DoNotOptimize(screenDrawList().vertices);
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["commands"] = static_cast<double>(screenDrawList().commands.size());
}
BENCHMARK(BM_DrawCrowdedWorld)->Unit(benchmark::kMicrosecond);

}  // namespace
