#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "app_fixture.h"
#include "client/hud/action_bar.h"
#include "client/hud/party_frames.h"
#include "client/hud/powerup_choice.h"
#include "client/input/aim.h"
#include "game/content.h"

namespace {

TEST(AimAssist, DistanceWindowLockAndPull) {
    const Vec2 own{0.0f, 0.0f};
    struct Case {
        Vec2 enemy;
        bool assisted;
    };
    for (const Case c : {Case{{10.0f, 0.0f}, false}, Case{{800.0f, 0.0f}, false}, Case{{300.0f, 0.0f}, true},
                         Case{{300.0f, 300.0f}, false}}) {
        int16_t lock = -1;
        const std::vector<AimCandidate> candidates = {{5, c.enemy, 13.0f}};
        aimAssist(lock, own, 0.0f, candidates, 0.5f);
        EXPECT_EQ(lock != -1, c.assisted) << c.enemy.x << "," << c.enemy.y;
    }

    // Slightly off the target: pulled part of the way, never past it.
    int16_t lock = -1;
    const std::vector<AimCandidate> one = {{9, {300.0f, 30.0f}, 13.0f}};
    const float target = std::atan2(30.0f, 300.0f);
    const float pulled = aimAssist(lock, own, 0.0f, one, 0.5f);
    EXPECT_EQ(lock, 9);
    EXPECT_GT(pulled, 0.0f);
    EXPECT_LT(pulled, target);
    // Strength 0 locks but does not pull.
    EXPECT_EQ(aimAssist(lock, own, 0.0f, one, 0.0f), 0.0f);
}

TEST(AimAssist, TheLockedEnemyWinsATie) {
    const std::vector<AimCandidate> two = {{1, {300.0f, 20.0f}, 13.0f}, {2, {300.0f, -20.0f}, 13.0f}};
    int16_t lock = -1;
    aimAssist(lock, {0.0f, 0.0f}, 0.0f, two, 0.5f);
    EXPECT_EQ(lock, 1);  // the first on equal scores
    lock = 2;
    aimAssist(lock, {0.0f, 0.0f}, 0.0f, two, 0.5f);
    EXPECT_EQ(lock, 2);
}

vxm::ViewPlayer ally(uint16_t id, Vec2 at, uint8_t health, uint16_t beams = 0) {
    vxm::ViewPlayer p;
    p.id = id;
    p.position = at;
    p.health = health;
    p.flags = vxm::kPlayerAlive;
    p.beamTarget = beams;
    return p;
}

TEST(BeamTarget, RolesRangeWoundsAndKeptBeams) {
    vxm::PlayerView view;
    view.own.alive = 1;
    view.own.role = 1;  // tank
    view.players = {ally(1, {0, 0}, 255), ally(2, {200, 10}, 255), ally(3, {200, -10}, 60), ally(4, {600, 0}, 10)};
    EXPECT_EQ(beamTarget(view, 1, {0, 0}, 0.0f), 3);  // the wounded one of two in the cone
    EXPECT_EQ(beamTarget(view, 1, {0, 0}, 2.0f), 0);  // nobody near that aim
    view.players[2].flags = 0;                        // dead allies are skipped
    EXPECT_EQ(beamTarget(view, 1, {0, 0}, 0.0f), 2);

    view.own.role = 0;
    EXPECT_EQ(beamTarget(view, 1, {0, 0}, 0.0f), 0);

    // A healer keeps whom it beams whatever the aim, and skips allies another player beams.
    view.own.role = 2;
    view.players = {ally(1, {0, 0}, 255, 4), ally(2, {200, 0}, 100), ally(4, {-100, 0}, 255)};
    EXPECT_EQ(beamTarget(view, 1, {0, 0}, 0.0f), 4);
    view.players[0].beamTarget = 0;
    view.players.push_back(ally(5, {300, 300}, 255, 2));
    EXPECT_EQ(beamTarget(view, 1, {0, 0}, 0.0f), 0);
}

class PlayerInputTest : public ::testing::Test {
protected:
    PlayerInputTest() : app(playOptions()) { app.centreCamera(); }
    vxm::ControlState read() { return app->readInput(*app->session); }
    TestApp app;
};

TEST_F(PlayerInputTest, CursorMoveWalksTowardThePointerAndStopsShortOfIt) {
    app.settings.cursorMove = true;
    app->input.keysDown.set(key::W);
    struct Case {
        float distance;
        float speed;
    };
    for (const Case c : {Case{30.0f, 0.4f}, Case{10.0f, 0.0f}, Case{200.0f, 1.0f}}) {
        app.pointAt(c.distance, 0.0f);
        const vxm::ControlState controls = read();
        EXPECT_NEAR(controls.moveX, c.speed, 1e-5f) << c.distance;
        EXPECT_NEAR(controls.moveY, 0.0f, 1e-5f);
    }
    // Without the setting W is plain up.
    app.settings.cursorMove = false;
    app.pointAt(200.0f, 0.0f);
    const vxm::ControlState plain = read();
    EXPECT_EQ(plain.moveX, 0.0f);
    EXPECT_EQ(plain.moveY, -1.0f);
}

TEST_F(PlayerInputTest, AimFollowsThePointerExactlyWithoutAssist) {
    // An enemy just off the aim line, in plain sight.
    const Vec2 p = app.position();
    Vec2 spot{};
    bool found = false;
    for (float angle = 0.0f; angle < 6.28f && !found; angle += 0.3f) {
        spot = {p.x + std::cos(angle) * 90.0f, p.y + std::sin(angle) * 90.0f};
        found = !app->session->map().rayCast(p, spot, nullptr, true);
    }
    ASSERT_TRUE(found);
    Enemy& e = app.local().world().spawnEnemy(kGunner, spot, -1, 0.0f, 0);
    e.materialiseTime = 0.0f;
    app.local().resetView();
    const float dx = spot.x - p.x;
    const float dy = spot.y - p.y;
    // The pointer aims 0.1 radians beside the enemy.
    const float aimAt = std::atan2(dy, dx) + 0.1f;
    app.pointAt(std::cos(aimAt) * 200.0f, std::sin(aimAt) * 200.0f);

    app.settings.aimAssist = false;
    EXPECT_NEAR(wrapAngle(read().aim - aimAt), 0.0f, 1e-5f);

    app.settings.aimAssist = true;
    const float assisted = read().aim;
    EXPECT_LT(std::fabs(wrapAngle(assisted - std::atan2(dy, dx))), 0.1f - 1e-3f);
    EXPECT_EQ(app->worldView.markedEnemyId, e.id);
}

TEST_F(PlayerInputTest, AnOpenPanelTakesTheMouseButtonsButNotTheKeys) {
    app->input.mouseDown = {true, true, true};
    vxm::ControlState c = read();
    EXPECT_TRUE(c.fire);
    EXPECT_TRUE(c.dash);
    EXPECT_TRUE(c.ability);
    app->panels.bag = true;
    c = read();
    EXPECT_FALSE(c.fire);
    EXPECT_FALSE(c.dash);
    EXPECT_FALSE(c.ability);
    app->input.keysDown.set(key::Space);
    app->input.keysDown.set(key::F);
    c = read();
    EXPECT_TRUE(c.dash);
    EXPECT_TRUE(c.ability);
}

TEST_F(PlayerInputTest, WeaponStepsSkipWeaponsNotOwned) {
    struct Case {
        uint8_t owned;
        int key;
        float wheel;
        int32_t expected;
    };
    for (const Case c : {Case{0x21, key::R, 0.0f, 5}, Case{0x21, key::Q, 0.0f, 5}, Case{0x01, key::R, 0.0f, -1},
                         Case{0x0B, key::R, 0.0f, 1}, Case{0x0B, key::Q, 0.0f, 3}, Case{0x0B, -1, -1.0f, 1},
                         Case{0x0B, -1, 1.0f, 3}}) {
        app.player().weapons = c.owned;
        app.player().weapon = 0;
        app.local().resetView();
        app->input = InputFrame{};
        if (c.key >= 0) app->input.press(c.key);
        app->input.wheel = c.wheel;
        EXPECT_EQ(read().weapon, c.expected) << int(c.owned) << " " << c.key << " " << c.wheel;
    }
}

TEST_F(PlayerInputTest, EscPutsAChoiceOffAndNumbersThenUseTheActionBar) {
    World& world = app.local().world();
    world.offerPowerups(app.player(), 1);
    app.local().resetView();
    ASSERT_LT(app->session->view().own.offer[0].powerup, kPowerupCount);

    app->escLatch = true;
    app->handlePlayKeys(*app->session);
    EXPECT_TRUE(app->hud.later);
    EXPECT_FALSE(app->escLatch);  // consumed: the pause menu does not open
    // A second Esc is left for the pause menu.
    app->escLatch = true;
    app->handlePlayKeys(*app->session);
    EXPECT_TRUE(app->escLatch);
    EXPECT_TRUE(app->hud.later);

    // Put off, key 1 uses the first action-bar slot; the offer stays.
    app->escLatch = false;
    app->input.press(key::Digit1);
    app->handlePlayKeys(*app->session);
    EXPECT_EQ(app->hud.slotFlash[1], 1.0f);
    EXPECT_LT(app->session->view().own.offer[0].powerup, kPowerupCount);

    // Brought back with P, key 2 takes the second card.
    app->input = InputFrame{};
    app->input.press(key::P);
    app->handlePlayKeys(*app->session);
    EXPECT_FALSE(app->hud.later);
    const PowerupChoice second = app->session->view().own.offer[1];
    ASSERT_LT(second.powerup, kPowerupCount);
    ASSERT_EQ(app.player().powerups[second.powerup].level, 0);
    app->input = InputFrame{};
    app->input.press(key::Digit1 + 1);
    app->handlePlayKeys(*app->session);
    EXPECT_GE(app.player().powerups[second.powerup].level, 1);
}

// Two floor points `distance` apart whose line of sight is clear or blocked, as asked; the first
// found scanning the map.
bool findPair(const TileMap& map, float distance, bool clear, Vec2& from, Vec2& to) {
    for (int32_t row = 0; row < map.height; ++row) {
        for (int32_t col = 0; col < map.width; ++col) {
            if (map.tileAt(col, row) != TileFloor) continue;
            const Vec2 a = cellCentre(col, row);
            for (int32_t k = 0; k < 16; ++k) {
                const float angle = static_cast<float>(k) * kTwoPi / 16.0f;
                const Vec2 b{a.x + std::cos(angle) * distance, a.y + std::sin(angle) * distance};
                if (map.tileAt(floorCell(b.x), floorCell(b.y)) != TileFloor) continue;
                if (map.rayCast(a, b, nullptr, false) == clear) continue;
                from = a;
                to = b;
                return true;
            }
        }
    }
    return false;
}

// A tank or healer pointing at an ally's party frame: what the HUD shows, what the world view marks
// and what goes out as the beam target, over the roles, the states in which the pointer chooses
// nothing, and where the ally stands. The aim always points straight at the ally, so the automatic
// target (the world view's mark when no choice is made) is the ally whenever it is in reach.
TEST_F(PlayerInputTest, APartyFrameChoosesTheBeamOfATankOrHealer) {
    enum Spot { Near, Wall, Far, FarWall, JustOut, JustIn };
    enum Mark { Nobody, Ally, Mender };
    struct Case {
        const char* name;
        uint8_t role;
        Spot spot;
        bool onFrame = true;
        bool ownDead = false, gamepad = false, panel = false, ownBeam = false, allyDead = false, taken = false;
        bool recharging = false;  // the own class ability and class skill both recharging
        // What is expected: the hovered member, its text, the chosen member, the mark, what is sent.
        Mark hovered = Nobody;
        const char* status = nullptr;
        Mark chosen = Nobody, mark = Nobody, sent = Nobody;
    };
    auto row = [](const char* name, uint8_t role, Spot spot) { return Case{name, role, spot}; };
    auto expect = [](Case c, Mark hovered, const char* status, Mark chosen, Mark mark, Mark sent) {
        c.hovered = hovered;
        c.status = status;
        c.chosen = chosen;
        c.mark = mark;
        c.sent = sent;
        return c;
    };
    auto with = [](Case c, bool Case::*field) {
        c.*field = true;
        return c;
    };
    const std::vector<Case> cases = {
        expect(row("healer, ally near", 2, Near), Ally, nullptr, Ally, Ally, Ally),
        expect(row("tank, ally near", 1, Near), Ally, nullptr, Ally, Ally, Ally),
        expect(row("healer, ally behind a wall", 2, Wall), Ally, "OUT OF SIGHT", Nobody, Nobody, Ally),
        expect(row("tank, ally behind a wall", 1, Wall), Ally, "OUT OF SIGHT", Nobody, Nobody, Ally),
        expect(row("healer, ally far", 2, Far), Ally, "TOO FAR", Nobody, Nobody, Ally),
        expect(row("healer, ally far and behind a wall", 2, FarWall), Ally, "OUT OF SIGHT", Nobody, Nobody, Ally),
        expect(with(row("healer, ally taken", 2, Near), &Case::taken), Ally, "BEAMED", Nobody, Nobody, Ally),
        expect(with(row("tank, ally taken", 1, Near), &Case::taken), Ally, nullptr, Ally, Ally, Ally),
        expect(with(row("healer, ally dead", 2, Near), &Case::allyDead), Ally, nullptr, Nobody, Nobody, Ally),
        // Sight, then reach, then a taken ally: each refusal names the first rule that fails.
        expect(with(row("healer, ally taken behind a wall", 2, Wall), &Case::taken), Ally, "OUT OF SIGHT", Nobody,
               Nobody, Ally),
        expect(with(row("healer, ally taken and far", 2, Far), &Case::taken), Ally, "TOO FAR", Nobody, Nobody, Ally),
        expect(with(row("healer, ally dead behind a wall", 2, Wall), &Case::allyDead), Ally, nullptr, Nobody, Nobody,
               Ally),
        // The reach is 480 units: just beyond and just within it.
        expect(row("healer, ally 490 units away", 2, JustOut), Ally, "TOO FAR", Nobody, Nobody, Ally),
        expect(row("tank, ally 490 units away", 1, JustOut), Ally, "TOO FAR", Nobody, Nobody, Ally),
        expect(row("healer, ally 470 units away", 2, JustIn), Ally, nullptr, Ally, Ally, Ally),
        // Only a running beam keeps the choice: one recharging does not.
        expect(with(row("healer recharging", 2, Near), &Case::recharging), Ally, nullptr, Ally, Ally, Ally),
        expect(row("DPS", 0, Near), Nobody, nullptr, Nobody, Nobody, Nobody),
        expect(with(row("healer dead", 2, Near), &Case::ownDead), Nobody, nullptr, Nobody, Nobody, Nobody),
        expect(with(row("healer aiming with the gamepad", 2, Near), &Case::gamepad), Nobody, nullptr, Nobody, Ally, Nobody),
        expect(with(row("healer with a panel open", 2, Near), &Case::panel), Nobody, nullptr, Nobody, Ally, Nobody),
        // The running beam keeps its ally (the mender), whatever the pointer rests on.
        expect(with(row("healer beaming", 2, Near), &Case::ownBeam), Nobody, nullptr, Nobody, Mender, Nobody),
        expect(with(row("tank with its ability running", 1, Near), &Case::ownBeam), Ally, nullptr, Ally, Ally, Ally),
        expect([&] {
            Case c = row("healer, pointer off the frames", 2, Near);
            c.onFrame = false;
            return c;
        }(), Nobody, nullptr, Nobody, Ally, Nobody),
    };

    World& world = app.local().world();
    const TileMap& map = app->session->map();
    const uint16_t ally = world.addPlayer("Ally", 0);
    const uint16_t mender = world.addPlayer("Mender", 2);
    app.settings.aimAssist = false;
    struct Pair {
        Vec2 own, ally;
    };
    std::array<Pair, 6> spots{};
    ASSERT_TRUE(findPair(map, 120.0f, true, spots[Near].own, spots[Near].ally));
    ASSERT_TRUE(findPair(map, 200.0f, false, spots[Wall].own, spots[Wall].ally));
    ASSERT_TRUE(findPair(map, 520.0f, true, spots[Far].own, spots[Far].ally));
    ASSERT_TRUE(findPair(map, 520.0f, false, spots[FarWall].own, spots[FarWall].ally));
    ASSERT_TRUE(findPair(map, 490.0f, true, spots[JustOut].own, spots[JustOut].ally));
    ASSERT_TRUE(findPair(map, 470.0f, true, spots[JustIn].own, spots[JustIn].ally));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pair at = spots[c.spot];
        const Vec2 away = normalizeVec2(Vec2{at.own.x - at.ally.x, at.own.y - at.ally.y});
        PlayerState& me = app.player();
        me.role = me.wantedRole = c.role;
        me.alive = c.ownDead ? 0 : 1;
        me.position = at.own;
        me.abilityTime = c.ownBeam ? 2.0f : 0.0f;
        me.abilityRecharge = c.recharging ? 5.0f : 0.0f;
        me.skillRecharge = c.recharging ? 5.0f : 0.0f;
        me.beamTarget = c.ownBeam ? mender : me.id;
        PlayerState* a = world.findPlayer(ally);
        a->alive = c.allyDead ? 0 : 1;
        a->position = at.ally;
        a->spawnGuard = 0.0f;
        // The mender stands behind the player, out of the automatic target's cone; it beams the
        // ally when the ally is taken.
        PlayerState* m = world.findPlayer(mender);
        m->role = m->wantedRole = 2;
        m->position = Vec2{at.own.x + away.x * 60.0f, at.own.y + away.y * 60.0f};
        m->abilityTime = c.taken ? 2.0f : 0.0f;
        m->beamTarget = c.taken ? ally : mender;
        m->spawnGuard = 0.0f;
        app.local().resetView();

        // The pointer on the ally's frame (or elsewhere), the camera placed so that it points at
        // the ally in the world.
        Vec2 pointer{900.0f, 420.0f};
        if (c.onFrame) {
            bool found = false;
            for (const PartyFrame& f : layoutPartyFrames(*app->session, 1.0f)) {
                if (f.id != ally) continue;
                pointer = Vec2{f.rect.x + f.rect.w / 2.0f, f.rect.y + f.rect.h / 2.0f};
                found = true;
            }
            ASSERT_TRUE(found);
        }
        app->input = InputFrame{};
        app->input.mouse = pointer;
        app->panels.bag = c.panel;
        app->gamepadAiming = c.gamepad;
        Camera& camera = app->worldView.camera;
        camera.zoom = 1.0f;
        camera.centre = Vec2{640.0f, 360.0f};
        camera.position = Vec2{at.ally.x - (pointer.x - 640.0f), at.ally.y - (pointer.y - 360.0f)};

        const vxm::ControlState controls = read();
        auto id = [&](Mark m) -> uint16_t { return m == Ally ? ally : (m == Mender ? mender : 0); };
        EXPECT_EQ(app->hud.hoveredMember, id(c.hovered));
        if (c.hovered != Nobody) {
            EXPECT_EQ(app->hud.beamColor, c.role == 1 ? 0xffffe15cu : roleColor(2));
        }
        if (c.status) {
            EXPECT_STREQ(app->hud.beamStatus, c.status);
        } else {
            EXPECT_EQ(app->hud.beamStatus, nullptr);
        }
        EXPECT_EQ(app->hud.beamedMember, id(c.chosen));
        EXPECT_EQ(app->worldView.markedAllyId, id(c.mark));
        EXPECT_EQ(controls.beamTarget, id(c.sent));
    }
}

TEST_F(PlayerInputTest, TheBotsInputBecomesFrameControls) {
    vxm::BotState state;
    const vxm::ControlState c = app->botInput(state, *app->session);
    EXPECT_LE(std::sqrt(c.moveX * c.moveX + c.moveY * c.moveY), 1.0f + 1e-6f);
    EXPECT_GE(c.aim, 0.0f);
    EXPECT_LT(c.aim, kTwoPi);
    EXPECT_EQ(c.aimDistance, 0.0f);
    EXPECT_EQ(c.beamTarget, 0);
}

// A left click that the interface used, played through whole frames: the game it resumes or starts
// meets the button still held, and must not read it as fire until it comes up. The player carries
// plasma, so that every shot shows in the cells.
class HeldClick : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    static InputFrame left(Vec2 at, bool clicked) {
        InputFrame in;
        in.mouse = at;
        in.mouseDown[0] = true;
        in.mouseClicked[0] = clicked;
        return in;
    }
    static HudContext window() {
        HudScreen screen;
        screen.width = 1280;
        screen.height = 720;
        return makeHudContext(screen, 0.0f);
    }
    static void arm(TestApp& app) {
        PlayerState& p = app.player();
        p.weapons = static_cast<uint8_t>(p.weapons | (1u << kWeaponPlasma));
        p.weapon = kWeaponPlasma;
        p.ammo[kWeaponPlasma] = 180;
        p.invincible = 1;
        app.local().resetView();
    }
    static uint16_t cells(TestApp& app) { return app.player().ammo[kWeaponPlasma]; }
    static void offer(TestApp& app) {
        app.local().world().offerPowerups(app.player(), 1);
        app.local().resetView();
        ASSERT_TRUE(offerOpen(app->session->view().own));
    }
};

TEST_F(HeldClick, AButtonCardOrBadgeClickedWithTheLeftButtonFiresNothingUntilItComesUp) {
    // On a 1280 x 720 window: the first button of the title and of the pause menu (SINGLE PLAYER,
    // RESUME) is 340 x 54 at 0.42 H in the middle; the debug panel's ORB is the first of its event
    // buttons (115.5 x 40 at (400, 217)), its level buttons are 42.6 x 36 at y 291, 6 apart from x 400.
    const Vec2 firstMenuButton{640.0f, 0.42f * 720.0f + 27.0f};
    struct Case {
        const char* name;
        Options options;
        // Brings the app to the click and says where it lands.
        std::function<Vec2(TestApp&)> before;
        // Frames after the click, with the button still down.
        std::function<void(TestApp&, Vec2)> after;
    };
    auto toPause = [&](TestApp& app) {
        InputFrame esc;
        esc.press(key::Escape);
        app->frameWith(esc, kDt);
        EXPECT_EQ(app->screen, Screen::Pause);
        return firstMenuButton;
    };
    auto toDebug = [](TestApp& app) {
        InputFrame grave;
        grave.press(key::Grave);
        app->frameWith(grave, kDt);
        EXPECT_EQ(app->screen, Screen::Debug);
    };
    auto nothingMore = [](TestApp&, Vec2) {};
    const std::vector<Case> cases = {
        {"RESUME", playOptions(), toPause, nothingMore},
        {"SINGLE PLAYER", quietOptions(), [&](TestApp&) { return firstMenuButton; }, nothingMore},
        {"the debug menu's ORB",
         playOptions(),
         [&](TestApp& app) {
             toDebug(app);
             return Vec2{400.0f + 115.5f / 2.0f, 217.0f + 20.0f};
         },
         nothingMore},
        {"the debug menu's level 2",
         playOptions(),
         [&](TestApp& app) {
             toDebug(app);
             return Vec2{400.0f + 48.6f + 21.3f, 291.0f + 18.0f};
         },
         nothingMore},
        {"a powerup card",
         playOptions(),
         [&](TestApp& app) {
             offer(app);
             const Rect card = layoutPowerupChoice(app->session->view().own, window()).card(0);
             return Vec2{card.x + card.w / 2.0f, card.y + card.h / 2.0f};
         },
         nothingMore},
        {"the waiting badge",
         playOptions(),
         [&](TestApp& app) {
             offer(app);
             InputFrame p;
             p.press(key::P);
             app->frameWith(p, kDt);
             EXPECT_TRUE(app->hud.later);
             return actionSlotCenter(window(), 6, false);
         },
         // The choice is back: key 1 takes it, the button still down.
         [](TestApp& app, Vec2 at) {
             EXPECT_FALSE(app->hud.later);
             InputFrame pick = left(at, false);
             pick.press(key::Digit1);
             app->frameWith(pick, kDt);
             EXPECT_GE(app.player().offer[0].powerup, kPowerupCount);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app(c.options);
        app->frameWith(InputFrame{}, kDt);
        if (app->session) arm(app);
        const Vec2 at = c.before(app);
        app->frameWith(left(at, true), kDt);
        ASSERT_TRUE(app->session);
        ASSERT_EQ(app->screen, Screen::Playing);
        if (!c.options.play) arm(app);  // the click started this game
        c.after(app, at);
        const uint16_t before = cells(app);
        EXPECT_EQ(before, 180);
        for (int32_t i = 0; i < 40; ++i) app->frameWith(left(at, false), kDt);
        EXPECT_EQ(cells(app), before);

        // Up and down again: that press is the game's.
        app->frameWith(InputFrame{}, kDt);
        app->frameWith(left(at, true), kDt);
        for (int32_t i = 0; i < 40; ++i) app->frameWith(left(at, false), kDt);
        EXPECT_LT(cells(app), before);
    }
}

TEST_F(HeldClick, AHeldBackButtonLeavesTheGamepadTriggerFiring) {
    TestApp app(playOptions());
    app->frameWith(InputFrame{}, kDt);
    arm(app);
    InputFrame esc;
    esc.press(key::Escape);
    app->frameWith(esc, kDt);
    const Vec2 resume{640.0f, 0.42f * 720.0f + 27.0f};
    app->frameWith(left(resume, true), kDt);
    ASSERT_EQ(app->screen, Screen::Playing);
    InputFrame trigger = left(resume, false);
    trigger.hasPad = true;
    trigger.padDown[pad::RightTrigger] = true;
    for (int32_t i = 0; i < 40; ++i) app->frameWith(trigger, kDt);
    EXPECT_LT(cells(app), 180);
}

}  // namespace
