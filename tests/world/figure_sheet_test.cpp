// The figure sheet: every player role in several kits and poses, every enemy kind, the four
// bosses, the weapons and every icon, drawn through the GPU renderer and saved as a PNG. It is
// the reference picture of the figures' looks: run it under a virtual display and look at it.
//
//   xvfb-run -a -s '-screen 0 1280x720x24' build/release/tests/test_world --gtest_filter='FigureSheet.*'
//
// The PNG goes to $VEXMOR_FIGURE_SHEET, or to vexmor_figure_sheet.png in the temporary folder.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/content.h"
#include "render/font.h"
#include "render/icons.h"
#include "render/renderer_test_support.h"
#include "world/boss_figure.h"
#include "world/effects.h"
#include "world/enemy_figures.h"
#include "world/player_figure.h"
#include "world/role_aura.h"
#include "world/weapons.h"
#include "world/world_view.h"

namespace {

// The sheet is drawn at the window's full size, and the pixel check expects the saved PNG to have
// exactly these dimensions.
constexpr int32_t kSheetWidth = 1280;
constexpr int32_t kSheetHeight = 720;
// The clear colour of the sheet is also the colour the pixel check treats as unpainted.
constexpr Color kSheetBackground = 0xFF241C18u;

// Packs one gear item into its code. Only quality 2 gets an affix (3), so only the top-quality
// kits and icons carry one.
uint16_t gearOf(uint8_t slot, uint8_t quality, uint8_t role, uint8_t level) {
    GearItem g;
    g.slot = slot;
    g.quality = quality;
    g.role = role;
    g.level = level;
    g.affix = quality == 2 ? 3 : 0;
    return gearCode(g);
}

// A kit of five pieces of one quality and level, made for the given role.
std::array<uint16_t, 5> kit(uint8_t quality, uint8_t level, uint8_t role) {
    // Fills slots 0 to 4 with one piece each.
    std::array<uint16_t, 5> set{};
    for (uint8_t slot = 0; slot < 5; ++slot) set[slot] = gearOf(slot, quality, role, level);
    return set;
}

// Walks an entity's anim record to a steady stride before the drawn frame, so the sheet shows
// a walking pose.
void walkIn(WorldView& view, uint32_t key, Vec2 at, Vec2 heading, float step) {
    // Runs twelve frames of 1/60 s, moving 1.8 units each (108 units a second) from 21.6 units
    // behind the point to 1.8 behind it. The record then already has a phase, speed and step
    // direction when the figure is drawn.
    for (int32_t i = -12; i < 0; ++i) {
        view.clock += 1.0f / 60.0f;
        view.frameDt = 1.0f / 60.0f;
        const float d = static_cast<float>(i) * 1.8f;
        view.updateFigureAnim(key, {at.x + heading.x * d, at.y + heading.y * d}, step);
    }
    // One more clock step makes the draw's own update a new frame, which carries the record the
    // last 1.8 units to the point. At an unchanged clock that update would be skipped.
    view.clock += 1.0f / 60.0f;
}

struct Sheet {
    WorldView view;
    Effects effects;
    TileMap map;
    vxm::PlayerView playerView;
    std::vector<Vec2> cells;  // screen points where something was drawn, for the pixel check

    Sheet() {
        // A 4 x 4 map of floor tiles serves the enemy drawing calls that take a map.
        map.allocate(4, 4);
        for (TileKind& t : map.tiles) t = TileFloor;
        view.severalPlayers = 1;
        // A fixed clock and frame length make every run draw the same frame.
        view.clock = 4.2f;
        view.frameDt = 1.0f / 60.0f;
    }

    void label(const char* text, float x, float y) { drawTextCentered(text, x, y, 10.0f, 0xFFB0B8C0u); }

    // One player figure, zoomed, with its feet near the screen point.
    void player(float sx, float sy, float zoom, uint8_t role, float aim, std::array<uint16_t, 5> gear, uint8_t bag,
                uint16_t flags, bool walking, uint8_t weapon, uint16_t id, bool highlight = false) {
        vxm::ViewPlayer p;
        p.id = id;
        p.role = role;
        p.aim = aim;
        p.gear = gear;
        p.bagCode = bag;
        p.flags = flags;
        // The colour index cycles through 8 by id, so the fifteen row-1 figures show several
        // colours.
        p.colour = static_cast<uint8_t>(id % 8);
        p.weapon = weapon;
        p.position = {0.0f, 0.0f};
        // The walk-in is keyed by id plus kPlayerAnimKeyOffset, whereas the enemies below are
        // keyed by their bare id (100 and up on this sheet).
        if (walking) walkIn(view, id + kPlayerAnimKeyOffset, p.position, {1.0f, 0.3f}, kPlayerStepSize);
        // Each figure is drawn at the origin under a transform that moves it to (sx, sy) and
        // scales it by zoom. Glows are flushed while that transform is still pushed.
        pushTransform({sx, sy}, zoom);
        drawPlayerFigure(view, p, highlight);
        view.flushGlows();
        popTransform();
        // The check point is the screen point the figure's origin was moved to.
        cells.push_back({sx, sy});
    }

    void enemy(float sx, float sy, float zoom, uint8_t kind, uint8_t variant, uint8_t flags, float aim, uint16_t id,
               bool walking) {
        vxm::ViewEnemy e;
        e.id = id;
        e.kind = kind;
        e.variant = variant;
        e.position = {0.0f, 0.0f};
        e.facing = aim;
        e.flags = flags;
        // Tank and Elite are drawn at health 190 and every other kind at 255. Elite also gets a
        // shield of 160, and Gunner gets the two low buff bits.
        e.health = kind == kTank || kind == kElite ? 190 : 255;
        e.shield = kind == kElite ? 160 : 0;
        e.buffs = kind == kGunner ? 0b011 : 0;
        // Enemies walk in heading left and slightly down, using their figure radius as the step
        // size.
        if (walking) walkIn(view, id, e.position, {-1.0f, 0.2f}, enemyFigureRadius(e));
        pushTransform({sx, sy}, zoom);
        drawEnemyFigure(view, e, map, playerView, effects);
        drawEnemyOverlay(view, e);
        view.flushGlows();
        popTransform();
        cells.push_back({sx, sy});
    }

    void weapon(float sx, float sy, int32_t kind) {
        WeaponFrame f;
        f.origin = {sx, sy};
        // An unrotated, unflipped frame: u points along +x, v along +y, at 2.6 times size.
        f.u = {1.0f, 0.0f};
        f.v = {0.0f, 1.0f};
        f.scale = 2.6f;
        drawWeapon(kind, f, view.clock, view);
        view.flushGlows();
        // The check point is 20 pixels to the right of the frame origin, the same offset the row-4
        // labels use.
        cells.push_back({sx + 20.0f, sy});
    }

    void draw() {
        clearTarget(kSheetBackground);
        // Row 1: the three roles, bare and in kits, walking, aiming about, seen from behind.
        const float y1 = 112.0f;
        const float z1 = 1.7f;
        float x = 44.0f;
        // Three bags, used by the kits of quality 0, 1 and 2.
        const uint8_t bags[3] = {bagCode(Bag{6, 0}), bagCode(Bag{12, 2}), bagCode(Bag{16, 3})};
        const uint8_t weapons[3][2] = {{kWeaponRifle, kWeaponRockets}, {kWeaponBastion, kWeaponShotgun}, {kWeaponRemedy, kWeaponPlasma}};
        uint16_t id = 1;
        // Each role gets five figures 82 pixels apart: bare and standing, then kits of quality 0,
        // 1 and 2 at levels 2, 6 and 10, and last a level-9 kit made for the next role. The third
        // figure carries the ability flag and, for role 0 only, the highlight. The fifth is
        // guarding for role 1 and dashing for the others.
        for (uint8_t role = 0; role < 3; ++role) {
            player(x, y1, z1, role, 0.25f, {}, 0, vxm::kPlayerAlive, false, weapons[role][0], id++);
            x += 82.0f;
            player(x, y1, z1, role, 2.8f, kit(0, 2, role), bags[0], vxm::kPlayerAlive, true, weapons[role][1], id++);
            x += 82.0f;
            player(x, y1, z1, role, -0.5f, kit(1, 6, role), bags[1], vxm::kPlayerAlive | vxm::kPlayerAbility, true,
                   weapons[role][0], id++, role == 0);
            x += 82.0f;
            player(x, y1, z1, role, -1.6f, kit(2, 10, role), bags[2], vxm::kPlayerAlive, false, weapons[role][0], id++);
            x += 82.0f;
            player(x, y1, z1, role, 1.3f, kit(2, 9, static_cast<uint8_t>((role + 1) % 3)), bags[1],
                   vxm::kPlayerAlive | (role == 1 ? vxm::kPlayerGuard : vxm::kPlayerDashing), true, weapons[role][1], id++);
            // A wider 100-pixel gap comes before the next role's group, so the groups start at x
            // 44, 472 and 900.
            x += 100.0f;
        }
        label("DPS", 44.0f + 164.0f, 8.0f);
        label("TANK", 44.0f + 510.0f, 8.0f);
        label("HEALER", 44.0f + 856.0f, 8.0f);

        // Row 2: the seven enemy kinds awake and walking, then asleep, winding up, materialising.
        const float y2 = 290.0f;
        const float z2 = 1.7f;
        x = 50.0f;
        for (uint8_t kind = 0; kind < 7; ++kind) {
            // The Tank is left out of this loop and drawn on its own at the right edge with a
            // smaller zoom.
            if (kind == kTank) continue;
            // Odd kinds aim at 2.7 rad and even ones at 0.5. Ids from 100 upward give each kind
            // its own anim record.
            enemy(x, y2, z2, kind, 0, vxm::kEnemyAwake, kind % 2 ? 2.7f : 0.5f, static_cast<uint16_t>(100 + kind), true);
            label(enemyInfo(kind).name, x, y2 + 40.0f);
            x += 96.0f;
        }
        enemy(x, y2, z2, kBomber, 0, vxm::kEnemyAwake | vxm::kEnemyAttackPose, 0.3f, 120, false);
        x += 96.0f;
        enemy(x, y2, z2, kElite, 0, vxm::kEnemyAwake | vxm::kEnemyAttackPose, -1.6f, 121, false);
        x += 96.0f;
        // Flags 0 means not awake, hence the asleep label.
        enemy(x, y2, z2, kGunner, 0, 0, 0.4f, 122, false);
        label("asleep", x, y2 + 40.0f);
        x += 80.0f;
        enemy(x, y2, z2, kScout, 0, vxm::kEnemyAwake | vxm::kEnemyMaterialising, 0.4f, 123, false);
        // The Tank with its guard ring, at the right edge.
        enemy(1130.0f, y2 + 20.0f, 0.75f, kTank, 1, vxm::kEnemyAwake, 2.9f, 130, true);
        label("Tank", 1130.0f, y2 + 52.0f);

        // Row 3: the four bosses, the secret-room boss, an enraged one.
        const float y3 = 452.0f;
        x = 90.0f;
        for (uint8_t variant = 0; variant < 4; ++variant) {
            // Variant 0 stands in its attack pose aiming at -0.3. The other variants walk in, odd
            // ones aiming at 2.6 and even ones at 0.4.
            enemy(x, y3, 1.15f, kBoss, variant, vxm::kEnemyAwake | (variant == 0 ? vxm::kEnemyAttackPose : 0),
                  variant == 0 ? -0.3f : variant % 2 ? 2.6f : 0.4f, static_cast<uint16_t>(200 + variant), variant != 0);
            label(bossName(variant), x, y3 + 58.0f);
            x += 190.0f;
        }
        // After the four bosses 190 pixels apart, these two land at x 850 and 1000.
        enemy(x, y3, 1.15f, kBoss, 1, vxm::kEnemyAwake | vxm::kEnemySecret | vxm::kEnemyEnraged, 0.4f, 210, false);
        label("secret, enraged", x, y3 + 58.0f);
        x += 150.0f;
        enemy(x, y3, 1.15f, kBoss, 2, 0, 0.4f, 211, false);
        label("asleep", x, y3 + 58.0f);

        // Row 4: the weapons.
        const float y4 = 556.0f;
        for (int32_t kind = 0; kind < 8; ++kind) {
            // Eight weapon kinds sit 150 pixels apart. Each label is 20 pixels right of its frame
            // origin, at the same x as the check point.
            weapon(70.0f + 150.0f * static_cast<float>(kind), y4, kind);
            label(weaponInfo(kind).name, 90.0f + 150.0f * static_cast<float>(kind), y4 + 26.0f);
        }

        // Row 5: every powerup, supply, bag and gear icon; role badges.
        const float y5 = 630.0f;
        for (uint8_t icon = 0; icon < kIconCount; ++icon) {
            const Vec2 c{30.0f + 44.0f * icon, y5};
            // Icons 0 to 5 take role colours cycling by icon % 3, icons 6 to 14 take a palette
            // colour, and later icons one fixed colour.
            drawPowerupIcon(icon, c, 36.0f, icon < 6 ? roleColor(icon % 3) : icon < 15 ? paletteColor(icon) : 0xFF47B5FFu);
            cells.push_back(c);
        }
        // The loot icons sit in slots 17 and 18 and are not added to the pixel check.
        drawLootIcon({30.0f + 44.0f * 17, y5}, 36.0f, Item::fromSupplies(kSupplyRation, 3));
        drawLootIcon({30.0f + 44.0f * 18, y5}, 36.0f, Item::fromSupplies(kSupplyCell, 3));
        for (uint8_t r = 0; r < 4; ++r) {
            const Vec2 c{30.0f + 44.0f * (19 + r), y5};
            // Bags are built from first values 4, 8, 12, 16 and second values 0 to 3.
            drawBagIcon(c, 36.0f, Bag{static_cast<uint8_t>(4 + 4 * r), r});
            cells.push_back(c);
        }
        for (int32_t i = 0; i < 15; ++i) {
            const Vec2 c{30.0f + 44.0f * static_cast<float>(i), y5 + 50.0f};
            // Fifteen gear icons: slot i % 5, quality i / 5 (0 to 2), role i % 3 and level 1 + i %
            // 10. Each code is packed, then unpacked again by gearFromCode.
            GearItem g = gearFromCode(gearOf(static_cast<uint8_t>(i % 5), static_cast<uint8_t>(i / 5), static_cast<uint8_t>(i % 3),
                                             static_cast<uint8_t>(1 + i % 10)));
            drawGearIcon(c, 36.0f, g);
            cells.push_back(c);
        }
        // Role badges are drawn but not added to the pixel check.
        for (int32_t role = 0; role < 3; ++role) drawRoleBadge({720.0f + 30.0f * role, y5 + 50.0f}, role, 1.0f);
    }
};

class FigureSheet : public ::testing::Test {
protected:
    void SetUp() override {
        // Without an X display the test is skipped rather than failed.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        ASSERT_TRUE(Platform::start(kSheetWidth, kSheetHeight, "figure sheet"));
        // SDL_SyncWindow waits until pending window changes have been applied, before the renderer
        // starts on the window.
        SDL_SyncWindow(Platform::window());
        // The backend is set before initRenderer and cleared after shutdownRenderer, reversing the
        // order in TearDown.
        setRenderBackend(&renderer);
        ASSERT_TRUE(initRenderer(Platform::window()));
    }
    void TearDown() override {
        shutdownRenderer();
        setRenderBackend(nullptr);
        // The window check matters because SetUp can stop before the platform has started.
        if (Platform::window()) Platform::shutdown();
    }
    GpuRenderer renderer;
};

}  // namespace

TEST_F(FigureSheet, DrawsEveryFigureAndIcon) {
    const char* wanted = std::getenv("VEXMOR_FIGURE_SHEET");
    // An empty VEXMOR_FIGURE_SHEET counts as unset.
    const std::string path =
        wanted && *wanted ? wanted : (std::filesystem::temp_directory_path() / "vexmor_figure_sheet.png").string();
    // Any old sheet is deleted first, so the PNG read back below can only come from this run's
    // endFrame.
    std::remove(path.c_str());
    Sheet sheet;
    beginFrame();
    sheet.draw();
    ASSERT_TRUE(endFrame(path.c_str()));
    std::printf("figure sheet: %s\n", path.c_str());

    const RgbImage image = readPng(path);
    ASSERT_EQ(image.width, static_cast<uint32_t>(kSheetWidth));
    ASSERT_EQ(image.height, static_cast<uint32_t>(kSheetHeight));
    // Every figure, weapon and icon left something other than the background around its point.
    for (const Vec2& c : sheet.cells) {
        int32_t painted = 0;
        // Scans a 29 x 29 box, 841 pixels, around each check point, clipped to the sheet. More
        // than 60 of those pixels must lie outside colorNear's tolerance of 12 from the
        // background.
        for (int32_t dy = -14; dy <= 14; ++dy)
            for (int32_t dx = -14; dx <= 14; ++dx) {
                const int32_t px = static_cast<int32_t>(c.x) + dx;
                const int32_t py = static_cast<int32_t>(c.y) + dy;
                if (px < 0 || py < 0 || px >= kSheetWidth || py >= kSheetHeight) continue;
                if (!colorNear(image.at(static_cast<uint32_t>(px), static_cast<uint32_t>(py)), kSheetBackground, 12)) ++painted;
            }
        EXPECT_GT(painted, 60) << "nothing drawn near " << c.x << ", " << c.y;
    }
}
