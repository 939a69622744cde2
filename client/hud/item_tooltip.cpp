/*
 * Builds and draws item tooltips. lootTooltip picks the contents by item kind. Gear goes through
 * gearTooltip and gearStatLines, which add one line per stat with the worn piece's value to
 * compare against. layoutItemTooltip sizes the box from the widest text and puts it beside the
 * pointer, and drawItemTooltip draws into that box. The layout's row heights (46 points to the
 * first line, then 16 per line) must match the drawing's, so the two change together.
 */
#include "client/hud/item_tooltip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/hud/hud_state.h"
#include "render/font.h"
#include "render/loot_look.h"

namespace {

constexpr Color kTooltipBackground = 0xfa0f0906;
constexpr Color kBetter = 0xff8aff6b;
constexpr Color kWorse = 0xff6b7aff;

// The cast to double is needed because snprintf is variadic. Output longer than 63 characters is
// cut off.
std::string printed(const char* format, float x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, static_cast<double>(x));
    return buffer;
}

}  // namespace

Color qualityColor(int32_t index) {
    static constexpr Color kColours[3] = {0xff6edb4d, 0xffffa34d, 0xffff7bc0};
    // Any index outside 0..2 gets the nearest end colour.
    return kColours[std::clamp(index, 0, 2)];
}

void addStatLine(std::vector<StatLine>& lines, const char* name, float value, float other, bool percent,
                 bool compare) {
    // A line is skipped only when this item lacks the stat and there is no comparison, or the
    // compared item lacks it too. A stat present only on the worn piece still shows, as +0, with
    // its negative delta.
    if (value == 0.0f && (!compare || other == 0.0f)) return;
    // Percent stats are fractions: 0.125 prints as +12.5%, and the delta is scaled the same way. A
    // value of 0.10 against 0.15 gives a delta of -5.0.
    const float k = percent ? 100.0f : 1.0f;
    StatLine line;
    line.text = printed(percent ? "+%.1f%% " : "+%.0f ", value * k) + name;
    line.delta = (value - other) * k;
    line.compared = compare;
    lines.push_back(std::move(line));
}

std::vector<StatLine> gearStatLines(const GearItem& gear, const GearItem* other) {
    const GearStats v = gearStats(gear);
    // A level-0 piece counts as an empty slot: compare is false, so no delta is shown, and o is
    // only a value-initialised placeholder.
    const bool compare = other != nullptr && other->level > 0;
    const GearStats o = compare ? gearStats(*other) : GearStats{};
    std::vector<StatLine> lines;
    addStatLine(lines, "Health", v.health, o.health, false, compare);
    addStatLine(lines, "Shield", v.shield, o.shield, false, compare);
    addStatLine(lines, "Armour", v.armour, o.armour, false, compare);
    addStatLine(lines, "Power", v.power, o.power, true, compare);
    addStatLine(lines, "Critical chance", v.crit, o.crit, true, compare);
    addStatLine(lines, "Energy regen", v.energy, o.energy, true, compare);
    addStatLine(lines, "Speed", v.speed, o.speed, true, compare);
    return lines;
}

ItemTooltip gearTooltip(const GearItem& gear, const GearItem* other, const std::string& footer) {
    ItemTooltip tip;
    tip.title = gearName(gear);
    tip.colour = qualityColor(gear.quality);
    // For example "Level 3 <quality> <slot>", with ", issued" appended for issued gear.
    tip.subtitle = "Level " + std::to_string(gear.level) + " " + qualityName(gear.quality) + " " + slotName(gear.slot) +
                   (gear.issued ? ", issued" : "");
    tip.lines = gearStatLines(gear, other);
    tip.footer = footer;
    return tip;
}

ItemTooltip lootTooltip(const Item& item, const GearItem* other, Bag wornBag, const std::string& footer) {
    if (item.kind == kItemGear) return gearTooltip(item.gear, other, footer);
    ItemTooltip tip;
    tip.footer = footer;
    if (item.kind == kItemBag) {
        const Bag& bag = item.bag;
        tip.title = bagName(bag);
        // The rarity is clamped to 3 for the colour only; rarityName gets the raw value.
        tip.colour = bagRarityColor(std::min<uint8_t>(bag.rarity, 3));
        tip.subtitle = std::string(rarityName(bag.rarity)) + " Bag";
        StatLine size;
        size.text = std::to_string(bag.size) + " inventory slots";
        size.delta = static_cast<float>(bag.size) - static_cast<float>(wornBag.size);
        // The size difference is shown only when this bag differs from the worn one; the worn bag
        // itself shows no delta.
        size.compared = bagCode(bag) != bagCode(wornBag);
        tip.lines.push_back(size);
        tip.lines.push_back(StatLine{"Worn on the back; swapped, never taken off", 0.0f, false});
    } else if (item.kind == kItemSupplies) {
        tip.title = supplyName(item.supplyType);
        tip.colour = lootColor(item);
        tip.subtitle = "Consumable, " + std::to_string(item.supplyCount) + " of " + "20" + " in this stack";
        if (item.supplyType == kSupplyCell) {
            tip.lines.push_back(StatLine{printed("Fills your shield, armour for %.0fs", 6.0f), 0.0f, false});
            tip.lines.push_back(StatLine{"Key 5 uses one", 0.0f, false});
        } else {
            char text[64];
            std::snprintf(text, sizeof text, "Heals %.0f%% of your health over %.1fs", 50.0, 2.5);
            tip.lines.push_back(StatLine{text, 0.0f, false});
            tip.lines.push_back(StatLine{"Key 4 uses one", 0.0f, false});
        }
    }
    return tip;
}

Rect layoutItemTooltip(const ItemTooltip& tip, float s, Vec2 mouse, float windowWidth, float windowHeight) {
    // The width is the widest of title, subtitle, stat lines and footer. A compared line gets 62
    // extra points for the right-aligned delta.
    float content = std::max(textWidth(tip.subtitle, 10.0f * s), textWidth(tip.title, 13.0f * s));
    for (const StatLine& line : tip.lines)
        content = std::max(content, textWidth(line.text, 11.0f * s) + (line.compared ? 62.0f * s : 0.0f));
    if (!tip.footer.empty()) content = std::max(content, textWidth(tip.footer, 10.0f * s));
    Rect box;
    box.w = content + 24.0f * s;
    // At s = 1, three lines and a footer give 48 + 52 + 20 = 120 points.
    box.h = (static_cast<float>(tip.lines.size()) * 16.0f + 52.0f + (tip.footer.empty() ? 0.0f : 20.0f)) * s;
    box.x = mouse.x + 18.0f * s;
    box.y = mouse.y + 12.0f * s;
    // The 6-point margins are not scaled.
    if (box.x + box.w > windowWidth - 6.0f) box.x = mouse.x - box.w - 12.0f * s;
    if (box.y + box.h > windowHeight - 6.0f) box.y = windowHeight - box.h - 6.0f;
    return box;
}

void drawItemTooltip(const ItemTooltip& tip, float s, Vec2 mouse, float windowWidth, float windowHeight) {
    const Rect box = layoutItemTooltip(tip, s, mouse, windowWidth, windowHeight);
    fillRect(box, kTooltipBackground);
    strokeRect(box, 2.0f, tip.colour);
    drawText(tip.title, box.x + 12.0f * s, box.y + 9.0f * s, 13.0f * s, tip.colour);
    drawText(tip.subtitle, box.x + 12.0f * s, box.y + 28.0f * s, 10.0f * s, kUiMuted);
    float l = box.y + 46.0f * s;
    for (const StatLine& line : tip.lines) {
        drawText(line.text, box.x + 12.0f * s, l, 11.0f * s, kUiText);
        // Smaller differences are hidden. Negative deltas use the plain format, because the minus
        // sign comes from the number itself.
        if (line.compared && std::fabs(line.delta) >= 0.05f) {
            const std::string delta = printed(line.delta > 0.0f ? "(+%.1f)" : "(%.1f)", line.delta);
            const float w = textWidth(delta, 10.0f * s);
            // Right-aligned 12 points in from the box edge, and drawn one scaled point lower in
            // the smaller font.
            drawText(delta, box.x + box.w - w - 12.0f * s, l + s, 10.0f * s, line.delta > 0.0f ? kBetter : kWorse);
        }
        l += 16.0f * s;
    }
    if (!tip.footer.empty()) drawText(tip.footer, box.x + 12.0f * s, l + 4.0f * s, 10.0f * s, kUiGold);
}

void drawLootTooltip(const Item& item, const GearItem* other, Bag wornBag, const std::string& footer, float s,
                     Vec2 mouse, float windowWidth, float windowHeight) {
    // Other kinds, including none, draw nothing.
    if (item.kind != kItemGear && item.kind != kItemBag && item.kind != kItemSupplies) return;
    drawItemTooltip(lootTooltip(item, other, wornBag, footer), s, mouse, windowWidth, windowHeight);
}
