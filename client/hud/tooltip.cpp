/*
 * Lays out, draws and fills the action bar's tooltips. layoutTooltip sizes a box to its widest
 * text and places it above an anchor, and drawTooltip draws from that same layout. fillSlotTooltip
 * and fillPowerupTooltip build the records from the role, the own player and powerup levels,
 * putting numbers into text through formatNumber, formatNumbers and percentOf; the two powerup
 * slots hand off to fillPowerupTooltip.
 */
#include "client/hud/tooltip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/hud/action_bar.h"
#include "client/hud/item_tooltip.h"
#include "game/content.h"
#include "render/font.h"

namespace {

constexpr Color kTooltipFill = 0xf51b110c;

}  // namespace

// Output past 95 characters is cut off; the float goes in as double, as printf's floating-point
// conversions expect.
std::string formatNumber(const char* format, float x) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, static_cast<double>(x));
    return buffer;
}

std::string formatNumbers(const char* format, float x, float y) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, static_cast<double>(x), static_cast<double>(y));
    return buffer;
}

// percentOf(0.45f) gives 45.
float percentOf(float f) { return std::round(f * 100.0f); }

// Content width is the widest of the footer, the title plus subtitle plus 18 s, and each line.
// With s = 1, content 200, three lines and a footer: w = 220, h = 41 + 45 + 15 = 101; an anchor at
// x 0, width 40 centres at 20, so x = max(-90, 8) = 8 and pointerX = 20.
TooltipBox layoutTooltip(const Tooltip& tip, const Rect& anchor, float s, float windowWidth) {
    float content = textWidth(tip.footer, 9.0f * s);
    content = std::max(content, textWidth(tip.title, 13.0f * s) + textWidth(tip.subtitle, 9.0f * s) + 18.0f * s);
    for (const std::string& line : tip.lines) content = std::max(content, textWidth(line, 10.0f * s));
    TooltipBox box;
    box.w = 20.0f * s + content;
    box.h = 41.0f * s + 15.0f * s * static_cast<float>(tip.lines.size()) + (tip.footer.empty() ? 0.0f : 15.0f * s);
    const float ax = anchor.x + anchor.w / 2.0f;
    box.x = std::min(std::max(ax - box.w / 2.0f, 8.0f * s), windowWidth - box.w - 8.0f * s);
    box.y = anchor.y - box.h - 10.0f * s;
    box.pointerX = std::min(std::max(ax, box.x + 10.0f * s), box.x + box.w - 10.0f * s);
    return box;
}

void drawTooltip(const Tooltip& tip, const Rect& anchor, float s, float windowWidth) {
    const TooltipBox b = layoutTooltip(tip, anchor, s, windowWidth);
    // The darker rect, 2 s larger on every side, is the border; the 3 s left stripe and the
    // outline take tip.colour.
    fillRoundedRect(Rect{b.x - 2.0f * s, b.y - 2.0f * s, b.w + 4.0f * s, b.h + 4.0f * s}, 0.08f, 4, 0xc8060302);
    fillRoundedRect(Rect{b.x, b.y, b.w, b.h}, 0.07f, 4, kTooltipFill);
    fillRect(b.x, b.y, 3.0f * s, b.h, tip.colour);
    strokeRect(Rect{b.x, b.y, b.w, b.h}, 1.0f, withAlpha(tip.colour, 0.55f));
    const float bottom = b.y + b.h;
    // The arrow hangs 6 s below the box at pointerX; the box ends 10 s above the anchor, so the
    // arrow's tip stops 4 s short of it.
    fillTriangle({b.pointerX - 6.0f * s, bottom}, {b.pointerX + 6.0f * s, bottom}, {b.pointerX, bottom + 6.0f * s},
                 kTooltipFill);

    drawText(tip.title, b.x + 10.0f * s, b.y + 10.0f * s, 13.0f * s, tip.colour);
    if (!tip.subtitle.empty()) {
        const float w = textWidth(tip.subtitle, 9.0f * s);
        drawText(tip.subtitle, b.x + b.w - 10.0f * s - w, b.y + 12.0f * s, 9.0f * s, kUiMuted);
    }
    // Lines start 31 s down and step 15 s, matching the 41 s base plus 15 s per line in
    // layoutTooltip; the footer takes one more step.
    float y = b.y + 31.0f * s;
    for (const std::string& line : tip.lines) {
        drawText(line, b.x + 10.0f * s, y, 10.0f * s, kUiText);
        y += 15.0f * s;
    }
    if (!tip.footer.empty()) drawText(tip.footer, b.x + 10.0f * s, y + s, 9.0f * s, kUiMuted);
}

Tooltip fillPowerupTooltip(int32_t kind, PowerupLevel level) {
    const PowerupInfo& info = powerupInfo(kind);
    // The kind is cut to a byte and wrapped by kPowerupCount before it picks the effect text.
    const uint8_t k = static_cast<uint8_t>(static_cast<uint32_t>(static_cast<uint8_t>(kind)) % kPowerupCount);
    // Only kPowerupStunPulse and kPowerupArcLightning count as active; every other powerup's
    // subtitle ends in PASSIVE.
    const bool active = k == kPowerupStunPulse || k == kPowerupArcLightning;
    Tooltip tip;
    tip.title = info.name;
    tip.subtitle = std::string(tierName(level.tier)) + "  LEVEL " + std::to_string(level.level) + (active ? "" : "  PASSIVE");
    tip.colour = qualityColor(level.tier);
    tip.lines.push_back(std::string(info.description) + ".");
    tip.lines.push_back(powerupText(k, level) + ".");
    if (k == kPowerupLongDash) tip.footer = "Works on your dash: SPACE, SHIFT or right click.";
    return tip;
}

Tooltip fillSlotTooltip(int32_t slot, const vxm::OwnPlayer& own, int32_t role) {
    const RoleInfo& info = roleInfo(role);
    // role is reduced the same way to 0, 1 or 2; the branches below read r.
    const int32_t r = static_cast<int32_t>(static_cast<uint8_t>(role) % 3);
    Tooltip tip;
    tip.colour = roleColor(r);
    if (slot == 0) {
        tip.title = info.abilityName;
        tip.subtitle = "CLASS ABILITY";
        if (r == 0) {
            tip.lines = {formatNumbers("+%.0f%% damage and +%.0f%% fire rate", 25.0f, 35.0f),
                         formatNumber("for %.0f seconds.", info.abilityDuration)};
            tip.footer = formatNumber("Recharges in %.0fs.", info.abilityCooldown);
        } else if (r == 1) {
            tip.lines = {"Charges the shields of everyone in range",
                         formatNumber("ten times faster for %.1fs. You can't shoot meanwhile.", info.abilityDuration)};
            tip.footer = formatNumbers("Needs %.0f energy. Recharges in %.0fs.", kAbilityEnergy, info.abilityCooldown);
        } else {
            tip.lines = {"Pours health into the ally you aim at,",
                         formatNumber("or into you if you aim at nobody, for %.0fs.", info.abilityDuration)};
            tip.footer = formatNumbers("Needs %.0f energy. Recharges in %.0fs.", kAbilityEnergy, info.abilityCooldown);
        }
    } else if (slot == 1) {
        tip.title = info.skillName;
        tip.subtitle = "CLASS SKILL";
        if (r == 0) {
            tip.lines = {"Thrown at the cursor. It goes off after a moment,",
                         formatNumber("hitting everything around it for up to %.0f damage.", 75.0f)};
            tip.footer = formatNumber("Recharges in %.0fs.", info.skillCooldown);
        } else if (r == 1) {
            tip.lines = {formatNumber("Tops up the shields of everyone close by %.0f%%", percentOf(0.45f)),
                         formatNumber("of their maximum, and gives armour for %.0fs.", 4.0f)};
            tip.footer = formatNumbers("Costs %.0f energy. Recharges in %.0fs.", kTankSkillEnergy, info.skillCooldown);
        } else {
            tip.lines = {"Heals everyone close (you too) by",
                         formatNumber("%.0f%% of their maximum health, at once.", percentOf(0.35f))};
            tip.footer = formatNumbers("Costs %.0f energy. Recharges in %.0fs.", kHealerSkillEnergy, info.skillCooldown);
        }
    } else if (slot == 2 || slot == 3) {
        // Slots 2 and 3 show the powerup in action slot 0 or 1 and return its tooltip unchanged,
        // with the tier colour instead of the role colour.
        const uint8_t kind = static_cast<uint8_t>(own.actionPowerups[static_cast<size_t>(slot - 2)] % kPowerupCount);
        return fillPowerupTooltip(kind, own.powerups[kind]);
    } else if (slot == 4) {
        tip.title = "FIELD RATION";
        tip.subtitle = "CONSUMABLE  " + std::to_string(own.rations) + " IN THE BAG";
        tip.colour = kRationColour;
        tip.lines = {formatNumbers("Heals %.0f%% of your health over %.1fs.", 50.0f, 2.5f)};
        tip.footer = "Buy more at a supply terminal.";
    } else {
        tip.title = "SHIELD CELL";
        tip.subtitle = "CONSUMABLE  " + std::to_string(own.cells) + " IN THE BAG";
        tip.colour = kUiShieldBlue;
        tip.lines = {formatNumber("Fills your shield within %.0fs", 1.0f), formatNumber("and gives armour for %.0fs.", 6.0f)};
        tip.footer = "Buy more at a supply terminal.";
    }
    return tip;
}
