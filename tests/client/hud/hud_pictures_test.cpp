// Pictures of the HUD over a running game under a virtual display: sixteen players online with
// the party frames, the scoreboard and the level-cleared table, each panel with an item tooltip,
// the powerup choice and an action bar tooltip. Besides checking that each frame reaches the
// screen, this is the tool to look at them: the PNGs land in $VEXMOR_SHOT_DIR (default: a
// temporary folder).
//   VEXMOR_SHOT_DIR=/tmp/hud xvfb-run -a -s '-screen 0 1280x720x24'
//       build/release/tests/test_client --gtest_filter='HudPictures.*'
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "art/theme_art.h"
#include "client/hud/action_bar.h"
#include "client/hud/hud_draw.h"
#include "client/hud/panels.h"
#include "client/hud/party_frames.h"
#include "client/hud/powerup_choice.h"
#include "client/input/aim.h"
#include "client/screens/menu_screens.h"
#include "game/terminal.h"
#include "recording_session.h"
#include "render/renderer_test_support.h"
#include "session/view_builder.h"
#include "world/effects.h"
#include "world/world_frame.h"
#include "world/world_view.h"

namespace {

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;
constexpr float kStep = 1.0f / 60.0f;

// A game of one level whose world the pictures arrange, drawn the way the client's frame draws it.
struct Scene {
    vxm::LocalSession game;
    RecordingSession session;
    WorldView view;
    Effects effects;
    HudState hud;
    PanelState panels;
    std::vector<uint8_t> visited;
    float clock = 10.0f;

    explicit Scene(uint32_t seed) : game(config(seed), "Vex"), session(game) {
        view.artFactory = art::makeThemeArt;
        session.forward = false;  // a picture's clicks change nothing
        visited.assign(game.map().rooms.size(), 0);
    }
    static WorldConfig config(uint32_t seed) {
        WorldConfig c;
        c.runSeed = seed;
        c.startLevel = 1;
        return c;
    }
    World& world() { return game.world(); }
    PlayerState& me() { return *world().findPlayer(game.playerId()); }

    // Frames of play with the players holding still, the camera following the local one.
    void run(int32_t frames) {
        for (int32_t i = 0; i < frames; ++i) {
            vxm::ControlState c;
            c.aim = 0.4f;
            game.update(kStep, c);
            effects.update(kStep);
            clock += kStep;
            view.clock = clock;
            hud.update(kStep);
            view.updateCamera(kStep, game.view().own.movement.position, Vec2{60.0f, 20.0f}, i == 0);
            const int32_t room = game.map().roomAt(game.view().own.movement.position);
            if (room >= 0 && static_cast<size_t>(room) < visited.size()) visited[static_cast<size_t>(room)] = 1;
        }
    }
    // The roster of every player in the world, as a server would send it.
    void fullRoster() {
        std::vector<vxm::RosterEntry> roster;
        for (const PlayerState& p : world().players)
            roster.push_back(vxm::rosterEntry(p, static_cast<uint16_t>(p.id == game.playerId() ? 38 : 20 + p.id * 7)));
        session.rosterOverride = roster;
    }
    void draw(Vec2 mouse, bool panelsOpen = false) {
        beginFrame();
        view.renderLightMap(session, effects);
        drawWorld(view, session, effects);
        HudScreen screen;
        screen.width = kWidth;
        screen.height = kHeight;
        screen.mouse = mouse;
        screen.fps = 60;
        hud.panelOpen = panels.anyOpen();
        drawHudOn(screen, session, hud, visited, view.camera, clock);
        if (panelsOpen) {
            drawPausedOverlay(true);
            drawInventoryPanels(panels, session, view, [](SoundId, float) {}, 1.0f, screen);
        }
    }
};

// Sixteen players of every role about the local player in a room of the main path; a few hurt,
// one drained, one down; roster, pings and scores as online.
void gatherCrowd(Scene& s) {
    const TileMap& map = s.game.map();
    const Room& room = map.rooms[static_cast<size_t>(map.mainPath[std::min<size_t>(1, map.mainPath.size() - 1)])];
    const Vec2 centre = roomCentre(room);
    static const char* const kNames[15] = {"Astra", "Brick", "Cinder", "Dax",  "Echo",  "Fennel", "Grit", "Halo",
                                           "Ivo",   "Juno",  "Kestrel", "Lumen", "Mako", "Nyx",    "Orrin"};
    static constexpr uint8_t kRoles[15] = {1, 2, 0, 0, 1, 2, 0, 0, 0, 1, 2, 0, 0, 0, 0};
    for (int32_t i = 0; i < 15; ++i) s.world().addPlayer(kNames[i], kRoles[i]);
    int32_t i = 0;
    for (PlayerState& p : s.world().players) {
        const bool mine = p.id == s.game.playerId();
        const uint8_t role = mine ? 2 : kRoles[i - 1];
        p.role = p.wantedRole = role;
        s.world().normalizeWeapons(p);
        const float angle = static_cast<float>(i) * 0.41f;
        const float radius = mine ? 0.0f : 70.0f + 14.0f * static_cast<float>(i % 5);
        p.position = s.world().map.moveCircle(Vec2{centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius},
                                              {0.1f, 0.0f}, 13.0f);
        p.invincible = 1;
        p.spawnGuard = 0.0f;
        p.score = static_cast<uint32_t>(mine ? 4120 : 600 + ((i * 7919) % 5200));
        p.kills = static_cast<uint16_t>(p.score / 97);
        p.deaths = static_cast<uint16_t>(i % 4);
        ++i;
    }
    PlayerState& me = s.me();
    me.weapons = 0x3F | (1u << 6);
    for (int32_t k = 1; k < kWeaponCount; ++k) me.ammo[static_cast<size_t>(k)] = static_cast<uint16_t>(weaponInfo(k).maxAmmo / 3);
    me.ammo[1] = 4;
    me.coins = 1385;
    me.powerups[kPowerupMight] = PowerupLevel{1, 3};
    me.powerups[kPowerupSwiftness] = PowerupLevel{0, 2};
    me.powerups[kPowerupLongDash] = PowerupLevel{2, 4};
    me.powerups[kPowerupArcLightning] = PowerupLevel{1, 2};
    me.actionPowerups = {kPowerupArcLightning, 255};
    me.actionRecharge[0] = 3.0f;
    s.world().addSupplies(me, kSupplyRation, 3);
    s.world().addSupplies(me, kSupplyCell, 1);
    s.world().takeEvents();
    s.session.local = false;
    s.session.requested = 2;
    s.session.pingMs = 38.0f;
    // Room marks: everything up to the crowd's room was walked through.
    for (size_t k = 0; k < 2 && k < map.mainPath.size(); ++k) s.visited[static_cast<size_t>(map.mainPath[k])] = 1;
}

// After the crowd has stood a moment: some hurt, a tank drained, one down.
void bruiseCrowd(Scene& s) {
    int32_t i = 0;
    for (PlayerState& p : s.world().players) {
        if (p.id == s.game.playerId()) continue;
        p.health = p.maxHealth() * (0.2f + 0.8f * static_cast<float>((i * 37) % 10) / 10.0f);
        p.shield = p.maxShield() * static_cast<float>(i % 3) / 2.0f;
        if (i == 0) {
            p.drained = 3.0f;
            p.energy = 0.0f;
        }
        if (i == 6) {
            p.alive = 0;
            p.respawnTime = 3.0f;
        }
        ++i;
    }
    s.game.resetView();
    s.fullRoster();
}

class HudPictures : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        ASSERT_TRUE(Platform::start(kWidth, kHeight, "hud pictures"));
        SDL_SyncWindow(Platform::window());
        setRenderBackend(&renderer);
        ASSERT_TRUE(initRenderer(Platform::window()));
        const char* dir = std::getenv("VEXMOR_SHOT_DIR");
        folder = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "vexmor_hud_shots";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        shutdownRenderer();
        setRenderBackend(nullptr);
        if (Platform::window()) Platform::shutdown();
    }

    // Ends the frame into name.png and checks that it shows a picture.
    void shoot(const std::string& name) {
        const std::string path = (folder / (name + ".png")).string();
        ASSERT_TRUE(endFrame(path.c_str())) << path;
        const RgbImage image = readPng(path);
        ASSERT_EQ(image.width, static_cast<uint32_t>(kWidth)) << path;
        std::set<Color> colours;
        for (uint32_t y = 0; y < static_cast<uint32_t>(kHeight); y += 4)
            for (uint32_t x = 0; x < static_cast<uint32_t>(kWidth); x += 4) colours.insert(image.at(x, y));
        EXPECT_GT(colours.size(), 60u) << path << " shows hardly anything";
        std::printf("picture: %s\n", path.c_str());
    }

    GpuRenderer renderer;
    std::filesystem::path folder;
};

TEST_F(HudPictures, SixteenPlayersOnline) {
    Scene s(21);
    gatherCrowd(s);
    s.run(90);
    bruiseCrowd(s);
    s.hud.pushToast("Kestrel joined", kUiText, 3.0f);
    s.hud.update(0.5f);
    s.draw(Vec2{900.0f, 330.0f});
    shoot("hud_sixteen_players");

    // The pointer on a party frame: the healer beams that ally (a good choice needs no word).
    const std::vector<PartyFrame> frames = layoutPartyFrames(s.session, 1.0f);
    ASSERT_EQ(frames.size(), kMaxPartyFrames);
    s.hud.hoveredMember = frames[2].id;
    s.hud.beamedMember = frames[2].id;
    s.hud.beamColor = roleColor(2);
    s.hud.beamStatus = nullptr;
    s.draw(Vec2{frames[2].rect.x + 60.0f, frames[2].rect.y + 20.0f});
    shoot("hud_party_frame_beamed");

    s.hud.scoreboard = true;
    s.hud.hoveredMember = 0;
    s.draw(Vec2{900.0f, 330.0f});
    shoot("hud_scoreboard");

    s.hud.scoreboard = false;
    s.hud.standingsPreview = true;
    s.hud.levelStartScores.clear();
    for (const vxm::RosterEntry& e : *s.session.rosterOverride)
        s.hud.levelStartScores.push_back(LevelStartScore{e.id, e.score / 2});
    s.session.noticeText = "Restarting for an update. Back in a few minutes.";
    s.session.shutdown = 75.0f;
    s.draw(Vec2{900.0f, 330.0f});
    shoot("hud_level_cleared");
}

// The pointer on the frame of an ally whom another healer beams: a healer is told "BEAMED" and
// gets grey brackets; a tank, whose beam takes no ally from anyone, chooses it in its own colour.
TEST_F(HudPictures, APartyFrameOfAnAllyAnotherHealerBeams) {
    Scene s(21);
    gatherCrowd(s);
    s.run(90);
    bruiseCrowd(s);
    const std::vector<PartyFrame> frames = layoutPartyFrames(s.session, 1.0f);
    ASSERT_EQ(frames.size(), kMaxPartyFrames);
    // The first living DPS of the frames is taken by the first other healer.
    const PartyFrame* taken = nullptr;
    PlayerState* mender = nullptr;
    for (const PartyFrame& f : frames) {
        PlayerState* p = s.world().findPlayer(f.id);
        if (!p || !p->alive || p->drained > 0.0f) continue;
        if (!taken && p->role == 0) taken = &f;
        if (!mender && p->role == 2) mender = p;
    }
    ASSERT_NE(taken, nullptr);
    ASSERT_NE(mender, nullptr);
    mender->abilityTime = 2.0f;
    mender->beamTarget = taken->id;
    const Vec2 pointer{taken->rect.x + 60.0f, taken->rect.y + 20.0f};

    for (const uint8_t role : {uint8_t{1}, uint8_t{2}}) {
        SCOPED_TRACE(int(role));
        s.me().role = s.me().wantedRole = role;
        s.session.requested = role;
        s.game.resetView();
        const PartyFrameBeam beam = partyFrameBeam(s.game.view(), s.game.map(), s.game.playerId(), taken->id);
        EXPECT_EQ(beam.hovered, taken->id);
        if (role == 2) {
            EXPECT_STREQ(beam.status, "BEAMED");
            EXPECT_EQ(beam.chosen, 0);
        } else {
            EXPECT_EQ(beam.status, nullptr);
            EXPECT_EQ(beam.chosen, taken->id);
        }
        s.hud.hoveredMember = beam.hovered;
        s.hud.beamedMember = beam.chosen;
        s.hud.beamColor = beam.colour;
        s.hud.beamStatus = beam.status;
        s.view.markedAllyId = beam.chosen;
        s.draw(pointer);
        shoot(role == 1 ? "hud_party_frame_taken_tank" : "hud_party_frame_taken_healer");
    }
}

TEST_F(HudPictures, PowerupChoiceAndTheActionBarTooltip) {
    Scene s(5);
    s.run(30);
    PlayerState& me = s.me();
    me.powerups[kPowerupMight] = PowerupLevel{1, 3};
    me.powerups[kPowerupLongDash] = PowerupLevel{2, 4};
    me.powerups[kPowerupStunPulse] = PowerupLevel{0, 3};
    me.actionPowerups = {kPowerupStunPulse, 255};
    s.world().addSupplies(me, kSupplyRation, 3);
    me.skillRecharge = 4.0f;
    s.world().offerPowerups(me, 2);
    s.world().offerPowerups(me, 1);
    s.world().takeEvents();
    s.game.resetView();
    const HudContext c = makeHudContext(HudScreen{kWidth, kHeight, Vec2{}, 60}, s.clock);
    const PowerupChoiceLayout cards = layoutPowerupChoice(s.game.view().own, c);
    ASSERT_GE(cards.n, 1);
    const Rect hovered = cards.card(cards.n - 1);
    s.draw(Vec2{hovered.x + 40.0f, hovered.y + 100.0f});
    shoot("hud_powerup_choice");

    // Put off: the badge waits by the bar; the pointer rests on the class skill for its tooltip.
    s.hud.later = true;
    const Vec2 skill = actionSlotCenter(c, 1, false);
    s.draw(skill);
    s.clock += 0.3f;
    s.draw(skill);
    shoot("hud_slot_tooltip");

    const Vec2 badge = actionSlotCenter(c, 6, false);
    s.draw(badge);
    s.clock += 0.3f;
    s.draw(badge);
    shoot("hud_badge_tooltip");
}

TEST_F(HudPictures, EachPanelWithAnItemTooltip) {
    Scene s(11);
    const TileMap& map = s.game.map();
    ASSERT_TRUE(map.hasTerminal);
    PlayerState& me = s.me();
    me.position = s.world().map.moveCircle(Vec2{map.terminalPos.x, map.terminalPos.y + 46.0f}, {0.1f, 0.0f}, 13.0f);
    me.coins = 400;
    me.bag = Bag{12, 2};
    static constexpr GearItem kKit[8] = {{1, 1, 0, 6, 0, 0}, {0, 2, 0, 9, 5, 0}, {4, 0, 0, 3, 0, 0}, {2, 1, 0, 5, 0, 0},
                                         {1, 2, 0, 7, 1, 0}, {0, 0, 1, 2, 0, 0}, {3, 1, 0, 6, 0, 0}, {3, 0, 2, 2, 0, 0}};
    for (const GearItem& g : kKit) s.world().giveGear(me, g, 4, me.position);
    s.world().giveItem(me, Item::fromBag(Bag{8, 1}), 4, me.position);
    s.world().addSupplies(me, kSupplyRation, 14);
    me.powerups[kPowerupVitality] = PowerupLevel{0, 2};
    me.powerups[kPowerupRapidFire] = PowerupLevel{1, 5};
    me.powerups[kPowerupArcLightning] = PowerupLevel{2, 1};
    s.world().takeEvents();
    s.run(20);

    s.panels.terminal = true;
    s.panels.bag = true;
    const size_t offers = shopStock(map.seed, s.game.level(), 0, 0).size();
    const Rect gearRow = terminalRowRect(offers, 1, 1.0f);
    s.draw(Vec2{gearRow.x + 150.0f, gearRow.y + 20.0f}, true);
    shoot("panel_terminal");

    s.panels.terminal = false;
    s.panels.character = true;
    const Rect cell = inventoryCellRect(1, 1.0f, static_cast<float>(kWidth));
    s.draw(Vec2{cell.x + 30.0f, cell.y + 30.0f}, true);
    shoot("panel_character_inventory");

    s.panels.bag = false;
    const Rect worn = characterSlotRect(1, 1.0f);
    s.draw(Vec2{worn.x + 20.0f, worn.y + 20.0f}, true);
    shoot("panel_character_worn");
}

}  // namespace
