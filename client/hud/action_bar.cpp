/*
 * Lays out, draws and hit-tests the HUD action bar: six ability, powerup and supply slots, an
 * energy bar below them, chips for held passive powerups above them, and a badge to the right for
 * a powerup offer that was put off. Every function rebuilds the layout from the HudContext through
 * layoutActionBar, so drawing, hover tests and slot centres agree as long as each gets the same
 * `raised` flag, which is what showsEnergyBar returns. actionSlotContent turns the player's own
 * state into what each slot shows. drawActionBar draws everything, then records the hovered
 * element and when hovering began in HudState, and shows a tooltip once the hover has lasted long
 * enough.
 */
#include "client/hud/action_bar.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/hud/item_tooltip.h"
#include "client/hud/tooltip.h"
#include "game/content.h"
#include "render/font.h"
#include "render/icons.h"
#include "world/anim_clock.h"

namespace {

constexpr Color kSlotBacking = 0xdc0c0705;
constexpr Color kSlotFace = 0xeb261812;
constexpr Color kDimmed = 0xff40302a;
constexpr Color kEmptySlot = 0xff58443a;
constexpr Color kDrainedColour = 0xffff6cb5;

constexpr float kHoverDelay = 0.18f;

// Labels are indexed by slot number; which table is used depends on hud.gamepadInUse.
const char* const kKeyLabels[kActionSlotCount] = {"F", "1", "2", "3", "4", "5"};
const char* const kPadLabels[kActionSlotCount] = {"X", "B", "UP", "RT", "DN", "LT"};

// These two kinds live in action slots 2 and 3 and never get a chip.
bool isActivePowerup(int32_t kind) { return kind == kPowerupStunPulse || kind == kPowerupArcLightning; }

// The highest tier among the open offer's choices.
int32_t offerTier(const vxm::OwnPlayer& own) {
    // Empty choices (powerup >= kPowerupCount) are skipped; with no real choice the tier is 0.
    int32_t tier = 0;
    for (const PowerupChoice& c : own.offer) {
        if (c.powerup < kPowerupCount) tier = std::max<int32_t>(tier, c.tier);
    }
    return tier;
}

// The badge shows only while an offer is open and has been put off.
bool badgeShown(const vxm::OwnPlayer& own, bool later) { return offerOpen(own) && later; }

void drawEnergyBar(const HudContext& c, const ActionBar& bar, const vxm::OwnPlayer& own, bool exhausted) {
    const float s = c.s;
    // Energy is read on a 0 to 100 scale: 45 gives a fill fraction of 0.45, and values outside the
    // range are clamped.
    const float e = std::clamp(own.energy / 100.0f, 0.0f, 1.0f);
    const float bw = bar.width();
    const float x = bar.x;
    // The energy bar sits 11·s below the bottom of the slots, in the room the raised layout makes.
    const float y = bar.y + bar.slot + 11.0f * s;
    Color colour;
    // Drained pulses between pink and white, exhausted shows red, otherwise the colour follows the
    // role.
    if (own.drained > 0.0f)
        colour = lerpColor(kDrainedColour, kWhite, 0.25f + 0.25f * std::sin(14.0f * c.t));
    else if (exhausted)
        colour = kUiRed;
    else
        colour = own.role % 3 == 1 ? kUiShieldBlue : roleColor(2);
    fillRoundedRect(Rect{x - 2.0f * s, y - 2.0f * s, bw + 4.0f * s, 11.0f * s}, 0.5f, 4, kSlotBacking);
    // The empty track is the same colour scaled to 20%.
    fillRoundedRect(Rect{x, y, bw, 7.0f * s}, 0.5f, 4, scaleColor(colour, 0.2f));
    // A near-zero fill is skipped entirely rather than drawn as a sliver.
    if (e > 0.002f) {
        fillRoundedRect(Rect{x, y, e * bw, 7.0f * s}, 0.5f, 4, colour);
        // The highlight is clamped to zero width when the fill is narrower than its margins.
        fillRect(x + 2.0f * s, y + s, std::max(e * bw - 4.0f * s, 0.0f), 1.5f * s, withAlpha(kWhite, 0.35f));
    }
    // When exhausted, a marker is drawn at a quarter of the bar's width.
    if (exhausted) fillRect(x + 0.25f * bw - 0.75f * s, y - 3.0f * s, 1.5f * s, 13.0f * s, withAlpha(kWhite, 0.8f));
}

void drawSlot(const HudContext& c, const ActionBar& bar, int32_t i, const ActionSlot& slot, const HudState& hud) {
    const float s = c.s;
    const Rect r = bar.slotRect(i);
    const Vec2 centre{r.x + r.w / 2.0f, r.y + r.h / 2.0f};
    fillRoundedRect(Rect{r.x - 2.0f * s, r.y - 2.0f * s, r.w + 4.0f * s, r.h + 4.0f * s}, 0.18f, 4, kSlotBacking);
    // slotFlash mixes more of the slot's colour into the face.
    fillRoundedRect(r, 0.16f, 4, lerpColor(kSlotFace, slot.colour, 0.12f + 0.25f * hud.slotFlash[static_cast<size_t>(i)]));
    if (!slot.empty) {
        drawPowerupIcon(slot.icon, Vec2{centre.x, centre.y + s}, 0.56f * r.w,
                        slot.ready ? slot.colour : lerpColor(slot.colour, kDimmed, 0.65f));
    }
    // The pie starts at -90 degrees and grows by sweep·360. The number is the remaining time
    // rounded up, so 2.1 shows 3.
    if (slot.sweep > 0.001f) {
        fillPie(centre, r.w / 2.0f, -90.0f, std::min(slot.sweep, 1.0f) * 360.0f - 90.0f, 32, withAlpha(kBlack, 0.62f));
        drawTextCenteredShadow(std::to_string(static_cast<int32_t>(std::ceil(slot.remaining))), centre.x,
                               centre.y - 7.0f * s, 14.0f * s, kUiText);
    }
    // The outline is dimmer for empty slots than for recharging or unready ones; a glowing slot
    // pulses toward white instead.
    float alpha = 0.85f;
    if (slot.empty)
        alpha = 0.25f;
    else if (slot.sweep > 0.0f || !slot.ready)
        alpha = 0.35f;
    const Color outline = slot.glow ? lerpColor(slot.colour, kWhite, 0.5f + 0.5f * std::sin(10.0f * c.t))
                                    : withAlpha(slot.colour, alpha);
    strokeRect(r, std::max(2.0f * s, 1.5f), outline);
    // Only filled powerup slots 2 and 3 get the coloured strip along the bottom.
    if ((i == 2 || i == 3) && !slot.empty) fillRect(r.x + 3.0f * s, r.y + r.h - 5.0f * s, r.w - 6.0f * s, 2.0f * s, slot.colour);
    const char* label = hud.gamepadInUse ? kPadLabels[i] : kKeyLabels[i];
    drawTextShadow(label, r.x + 4.0f * s, r.y + 3.0f * s, 10.0f * s, kUiText);
    // A negative count draws no number; a count of 0 is drawn in red.
    if (slot.count >= 0) {
        const std::string n = std::to_string(slot.count);
        drawTextShadow(n, r.x + r.w - 4.0f * s - textWidth(n, 12.0f * s), r.y + r.h - 15.0f * s, 12.0f * s,
                       slot.count == 0 ? kUiRed : kUiText);
    }
}

void drawChip(const HudContext& c, const PowerupChip& chip, const vxm::OwnPlayer& own, bool hovered) {
    const float s = c.s;
    const PowerupLevel level = own.powerups[static_cast<size_t>(chip.kind)];
    const Color q = qualityColor(level.tier);
    const Rect& r = chip.rect;
    fillRoundedRect(r, 0.3f, 3, hovered ? lerpColor(0xe6170f0b, q, 0.25f) : 0xd2170f0b);
    strokeRect(r, 1.0f, withAlpha(q, hovered ? 1.0f : 0.7f));
    drawPowerupIcon(powerupIconIndex(chip.kind), Vec2{r.x + 10.0f * s, r.y + 9.0f * s}, 13.0f * s, q);
    drawText(std::to_string(level.level), r.x + 20.0f * s, r.y + 4.0f * s, 10.0f * s, kUiText);
}

void drawPowerupBadge(const HudContext& c, const Rect& r, const vxm::OwnPlayer& own, bool hovered, bool pad) {
    const float s = c.s;
    const float z = r.w;
    const Vec2 centre{r.x + z / 2.0f, r.y + r.h / 2.0f};
    // The badge takes the colour of the best tier on offer.
    const Color q = qualityColor(offerTier(own));
    // w swings between 0 and 1 and drives the glow, the face tint and the outline alpha.
    const float w = 0.5f + 0.5f * std::sin(4.0f * c.t);
    setBlendMode(BlendMode::Additive);
    drawGlow(centre, (0.85f + 0.25f * w) * z, withAlpha(q, hovered ? 0.5f : 0.3f));
    resetBlendMode();
    fillRoundedRect(Rect{r.x - 2.0f * s, r.y - 2.0f * s, r.w + 4.0f * s, r.h + 4.0f * s}, 0.18f, 4, kSlotBacking);
    fillRoundedRect(r, 0.16f, 4, lerpColor(kSlotFace, q, 0.12f + 0.12f * w + (hovered ? 0.15f : 0.0f)));
    fillCircle(centre, 0.25f * z, scaleColor(q, 0.7f));
    fillCircle(centre, 0.19f * z, q);
    fillCircle(Vec2{centre.x - 0.06f * z, centre.y - 0.07f * z}, 0.07f * z, lerpColor(q, kWhite, 0.7f));
    // Three dots orbit at 0.36 of the badge width, spaced 120 degrees apart.
    for (int32_t i = 0; i < 3; ++i) {
        const float a = 2.2f * c.t + static_cast<float>(i) * 2.0f * kPi / 3.0f;
        fillCircle(Vec2{centre.x + std::cos(a) * 0.36f * z, centre.y + std::sin(a) * 0.36f * z}, 2.2f * s,
                   lerpColor(q, kWhite, 0.5f));
    }
    strokeRect(r, std::max(2.0f * s, 1.5f), withAlpha(q, 0.55f + 0.45f * w));
    drawTextShadow(pad ? "R3" : "P", r.x + 4.0f * s, r.y + 3.0f * s, 10.0f * s, kUiText);
    // The number counts the open offer too, so 2 queued offers shows "3"; a lone offer shows no
    // number.
    if (own.queuedOffers > 0) {
        const std::string n = std::to_string(own.queuedOffers + 1);
        drawTextShadow(n, r.x + z - 4.0f * s - textWidth(n, 12.0f * s), r.y + z - 15.0f * s, 12.0f * s, kUiText);
    }
}

Tooltip badgeTooltip(const vxm::OwnPlayer& own) {
    Tooltip tip;
    tip.title = "POWERUP WAITING";
    // Matches the badge: 0 queued offers gives "1 CHOICE", 2 gives "3 CHOICES".
    tip.subtitle = own.queuedOffers == 0 ? std::string("1 CHOICE") : std::to_string(own.queuedOffers + 1) + " CHOICES";
    tip.colour = qualityColor(offerTier(own));
    tip.lines = {"Pick one of up to three powerups.", "It waits until you are ready."};
    tip.footer = "Press P or click to choose.";
    return tip;
}

}  // namespace

// Slot i starts i·(slot + gap) from the bar's left edge; every slot is square.
Rect ActionBar::slotRect(int32_t i) const { return Rect{x + static_cast<float>(i) * (slot + gap), y, slot, slot}; }

// The badge sits 26·s past the last slot, the same size as a slot.
Rect ActionBar::badgeRect(float s) const { return Rect{x + width() + 26.0f * s, y, slot, slot}; }

ActionBar layoutActionBar(const HudContext& c, bool raised) {
    ActionBar bar;
    bar.slot = 52.0f * c.s;
    bar.gap = 12.0f * c.s;
    // The raised bar sits 80·s above the bottom instead of 64·s, which leaves room for the energy
    // bar below it.
    bar.y = c.H - (raised ? 80.0f : 64.0f) * c.s;
    // The bar is centred but never starts closer than 24·s to the left edge.
    bar.x = std::max(24.0f * c.s, (c.W - bar.width()) / 2.0f);
    return bar;
}

// The energy bar appears only in non-local sessions, and only for roles whose value modulo 3 is
// not 0.
bool showsEnergyBar(const vxm::Session& session) { return !session.isLocal() && session.view().own.role % 3 != 0; }

const char* tierName(int32_t tier) {
    static constexpr const char* kNames[3] = {"COMMON", "RARE", "EPIC"};
    // Out-of-range tiers are clamped: 5 reads "EPIC" and -1 reads "COMMON".
    return kNames[std::clamp(tier, 0, 2)];
}

uint8_t powerupIconIndex(int32_t kind) {
    // Kinds 0 to 7 map to icons 6 to 13; every other kind uses icon 14.
    return kind >= 0 && kind <= 7 ? static_cast<uint8_t>(6 + kind) : static_cast<uint8_t>(14);
}

// Only the first choice is checked to decide whether an offer is open.
bool offerOpen(const vxm::OwnPlayer& own) { return own.offer[0].powerup < kPowerupCount; }

bool ownExhausted(const vxm::PlayerView& view) {
    for (const vxm::ViewPlayer& p : view.players) {
        // Returns the flag of the first entry matching the player's id; if no entry matches, the
        // player counts as not exhausted.
        if (p.id == view.playerId) return (p.flags & vxm::kPlayerExhausted) != 0;
    }
    return false;
}

ActionSlot actionSlotContent(int32_t slot, const vxm::OwnPlayer& own) {
    const int32_t role = own.role % 3;
    const RoleInfo& info = roleInfo(role);
    const bool drained = own.drained > 0.0f;
    ActionSlot out;
    switch (slot) {
    case 0:
        out.icon = static_cast<uint8_t>(role);
        out.colour = roleColor(role);
        // While the ability is active the sweep is 0. Otherwise it is recharge divided by
        // cooldown, with the cooldown floored at 0.1: 3 left of a 12 cooldown gives 0.25.
        out.sweep = own.abilityTime > 0.0f ? 0.0f
                                           : std::clamp(own.abilityRecharge / std::max(info.abilityCooldown, 0.1f), 0.0f, 1.0f);
        out.remaining = own.abilityRecharge;
        // Role 0 is always ready. The other roles need to be undrained and to have at least
        // kAbilityEnergy.
        out.ready = role == 0 || (!drained && own.energy >= kAbilityEnergy);
        out.glow = own.abilityTime > 0.0f;
        break;
    case 1:
        out.icon = static_cast<uint8_t>(3 + role);
        out.colour = roleColor(role);
        out.sweep = std::clamp(own.skillRecharge / std::max(info.skillCooldown, 0.1f), 0.0f, 1.0f);
        out.remaining = own.skillRecharge;
        // The skill's energy cost depends on the role: kTankSkillEnergy for role 1,
        // kHealerSkillEnergy for role 2.
        out.ready = role == 0 || (!drained && own.energy >= (role == 1 ? kTankSkillEnergy : kHealerSkillEnergy));
        break;
    case 2:
    case 3: {
        const size_t k = static_cast<size_t>(slot - 2);
        const uint8_t kind = own.actionPowerups[k];
        // A kind of kPowerupCount or above marks the slot empty, and drawActionBar shows no
        // tooltip for it.
        if (kind >= kPowerupCount) {
            out.empty = true;
            out.colour = kEmptySlot;
            break;
        }
        const PowerupLevel level = own.powerups[kind];
        out.icon = powerupIconIndex(kind);
        out.colour = qualityColor(level.tier);
        const float cooldown = powerupCooldown(kind, powerupStrength(level));
        out.sweep = std::clamp(own.actionRecharge[k] / std::max(cooldown, 0.1f), 0.0f, 1.0f);
        out.remaining = own.actionRecharge[k];
        // Powerup slots always count as ready; only their sweep dims them while recharging.
        out.ready = true;
        break;
    }
    case 4:
        out.icon = kIconRation;
        out.colour = kRationColour;
        out.count = own.rations;
        out.ready = own.rations > 0;
        out.glow = own.rationTime > 0.0f;
        break;
    // Slot 5, and any index past it, shows the shield cells.
    default:
        out.icon = kIconShieldCell;
        out.colour = kUiShieldBlue;
        out.count = own.cells;
        out.ready = own.cells > 0;
        out.glow = own.cellTime > 0.0f;
        break;
    }
    return out;
}

std::vector<PowerupChip> layoutPowerupChips(const ActionBar& bar, const vxm::OwnPlayer& own, float s) {
    std::vector<PowerupChip> chips;
    float x = bar.x;
    for (int32_t k = 0; k < kPowerupCount; ++k) {
        // Chips are made only for held powerups that are not active ones, packed left to right
        // 38·s apart, 28·s above the bar.
        if (own.powerups[static_cast<size_t>(k)].level == 0 || isActivePowerup(k)) continue;
        chips.push_back(PowerupChip{k, Rect{x, bar.y - 28.0f * s, 34.0f * s, 18.0f * s}});
        x += 38.0f * s;
    }
    return chips;
}

int32_t hoveredBarElement(const HudContext& c, const vxm::PlayerView& view, const HudState& hud, bool raised) {
    // While a gamepad is in use the mouse hovers nothing.
    if (hud.gamepadInUse) return kHoverNothing;
    const Vec2 m = c.screen.mouse;
    const ActionBar bar = layoutActionBar(c, raised);
    int32_t id = kHoverNothing;
    for (int32_t i = 0; i < kActionSlotCount; ++i) {
        // Later tests overwrite earlier ones, so a badge hit wins over chips and a chip wins over
        // slots.
        if (pointInRect(m, bar.slotRect(i))) id = i;
    }
    for (const PowerupChip& chip : layoutPowerupChips(bar, view.own, c.s)) {
        if (pointInRect(m, chip.rect)) id = kHoverChipBase + chip.kind;
    }
    if (badgeShown(view.own, hud.later) && pointInRect(m, bar.badgeRect(c.s))) id = kHoverBadge;
    return id;
}

bool powerupBadgeHit(const HudContext& c, Vec2 point, const vxm::PlayerView& view, bool later, bool raised) {
    if (!badgeShown(view.own, later)) return false;
    return pointInRect(point, layoutActionBar(c, raised).badgeRect(c.s));
}

Vec2 actionSlotCenter(const HudContext& c, int32_t index, bool raised) {
    const ActionBar bar = layoutActionBar(c, raised);
    // An index of kActionSlotCount or above gives the badge's centre; a negative index is treated
    // as slot 0.
    const Rect r = index < kActionSlotCount ? bar.slotRect(std::max(index, 0)) : bar.badgeRect(c.s);
    return Vec2{r.x + r.w / 2.0f, r.y + r.h / 2.0f};
}

void drawActionBar(const HudContext& c, vxm::Session& session, HudState& hud) {
    const vxm::PlayerView& view = session.view();
    const vxm::OwnPlayer& own = view.own;
    // A dead player gets no bar, and hud.barHover is left as it was.
    if (!own.alive) return;
    const float s = c.s;
    const bool raised = showsEnergyBar(session);
    const ActionBar bar = layoutActionBar(c, raised);
    const bool exhausted = ownExhausted(view);
    if (raised) drawEnergyBar(c, bar, own, exhausted);

    std::array<ActionSlot, kActionSlotCount> slots;
    for (int32_t i = 0; i < kActionSlotCount; ++i) {
        slots[static_cast<size_t>(i)] = actionSlotContent(i, own);
        drawSlot(c, bar, i, slots[static_cast<size_t>(i)], hud);
    }

    // Hover is worked out after the slots are drawn, so the tooltip is drawn over them.
    const int32_t hovered = hoveredBarElement(c, view, hud, raised);
    const std::vector<PowerupChip> chips = layoutPowerupChips(bar, own, s);
    for (const PowerupChip& chip : chips) drawChip(c, chip, own, hovered == kHoverChipBase + chip.kind);
    if (badgeShown(own, hud.later)) drawPowerupBadge(c, bar.badgeRect(s), own, hovered == kHoverBadge, hud.gamepadInUse);

    // Any change of hovered element restarts the hover timer, including a change to nothing.
    if (hovered != hud.barHover) {
        hud.barHover = hovered;
        hud.barHoverSince = c.t;
    }
    if (hovered == kHoverNothing) return;
    // Holding the left button hides tooltips unless a panel is open.
    if (c.screen.leftHeld && !hud.panelOpen) return;
    if (hovered < kActionSlotCount && slots[static_cast<size_t>(hovered)].empty) return;
    // The tooltip waits until the same element has been hovered for kHoverDelay.
    if (animationElapsed(c.t, hud.barHoverSince) < kHoverDelay) return;
    if (hovered < kActionSlotCount) {
        drawTooltip(fillSlotTooltip(hovered, own, own.role % 3), bar.slotRect(hovered), s, c.W);
    } else if (hovered == kHoverBadge) {
        drawTooltip(badgeTooltip(own), bar.badgeRect(s), s, c.W);
    } else {
        // The hover id encodes the chip's kind, so the matching chip supplies the tooltip's anchor
        // rectangle.
        for (const PowerupChip& chip : chips) {
            if (hovered == kHoverChipBase + chip.kind)
                drawTooltip(fillPowerupTooltip(chip.kind, own.powerups[static_cast<size_t>(chip.kind)]), chip.rect, s, c.W);
        }
    }
}
