// The CHARACTER sheet (the figure, the five worn pieces and the bag, the totals of what is worn,
// the coins) and the POWERUPS list beside it.
#include <algorithm>

#include "client/hud/action_bar.h"
#include "client/hud/item_tooltip.h"
#include "client/hud/panel_frame.h"
#include "game/content.h"
#include "game/powerups.h"
#include "render/font.h"
#include "render/icons.h"
#include "render/loot_look.h"
#include "world/world_view.h"

namespace {

// Labels indexed by gear slot in the order of f.worn and of the characterSlotRect rows, so
// kSlotLabels[j] names f.worn[j].
const char* const kSlotLabels[kGearSlotCount] = {"HEAD", "VEST", "SHIELD", "PANTS", "BOOTS"};

// One line of the stat table: the label, the formatted value, and a note drawn in green to the
// right only when it is not empty.
struct StatRow {
    const char* label;
    std::string value;
    std::string note;
};

// Draws seven rows 20 s apart from r0, between two rules: one 8 s above the first row and one at
// r0 + 142 s, just under the seventh row, which starts at r0 + 120 s. The gear totals t.values are
// read by row, 0 to 6.
void drawStatTable(PanelFrame& f, float x, float w, float r0) {
    const float s = f.s;
    const ItemStats& t = f.totals;
    const vxm::OwnPlayer& own = f.view.own;
    // Armour is shown with the damage share it removes, 1 - 100 / (armour + 100). For example,
    // armour 50 gives 100 / 150 ≈ 0.667, so the note reads "-33% damage taken", and armour 100
    // halves the damage.
    const float armour = t.values[2];
    // Health and Shield show the player's maxima, with the gear bonus only as a "+" note. Critical
    // chance is shown capped at 60% whatever the total. Role 0 gets its own notes for Power and
    // Energy regen.
    const StatRow rows[7] = {
        {"Health", formatValue("%.0f", own.maxHealth), t.values[0] > 0.0f ? formatValue("+%.0f", t.values[0]) : ""},
        {"Shield", formatValue("%.0f", own.maxShield), t.values[1] > 0.0f ? formatValue("+%.0f", t.values[1]) : ""},
        {"Armour", formatValue("%.0f", armour),
         armour > 0.0f ? formatValue("-%.0f%% damage taken", (1.0f - 100.0f / (armour + 100.0f)) * 100.0f) : ""},
        {"Power", formatValue("+%.1f%%", t.values[3] * 100.0f), f.role == 0 ? "damage" : "damage, and what you give"},
        {"Critical chance", formatValue("%.1f%%", std::min(t.values[4], 0.6f) * 100.0f), "double damage"},
        {"Energy regen", formatValue("+%.1f%%", t.values[5] * 100.0f), f.role == 0 ? "tanks and healers only" : ""},
        {"Speed", formatValue("+%.1f%%", t.values[6] * 100.0f), ""},
    };
    fillRect(x + 14.0f * s, r0 - 8.0f * s, w - 28.0f * s, 1.0f, kPanelBorder);
    fillRect(x + 14.0f * s, r0 + 142.0f * s, w - 28.0f * s, 1.0f, kPanelBorder);
    for (int32_t i = 0; i < 7; ++i) {
        const float row = r0 + static_cast<float>(i) * 20.0f * s;
        drawText(rows[i].label, x + 16.0f * s, row, 11.0f * s, kUiMuted);
        drawText(rows[i].value, x + 140.0f * s, row, 11.0f * s, kUiText);
        // Notes are drawn one s lower and one point smaller than the value, at 85% alpha.
        if (!rows[i].note.empty()) drawText(rows[i].note, x + 196.0f * s, row + s, 10.0f * s, withAlpha(kBonusGreen, 0.85f));
    }
}

}  // namespace

// The panel's fixed place and size in points times s. characterSlotRect and drawPowerupsPanel are
// laid out from it, so moving it moves them too.
Rect characterPanelRect(float s) { return Rect{30.0f * s, 100.0f * s, 330.0f * s, 544.0f * s}; }

// Cells stack down at 44 s steps from 44 s below the panel top, each 40 s square. Slot
// kGearSlotCount, one past the last gear slot, is the bag cell. Example at s = 1: slot 2 has y =
// 100 + 44 + 88 = 232.
Rect characterSlotRect(int32_t slot, float s) {
    const Rect panel = characterPanelRect(s);
    return Rect{panel.x + 156.0f * s, panel.y + 44.0f * s + static_cast<float>(slot) * 44.0f * s, 40.0f * s, 40.0f * s};
}

void drawCharacterPanel(PanelFrame& f) {
    const float s = f.s;
    const Rect panel = characterPanelRect(s);
    const float x = panel.x;
    const float y = panel.y;
    const float w = panel.w;
    drawPanel(panel, "CHARACTER", s);
    const char* roleName = roleInfo(f.role).name;
    drawText(roleName, x + w - textWidth(roleName, 13.0f * s) - 16.0f * s, y + 14.0f * s, 13.0f * s, roleColor(f.role));

    const Rect box{x + 14.0f * s, y + 44.0f * s, 132.0f * s, 216.0f * s};
    fillRect(box, kCellFill);
    strokeRect(box, 1.0f, kPanelBorder);
    // The figure is found by matching the session's player id in the view's list. If the own
    // player is missing, the box stays empty.
    for (const vxm::ViewPlayer& p : f.view.players) {
        if (p.id == f.session.playerId()) {
            f.worldView.drawFigurePreview(p, Vec2{box.x + 66.0f * s, box.y + 0.62f * 216.0f * s}, 2.5f * s);
            break;
        }
    }

    for (int32_t j = 0; j < kGearSlotCount; ++j) {
        const GearItem& gear = f.worn[j];
        const Rect cell = characterSlotRect(j, s);
        // drawItemSlot reports whether the pointer is over the cell. Pieces with level 0 count as
        // empty: they get the "empty" text and no hover or click handling.
        const bool hovered = drawItemSlot(cell, Item::fromGear(gear), s, false, f.mouse());
        drawText(kSlotLabels[j], x + 204.0f * s, cell.y + 3.0f * s, 10.0f * s, kUiMuted);
        if (gear.level > 0)
            drawText(std::string(qualityName(gear.quality)) + " L" + std::to_string(gear.level), x + 204.0f * s,
                     cell.y + 19.0f * s, 11.0f * s, qualityColor(gear.quality));
        else
            drawText("empty", x + 204.0f * s, cell.y + 19.0f * s, 11.0f * s, withAlpha(kUiMuted, 0.6f));
        if (hovered && gear.level > 0) {
            f.hovered = Item::fromGear(gear);
            // The tooltip gets no item to compare against for a worn piece.
            f.compared = nullptr;
            f.hint = "Click to take off";
            // The hover fields are set before the click check, so the tooltip and hint still show
            // on the frame of the click. The click sends command 1 with the slot index, the action
            // the hint calls taking off, and plays the equip sound.
            if (f.leftClick()) {
                f.session.command(1, static_cast<uint8_t>(j), 0);
                f.play(kSoundEquip, 1.0f);
            }
        }
    }

    // The bag row can be hovered but not clicked here; the hint points to the inventory instead.
    const Rect bagCell = characterSlotRect(kGearSlotCount, s);
    const Item bagItem = Item::fromBag(f.wornBag);
    if (drawItemSlot(bagCell, bagItem, s, false, f.mouse())) {
        f.hovered = bagItem;
        f.compared = nullptr;
        f.hint = "Wear a bag from your inventory to swap it";
    }
    drawText("BAG", x + 204.0f * s, bagCell.y + 3.0f * s, 10.0f * s, kUiMuted);
    // Only the colour uses a rarity clamped to 3; the name is looked up with the raw rarity.
    drawText(std::string(rarityName(f.wornBag.rarity)) + " " + std::to_string(f.wornBag.size) + " slots", x + 204.0f * s,
             bagCell.y + 19.0f * s, 11.0f * s, bagRarityColor(std::min<uint8_t>(f.wornBag.rarity, 3)));

    // The stat table starts 322 s below the panel top, and the coin line sits about 155 s under
    // its first row.
    const float r0 = y + 322.0f * s;
    drawStatTable(f, x, w, r0);
    drawCoinIcon(Vec2{x + 24.0f * s, r0 + 162.0f * s}, 7.0f * s);
    drawText(std::to_string(f.view.own.coins) + " coins", x + 38.0f * s, r0 + 155.0f * s, 13.0f * s, kUiGold);
    drawText("C close    I inventory", x + 16.0f * s, y + panel.h - 22.0f * s, 10.0f * s, withAlpha(kUiMuted, 0.9f));

    // The powerups list is drawn only while its panel flag is on, placed 12 s to the right of this
    // panel.
    if (f.panels.powerups) drawPowerupsPanel(f, panel);
}

// Lists every powerup with a level above 0, in kind order, one 44 s row each. The height is (k·44
// + 64) s, with at least one row so the empty message fits: 3 owned gives 196 s, none gives 108 s.
void drawPowerupsPanel(PanelFrame& f, const Rect& character) {
    const float s = f.s;
    const std::array<PowerupLevel, 9>& levels = f.view.own.powerups;
    const int32_t k = static_cast<int32_t>(
        std::count_if(levels.begin(), levels.end(), [](const PowerupLevel& l) { return l.level > 0; }));
    const Rect panel{character.x + character.w + 12.0f * s, 100.0f * s, 300.0f * s,
                     (static_cast<float>(std::max(k, 1)) * 44.0f + 64.0f) * s};
    drawPanel(panel, "POWERUPS", s);
    const float px = panel.x;
    if (k == 0) {
        drawText("None yet - pick up glowing orbs", px + 16.0f * s, panel.y + 46.0f * s, 11.0f * s, kUiMuted);
        return;
    }
    float r = panel.y + 46.0f * s;
    for (int32_t i = 0; i < kPowerupCount; ++i) {
        const PowerupLevel level = levels[static_cast<size_t>(i)];
        if (level.level == 0) continue;
        const Color c = qualityColor(level.tier);
        fillRect(px + 10.0f * s, r - 4.0f * s, 280.0f * s, 40.0f * s, kCellFill);
        drawPowerupIcon(powerupIconIndex(i), Vec2{px + 30.0f * s, r + 16.0f * s}, 26.0f * s, c);
        drawText(std::string(powerupInfo(i).name) + "  L" + std::to_string(level.level), px + 52.0f * s, r + s, 12.0f * s, c);
        const char* tier = tierName(level.tier);
        // The tier name is right-aligned 18 s inside the panel's right edge; the 300 matches the
        // panel width.
        drawText(tier, px + 300.0f * s - textWidth(tier, 9.0f * s) - 18.0f * s, r + 3.0f * s, 9.0f * s, withAlpha(c, 0.8f));
        // Only the stun pulse and arc lightning kinds get the "(active)" mark; all others are
        // listed without it.
        const bool active = i == kPowerupStunPulse || i == kPowerupArcLightning;
        drawText(powerupText(static_cast<uint8_t>(i), level) + (active ? "   (active)" : ""), px + 52.0f * s, r + 19.0f * s,
                 10.0f * s, kUiMuted);
        r += 44.0f * s;
    }
}
