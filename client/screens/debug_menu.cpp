// The single-player debug menu: immortality, free ammunition, an orb, supplies, the level's hazards,
// a jump to any level and gear made to order. It pauses the game and writes straight into the local
// World, then refreshes the session's views so the change shows at once.
#include "client/screens/debug_menu.h"

#include <cmath>
#include <cstdio>

#include "client/client_app.h"
#include "client/hud/hud_draw.h"
#include "client/hud/item_tooltip.h"
#include "client/screens/menu_screens.h"
#include "client/ui/sound_ids.h"
#include "game/content.h"
#include "game/hazards.h"
#include "render/font.h"
#include "world/level_theme.h"

namespace {

constexpr Color kHeading = 0xffad978a;

// Returns the session as a LocalSession only when a session exists and reports isLocal; otherwise
// null. Both opening the menu and drawing each frame check this.
vxm::LocalSession* localGame(ClientApp& app) {
    if (!app.session || !app.session->isLocal()) return nullptr;
    return dynamic_cast<vxm::LocalSession*>(app.session.get());
}

// The two hazards a level's theme row can start: none for themes without hazards.
void hazardKinds(int32_t themeRow, uint8_t kinds[2]) {
    // Both slots start as kNoHazard, so any theme row not listed leaves both hazard buttons
    // disabled. Row 9 is the only row with two hazards.
    kinds[0] = kinds[1] = kNoHazard;
    switch (themeRow) {
    case 3: kinds[0] = kRaid; break;
    case 5: kinds[0] = kMeteor; break;
    case 6: kinds[0] = kPortal; break;
    case 8: kinds[0] = kWheel; break;
    case 9:
        kinds[0] = kFlare;
        kinds[1] = kBreach;
        break;
    default: break;
    }
}

// Kinds 0 to 5 name in that order; any value of 6 or more shows "-".
const char* hazardLabel(uint8_t kind) {
    static constexpr const char* kNames[6] = {"RAID", "METEOR", "PORTAL", "FLARE", "BREACH", "WHEEL"};
    return kind < 6 ? kNames[kind] : "-";
}

// A modulo that stays non-negative for negative input: wrap(-1, 5) = 4 and wrap(5, 5) = 0.
int32_t wrap(int32_t value, int32_t count) { return ((value % count) + count) % count; }

}  // namespace

// The value box is w minus 202*s: 156*s for the label area, the "<" button and a gap, plus 46*s
// for a gap and ">". When both buttons report a click in one frame, ">" wins.
int32_t arrowSelector(MenuNav& nav, float x, float y, float w, std::string_view label, std::string_view value,
                      Color valueColour, bool enabled) {
    const float s = nav.scale;
    drawText(label, x, y + 9.0f * s, 14.0f * s, enabled ? kWidgetText : kWidgetDim);
    const bool down = nav.button(Rect{x + 110.0f * s, y, 40.0f * s, 32.0f * s}, "<", enabled);
    const Rect box{x + 156.0f * s, y, w - 202.0f * s, 32.0f * s};
    fillRect(box, 0xff281b14);
    drawTextCentered(value, box.x + box.w / 2.0f, y + 9.0f * s, 14.0f * s, enabled ? valueColour : kWidgetDim);
    const bool up = nav.button(Rect{box.x + box.w + 6.0f * s, y, 40.0f * s, 32.0f * s}, ">", enabled);
    if (up) return 1;
    if (down) return -1;
    return 0;
}

void appendStatText(std::string& text, float value, const char* format) {
    // Written as !(value > 0) so that zero, negative values and NaN all add nothing.
    if (!(value > 0.0f)) return;
    char part[48];
    // The 48-byte buffer bounds the text; snprintf cuts off anything longer.
    std::snprintf(part, sizeof part, format, static_cast<double>(value));
    if (!text.empty()) text += "   ";
    text += part;
}

void ClientApp::openDebugMenu() {
    if (!localGame(*this)) {
        hud.pushToast("The debug menu is for single player only", 0xff47b3ff, 2.5f);
        return;
    }
    screen = Screen::Debug;
    session->setPaused(true);
    // Remembers the character panel's flag before forcing that panel open; the bag and terminal
    // are closed and are not given back on close.
    debugMenu.savedCharacter = panels.character;
    panels.bag = false;
    panels.terminal = false;
    panels.character = true;
    hud.panelOpen = true;
    menu.reset();
}

void ClientApp::closeDebugMenu() {
    // The guard makes a close from any other screen, or a second close, change nothing.
    if (screen != Screen::Debug) return;
    screen = Screen::Playing;
    if (session) session->setPaused(false);
    panels.character = debugMenu.savedCharacter;
    menu.reset();
}

void ClientApp::drawDebugMenu() {
    vxm::LocalSession* game = localGame(*this);
    PlayerState* player = game ? game->world().findPlayer(game->playerId()) : nullptr;
    // If the session or its player is gone, the menu closes itself on this frame.
    if (!player) {
        closeDebugMenu();
        return;
    }
    World& world = game->world();
    const auto [W, H, s] = menuLayout();
    const float px = (W - 520.0f * s) / 2.0f;
    const float py = (H - 634.0f * s) / 2.0f;
    const float cx = px + 20.0f * s;
    const float cw = 480.0f * s;
    float cy = py + 54.0f * s;
    // Collects every edit that needs the session's views refreshed at the end of the frame.
    bool dirty = false;

    const Rect panel{px, py, 520.0f * s, 634.0f * s};
    fillRect(panel, 0xf6170f0b);
    strokeRect(panel, 2.0f, 0xff44332a);
    drawText("DEBUG", px + 20.0f * s, py + 16.0f * s, 22.0f * s, kWidgetAccent);
    const char* hint = "`  or  F1  to close  -  the game is paused";
    drawText(hint, px + 500.0f * s - textWidth(hint, 10.0f * s), py + 24.0f * s, 10.0f * s, kHeading);

    const bool god = menu.toggle(Rect{cx, cy, cw, 40.0f * s}, "Immortal", player->invincible != 0);
    // Toggles return the new state; writing only when it differs keeps a frame without a click
    // free of edits.
    if (god != (player->invincible != 0)) {
        player->invincible = god ? 1 : 0;
        dirty = true;
    }
    cy += 46.0f * s;
    const bool freeAmmo = menu.toggle(Rect{cx, cy, cw, 40.0f * s}, "Infinite ammo, every weapon", player->freeAmmo != 0);
    if (freeAmmo != (player->freeAmmo != 0)) {
        player->freeAmmo = freeAmmo ? 1 : 0;
        // Switching it off keeps what it gave.
        if (freeAmmo) {
            // Sets all eight low weapon bits and fills ammo to the maximum for weapons 1 to
            // kWeaponCount-1; slot 0's ammo is left as it is.
            player->weapons = 0xFF;
            for (int32_t k = 1; k < kWeaponCount; ++k) player->ammo[static_cast<size_t>(k)] = static_cast<uint16_t>(weaponInfo(k).maxAmmo);
        }
        dirty = true;
    }
    cy += 56.0f * s;

    drawText("POWERUPS AND EVENTS", cx, cy, 11.0f * s, kHeading);
    cy += 18.0f * s;
    // Four buttons share cw less three 6*s gaps: at s=1, (480-18)/4 = 115.5 each.
    const float u = (cw - 18.0f * s) / 4.0f;
    auto column = [&](int k) { return Rect{cx + static_cast<float>(k) * (u + 6.0f * s), cy, u, 40.0f * s}; };
    uint8_t kinds[2];
    // The theme row repeats every ten levels: level 4 gives row 3 (RAID), and level 11 gives row
    // 0.
    hazardKinds(wrap(world.level - 1, 10), kinds);
    bool closeNow = false;
    if (menu.button(column(0), "ORB")) {
        // The orb lands 60 units ahead along the player's aim.
        world.dropOrb(Vec2{player->position.x + std::cos(player->aim) * 60.0f, player->position.y + std::sin(player->aim) * 60.0f}, 2);
        closeNow = true;
    }
    if (menu.button(column(1), "SUPPLIES")) {
        world.addSupplies(*player, kSupplyRation, 20);
        world.addSupplies(*player, kSupplyCell, 20);
        sound->play(sfx::buy, 0.7f, 0.0f, 1.0f);
        dirty = true;
    }
    for (int k = 0; k < 2; ++k) {
        const bool enabled = kinds[k] < 6;
        if (menu.button(column(2 + k), hazardLabel(kinds[k]), enabled)) {
            // A negative result leaves the menu open and plays the denied sound.
            if (world.startHazard(kinds[k]) >= 0)
                closeNow = true;
            else
                sound->play(sfx::denied, 0.6f, 0.0f, 1.0f);
        }
    }
    // An orb or a hazard closes the menu at once, skipping the rest of the panel on this frame.
    if (closeNow) {
        game->resetView();
        closeDebugMenu();
        return;
    }

    cy += 56.0f * s;
    drawText("LOAD LEVEL", cx, cy, 11.0f * s, kHeading);
    const std::string now = "now on " + std::to_string(world.level) + ": " + levelTheme(world.level).name;
    drawText(now, cx + cw - textWidth(now, 11.0f * s), cy, 11.0f * s, kHeading);
    cy += 18.0f * s;
    // Ten level buttons share cw less nine 6*s gaps: at s=1, (480-54)/10 = 42.6 each.
    const float b = (cw - 9.0f * 6.0f * s) / 10.0f;
    // The jump is put off until after the gear section has drawn; 0 means no level was chosen.
    int32_t chosenLevel = 0;
    for (int32_t n = 1; n <= 10; ++n) {
        const Rect r{cx + static_cast<float>(n - 1) * (b + 6.0f * s), cy, b, 36.0f * s};
        if (menu.button(r, std::to_string(n))) chosenLevel = n;
        if (n == world.level) strokeRect(r, 2.0f, kWidgetAccent);
    }

    cy += 56.0f * s;
    drawText("GEAR", cx, cy, 11.0f * s, kHeading);
    cy += 18.0f * s;
    GearItem& g = debugMenu.maker;
    auto row = [&](std::string_view label, std::string_view value, Color colour, bool enabled) {
        const int32_t step = arrowSelector(menu, cx, cy, cw, label, value, colour, enabled);
        cy += 38.0f * s;
        return step;
    };
    // Each row adds -1, 0 or +1 and wraps, so slot stays in 0..4 and quality and role stay in
    // 0..2.
    g.slot = static_cast<uint8_t>(wrap(g.slot + row("Slot", slotName(g.slot), kWidgetText, true), 5));
    g.quality = static_cast<uint8_t>(wrap(g.quality + row("Quality", qualityName(g.quality), qualityColor(g.quality), true), 3));
    g.role = static_cast<uint8_t>(wrap(g.role + row("Made for", roleInfo(g.role).name, roleColor(g.role), true), 3));
    // Level is shifted to 0..9 to wrap, so stepping up from 10 gives wrap(10, 10) + 1 = 1.
    g.level = static_cast<uint8_t>(wrap(g.level - 1 + row("Level", std::to_string(g.level), kWidgetText, true), 10) + 1);
    if (g.quality == 2) {
        // Epic items need an affix from 1 to 7, and a zero affix starts at 4. Lower qualities
        // reset it to 0 but still draw a disabled row, so the rows below keep their place.
        if (g.affix == 0) g.affix = 4;
        g.affix = static_cast<uint8_t>(wrap(g.affix - 1 + row("Extra stat", affixName(g.affix), kWidgetText, true), 7) + 1);
    } else {
        g.affix = 0;
        row("Extra stat", "epic items only", kWidgetText, false);
    }

    cy += 4.0f * s;
    drawText(std::string(qualityName(g.quality)) + " " + gearName(g) + "   L" + std::to_string(g.level), cx, cy, 15.0f * s,
             qualityColor(g.quality));
    const GearStats stats = gearStats(g);
    std::string line;
    appendStatText(line, stats.health, "+%.0f health");
    appendStatText(line, stats.shield, "+%.0f shield");
    appendStatText(line, stats.armour, "+%.0f armour");
    // Fractions are turned into percent before the > 0 test: a power of 0.025 prints "+2.5%
    // power".
    appendStatText(line, stats.power * 100.0f, "+%.1f%% power");
    appendStatText(line, stats.crit * 100.0f, "+%.1f%% crit");
    appendStatText(line, stats.energy * 100.0f, "+%.0f%% energy");
    appendStatText(line, stats.speed * 100.0f, "+%.1f%% speed");
    drawText(line, cx, cy + 22.0f * s, 11.0f * s, kHeading);

    cy += 46.0f * s;
    const float r = (cw - 12.0f * s) / 3.0f;
    bool dressed = false;
    if (menu.button(Rect{cx, cy, r, 42.0f * s}, "WEAR IT")) {
        // The % 5 keeps the gear index inside the five slots.
        player->gear[g.slot % 5] = g;
        dressed = true;
    }
    if (menu.button(Rect{cx + r + 6.0f * s, cy, r, 42.0f * s}, "WEAR ALL FIVE")) {
        for (uint8_t j = 0; j < 5; ++j) {
            GearItem piece = g;
            piece.slot = j;
            player->gear[j] = piece;
        }
        dressed = true;
    }
    if (menu.button(Rect{cx + 2.0f * (r + 6.0f * s), cy, r, 42.0f * s}, "TAKE ALL OFF")) {
        // Every slot gets the same fixed item.
        player->gear.fill(GearItem{1, 0, 0, 0, 0, 0});
        dressed = true;
    }
    if (dressed) {
        // Stats are refreshed first so that the health and shield refills below use the maxima
        // from the new gear.
        world.refreshStats(*player);
        player->health = player->maxHealth();
        player->shield = player->maxShield();
        sound->play(sfx::equip, 0.7f, 0.0f, 1.0f);
        dirty = true;
    }

    // A level jump is handled last, after any gear change, and then closes the menu.
    if (chosenLevel > 0) {
        world.startLevel(chosenLevel);
        game->resetView();
        closeDebugMenu();
        return;
    }
    // Otherwise the views are refreshed only when something was edited.
    if (dirty) game->resetView();
}
