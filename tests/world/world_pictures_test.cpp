// Pictures of the world frame over real games under a virtual display: the first three levels in
// their built-in looks, a dark room lit by lamps and headlamps, and every level hazard on its
// level. Besides checking that each frame reaches the screen with a picture on it, this is the
// tool to look at them: the PNGs land in $VEXMOR_SHOT_DIR (default: a temporary folder).
//   VEXMOR_SHOT_DIR=/tmp/world xvfb-run -a -s '-screen 0 1280x720x24'
//       build/release/tests/test_world --gtest_filter='WorldPictures.*'
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "game/hazards.h"
#include "render/renderer_test_support.h"
#include "render/shot_folder.h"
#include "session/local_session.h"
#include "world/world_events.h"
#include "world/world_frame.h"

namespace {

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;
constexpr float kStep = 1.0f / 60.0f;

// A game of one level with the player (who cannot die) and two companions standing in a room.
struct Game {
    vxm::LocalSession session;
    WorldView view;
    Effects effects;

    Game(int32_t level, uint32_t seed) : session(config(level, seed), "Scout") {
        session.world().addPlayer("Medic", 2);
        session.world().addPlayer("Wall", 1);
        for (PlayerState& p : session.world().players) p.invincible = 1;
    }
    static WorldConfig config(int32_t level, uint32_t seed) {
        WorldConfig c;
        c.runSeed = seed;
        c.startLevel = level;
        return c;
    }
    void warp(Vec2 to) {
        float dx = 0.0f;
        for (PlayerState& p : session.world().players) {
            p.position = Vec2{to.x + dx, to.y + std::fabs(dx) * 0.5f};
            dx = dx <= 0.0f ? 60.0f - dx : -dx;
        }
    }
    // Frames of play: the player fires at the nearest enemy in view, circling slowly.
    void play(int32_t frames, float aim = 0.3f) {
        for (int32_t i = 0; i < frames; ++i) {
            const vxm::PlayerView& pv = session.view();
            vxm::ControlState c;
            c.aim = aim;
            float best = 1e12f;
            for (const vxm::ViewEnemy& e : pv.enemies) {
                const float d = squaredDistance(e.position, pv.own.movement.position);
                if (d < best) {
                    best = d;
                    c.aim = std::atan2(e.position.y - pv.own.movement.position.y, e.position.x - pv.own.movement.position.x);
                }
            }
            c.fire = best < 1e12f;
            c.moveX = 0.3f * std::cos(view.clock);
            c.moveY = 0.3f * std::sin(view.clock);
            session.update(kStep, c);
            if (c.fire && i % 6 == 0)
                effects.spray(pv.own.movement.position, 0xFF4DE1FFu, 6, 260.0f, 0.35f, 3.0f, c.aim, 0.35f);
            effects.update(kStep);
            view.updateCamera(kStep, session.view().own.movement.position, Vec2{std::cos(c.aim) * 120.0f, std::sin(c.aim) * 120.0f},
                              false);
            view.clock += kStep;
        }
    }
    void draw() {
        beginFrame();
        view.renderLightMap(session, effects);
        drawWorld(view, session, effects);
    }
};

class WorldPictures : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        ASSERT_TRUE(Platform::start(kWidth, kHeight, "world pictures"));
        SDL_SyncWindow(Platform::window());
        setRenderBackend(&renderer);
        ASSERT_TRUE(initRenderer(Platform::window()));
        ASSERT_FALSE(shots.path().empty()) << "no folder for the pictures";
        folder = shots.path();
    }
    void TearDown() override {
        shutdownRenderer();
        setRenderBackend(nullptr);
        if (Platform::window()) Platform::shutdown();
    }

    // Draws the game's frame (and what the screen adds after it) to name.png and checks that the
    // middle of the screen, which no vignette reaches, shows a picture.
    void shoot(Game& game, const std::string& name, const std::function<void()>& after = {}) {
        game.draw();
        if (after) after();
        const std::string path = (folder / (name + ".png")).string();
        ASSERT_TRUE(endFrame(path.c_str())) << path;
        const RgbImage image = readPng(path);
        ASSERT_EQ(image.width, static_cast<uint32_t>(kWidth)) << path;
        std::set<Color> colours;
        for (uint32_t y = kHeight / 4; y < 3 * kHeight / 4; y += 5)
            for (uint32_t x = kWidth / 5; x < 4 * kWidth / 5; x += 5) colours.insert(image.at(x, y));
        EXPECT_GT(colours.size(), 40u) << path << " shows hardly anything";
        std::printf("picture: %s\n", path.c_str());
    }

    GpuRenderer renderer;
    ShotFolder shots;
    std::filesystem::path folder;
};

}  // namespace

TEST_F(WorldPictures, TheFirstThreeLevelsInTheirBuiltInLooks) {
    for (int32_t level = 1; level <= 3; ++level) {
        Game game(level, 4321);
        const TileMap& map = game.session.map();
        // A lit room from the middle of the main path on (the dark ones have their own picture).
        size_t pick = map.mainPath.size() / 2;
        while (pick + 1 < map.mainPath.size() && map.rooms[static_cast<size_t>(map.mainPath[pick])].dark) ++pick;
        game.warp(roomCentre(map.rooms[static_cast<size_t>(map.mainPath[pick])]));
        game.play(150);
        char name[32];
        std::snprintf(name, sizeof name, "world_level%02d", level);
        shoot(game, name);
    }
}

TEST_F(WorldPictures, ADarkRoomLitByLampsAndHeadlamps) {
    // The dark room of the first three levels with the most lamps in it (save points, recharge
    // points, closets).
    int32_t bestLevel = 0, bestRoom = -1, bestLamps = -1;
    for (int32_t level = 1; level <= 3; ++level) {
        Game probe(level, 4321);
        const TileMap& map = probe.session.map();
        for (size_t r = 0; r < map.rooms.size(); ++r) {
            if (!map.rooms[r].dark) continue;
            int32_t lamps = 0;
            for (const auto* list : {&map.savePoints, &map.outlets, &map.closets})
                for (const MapPoint& p : *list) lamps += p.room == static_cast<int32_t>(r);
            if (lamps > bestLamps) {
                bestLamps = lamps;
                bestLevel = level;
                bestRoom = static_cast<int32_t>(r);
            }
        }
    }
    ASSERT_GE(bestRoom, 0) << "no dark room in the first three levels of this seed";
    Game game(bestLevel, 4321);
    game.warp(roomCentre(game.session.map().rooms[static_cast<size_t>(bestRoom)]));
    game.play(90, 0.8f);
    game.draw();
    EXPECT_TRUE(game.view.darkInView);
    shoot(game, "world_dark_room");
}

TEST_F(WorldPictures, EveryHazardOnItsLevel) {
    struct Shot {
        const char* name;
        uint8_t kind;
        int32_t level;
        uint8_t phase;
        float progress;  // through that phase
    };
    const Shot shots[] = {
        {"world_raid", kRaid, 4, 0, 0.75f},      {"world_meteor_falling", kMeteor, 6, 0, 0.7f},
        {"world_meteor_crater", kMeteor, 6, 1, 0.2f}, {"world_portal", kPortal, 7, 1, 0.3f},
        {"world_flare", kFlare, 10, 1, 0.3f},    {"world_breach", kBreach, 10, 1, 0.3f},
        {"world_wheel", kWheel, 9, 0, 0.6f},
    };
    for (const Shot& s : shots) {
        Game game(s.level, 4321);
        const TileMap& map = game.session.map();
        // The middle of the main path; a breach opens only in a covered room.
        int32_t room = map.mainPath[map.mainPath.size() / 2];
        if (s.kind == kBreach)
            for (const int32_t r : map.mainPath)
                if (map.isRoomCovered(r) && map.rooms[static_cast<size_t>(r)].kind == RoomMain) room = r;
        game.warp(roomCentre(map.rooms[static_cast<size_t>(room)]));
        game.play(30);
        const int32_t started = game.session.world().startHazard(s.kind);
        ASSERT_GE(started, 0) << s.name;
        const uint16_t id = game.session.world().hazards[static_cast<size_t>(started)].id;
        bool reached = false;
        for (int32_t i = 0; i < 60 * 30 && !reached; ++i) {
            game.play(1);
            for (const Hazard& h : game.session.world().hazards) {
                if (h.id != id) continue;
                const float p = 1.0f - h.timeLeft / std::max(h.phaseLength, 0.01f);
                reached = h.phase == s.phase && p >= s.progress;
            }
        }
        ASSERT_TRUE(reached) << s.name;
        shoot(game, s.name, [&] {
            if (s.kind == kWheel) drawWheelBanner(game.session, 1.0f, game.view.clock);
        });
    }
}
