/*
 * Turns the own player's view into one PanelFrame per frame and hands it to the terminal,
 * character and inventory drawers, then draws the tooltip those drawers left in it. The frame
 * holds the decoded worn gear, carried items, worn bag and summed stats, so each drawer reads one
 * shared decoding. The tooltip is drawn last so it lies over every panel. The rest of the file
 * holds the helpers the panel files share: the panel box, an item cell, the coin icon, number
 * formatting, the upgrade test and the sell hint.
 */
#include "client/hud/panels.h"

#include <cstdio>

#include "audio/engine/audio_engine.h"
#include "client/hud/item_tooltip.h"
#include "client/hud/panel_frame.h"
#include "client/interaction.h"
#include "render/font.h"
#include "render/icons.h"
#include "render/loot_look.h"

// Sets all seven values to 0; drawInventoryPanels calls it before it sums the worn gear.
void ItemStats::zero() {
    for (float& v : values) v = 0.0f;
}

// Adds rather than sets, so a total over several pieces comes from one call per piece. The index
// order must match the stat order ItemStats documents.
void ItemStats::add(const GearStats& g) {
    values[0] += g.health;
    values[1] += g.shield;
    values[2] += g.armour;
    values[3] += g.power;
    values[4] += g.crit;
    values[5] += g.energy;
    values[6] += g.speed;
}

void drawInventoryPanels(PanelState& panels, vxm::Session& session, WorldView& worldView, AudioEngine& audio, float s,
                         const HudScreen& screen) {
    // Only the sound and volume vary; the other two arguments are fixed at 0 and 1 for every panel
    // sound.
    const PanelSoundFn play = [&audio](SoundId id, float volume) { audio.play(id, volume, 0.0f, 1.0f); };
    drawInventoryPanels(panels, session, worldView, play, s, screen);
}

void drawInventoryPanels(PanelState& panels, vxm::Session& session, WorldView& worldView, const PanelSoundFn& play,
                         float s, const HudScreen& screen) {
    // Returns before building the frame, so a frame with every panel closed decodes nothing and
    // plays no sound.
    if (!panels.anyOpen()) return;
    PanelFrame f(panels, session, worldView, play, s, screen);
    // role % 3 keeps the role in 0..2 for the scoring calls the drawers make.
    f.role = static_cast<uint8_t>(f.view.own.role % 3);
    f.nearTerminal = isNearTerminal(session);
    // The switch itself is turned off in the shared state, so the terminal stays closed after the
    // player walks back to it.
    if (panels.terminal && !f.nearTerminal) panels.terminal = false;

    f.totals.zero();
    // Each slot's decoded piece is kept in worn and adds its stats into totals.
    for (int32_t slot = 0; slot < kGearSlotCount; ++slot) {
        f.worn[slot] = gearFromCode(f.view.own.gear[static_cast<size_t>(slot)]);
        f.totals.add(gearStats(f.worn[slot]));
    }
    for (const uint16_t code : f.view.own.items) f.carried.push_back(itemFromCode(code));
    const Bag bag = bagFromCode(f.view.own.bagCode);
    // A code that does not decode to a valid bag falls back to Bag{4, 0}, so isUpgrade and the
    // tooltip always have a bag to compare with.
    f.wornBag = bag.valid() ? bag : Bag{4, 0};

    // Terminal and character sheet exclude each other: with the terminal open, the sheet is not
    // drawn even if its switch is on. The inventory can appear beside either.
    if (panels.terminal) drawTerminalPanel(f);
    if (panels.character && !panels.terminal) drawCharacterPanel(f);
    if (panels.bag) drawInventoryPanel(f);
    // Runs every frame a panel is open; hovered, compared and hint hold whatever the drawers above
    // set, or their defaults when no drawer set them.
    drawLootTooltip(f.hovered, f.compared, f.wornBag, f.hint, s, screen.mouse, f.windowWidth(),
                    static_cast<float>(screen.height));
}

void drawPanel(const Rect& r, const std::string& title, float s) {
    fillRect(r, 0xf0170f0b);
    strokeRect(r, 2.0f, kPanelBorder);
    drawText(title, r.x + 16.0f * s, r.y + 12.0f * s, 16.0f * s, kUiText);
}

bool drawItemSlot(const Rect& r, const Item& item, float s, bool upgrade, Vec2 mouse) {
    const bool hovered = pointInRect(mouse, r);
    // The fill brightens under the pointer whether or not the cell holds an item.
    fillRect(r, hovered ? scaleColor(kCellFill, 1.6f) : kCellFill);
    // An empty cell gets a thin border and no icon or number, but still reports hover.
    if (item.kind == kItemNone) {
        strokeRect(r, 1.0f, kPanelBorder);
        return hovered;
    }
    const Color colour = lootColor(item);
    strokeRect(r, 2.0f, withAlpha(colour, hovered ? 1.0f : 0.75f));
    const Vec2 centre{r.x + r.w / 2.0f, r.y + r.h / 2.0f};
    const float size = 0.72f * r.w;
    std::string number;
    // The corner number is the gear level, the bag size, or for any other kind the supply count.
    if (item.kind == kItemGear) {
        drawGearIcon(centre, size, item.gear);
        number = std::to_string(item.gear.level);
    } else if (item.kind == kItemBag) {
        drawBagIcon(centre, size, item.bag);
        number = std::to_string(item.bag.size);
    } else {
        drawPowerupIcon(item.supplyType == kSupplyCell ? kIconShieldCell : kIconRation, centre, size, colour);
        number = std::to_string(item.supplyCount);
    }
    // Right-aligned by measuring the text: its right end sits 5 s inside the cell's right edge,
    // its top 16 s above the bottom.
    drawTextShadow(number, r.x + r.w - textWidth(number, 11.0f * s) - 5.0f * s, r.y + r.h - 16.0f * s, 11.0f * s, kWhite);
    if (upgrade) {
        fillTriangle({r.x + 6.0f * s, r.y + 15.0f * s}, {r.x + 16.0f * s, r.y + 15.0f * s}, {r.x + 11.0f * s, r.y + 6.0f * s},
                     kBonusGreen);
    }
    return hovered;
}

void drawCoinIcon(Vec2 centre, float r) {
    fillCircle(centre, r, 0xff146a8a);
    fillCircle(centre, 0.8f * r, kUiGold);
    fillCircle(Vec2{centre.x - 0.25f * r, centre.y - 0.25f * r}, 0.25f * r, 0xffc2f4ff);
}

std::string formatValue(const char* format, float number) {
    char buffer[64];
    // The format must take exactly one floating-point argument; snprintf cuts longer output to 63
    // characters.
    std::snprintf(buffer, sizeof buffer, format, static_cast<double>(number));
    return buffer;
}

bool isUpgrade(const Item& entry, const GearItem worn[kGearSlotCount], Bag wornBag, uint8_t role) {
    if (entry.kind == kItemGear) {
        // slot % kGearSlotCount keeps a bad slot index in range. An empty worn slot (level 0)
        // makes any gear an upgrade; otherwise the new score must beat the worn one by more than
        // 0.01, so an equal piece shows no arrow.
        const GearItem& current = worn[entry.gear.slot % kGearSlotCount];
        return current.level == 0 || gearScore(entry.gear, role) > gearScore(current, role) + 0.01f;
    }
    // Strictly larger: a bag of the worn size is no upgrade.
    if (entry.kind == kItemBag) return entry.bag.size > wornBag.size;
    return false;
}

std::string sellHint(const Item& entry, bool nearTerminal) {
    const int32_t price = sellPrice(entry);
    // A price of 0 gets its own wording instead of "0 coins".
    if (price == 0)
        return nearTerminal ? "Issued kit: taken for nothing (right-click)" : "Issued kit: worth nothing at the terminal";
    const std::string coins = std::to_string(price);
    return nearTerminal ? "Sells for " + coins + " coins (right-click)" : "Worth " + coins + " coins at the terminal";
}
