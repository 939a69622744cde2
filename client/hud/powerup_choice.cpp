/*
 * Lays out and draws the powerup offer as cards and maps a point to a card index.
 * layoutPowerupChoice counts the choices that hold a valid powerup and centres that many cards;
 * powerupChoiceAt and drawPowerupChoice both rebuild it from the same OwnPlayer, so hit test and
 * drawing share rectangles. Each card shows tier, key hint, icon, name, level change, effect text
 * and whether the powerup is passive or active.
 */
#include "client/hud/powerup_choice.h"

#include <cmath>

#include "client/hud/action_bar.h"
#include "client/hud/item_tooltip.h"
#include "game/powerups.h"
#include "render/font.h"
#include "render/icons.h"

namespace {

// Labels are indexed by card number, so a card index must stay below 3.
const char* const kKeys[3] = {"1", "2", "3"};
const char* const kPadKeys[3] = {"<", "^", ">"};

void drawCard(const HudContext& c, const PowerupChoiceLayout& l, int32_t i, const PowerupChoice& choice,
              const vxm::OwnPlayer& own, bool hovered, bool pad) {
    const float s = c.s;
    const uint8_t k = choice.powerup;
    const uint8_t tier = choice.tier;
    const Color q = qualityColor(tier);
    const float x = l.x + static_cast<float>(i) * (l.width + l.gap);
    // The hovered card is lifted 6 s; the hit test still uses the resting rectangle.
    const float y = hovered ? l.y - 6.0f * s : l.y;
    const float cx = x + l.width / 2.0f;
    // Only tiers 1 and 2 glow, tier 2 wider (0.95 against 0.7 of the card width). Alpha swings
    // 0.12..0.24, phased by i so cards pulse apart; the blend mode is reset at once so later
    // drawing is not additive.
    if (tier == 1 || tier == 2) {
        setBlendMode(BlendMode::Additive);
        drawGlow(Vec2{cx, y + 0.45f * l.height}, l.width * (tier == 2 ? 0.95f : 0.7f),
                 withAlpha(q, 0.18f + 0.06f * std::sin(static_cast<float>(i) + 3.0f * c.t)));
        resetBlendMode();
    }
    // A dark backing 3 s larger on each side frames the card.
    fillRoundedRect(Rect{x - 3.0f * s, y - 3.0f * s, l.width + 6.0f * s, l.height + 6.0f * s}, 0.08f, 4, 0xeb0c0705);
    fillRoundedRect(Rect{x, y, l.width, l.height}, 0.07f, 4, lerpColor(0xff251711, q, hovered ? 0.2f : 0.1f));
    strokeRect(Rect{x, y, l.width, l.height}, hovered ? 3.0f * s : 2.0f * s, withAlpha(q, hovered ? 1.0f : 0.8f));
    fillRect(x, y, l.width, 22.0f * s, withAlpha(q, 0.85f));
    drawTextCentered(tierName(tier), cx, y + 5.0f * s, 12.0f * s, 0xff170f0b);
    fillRoundedRect(Rect{x + 8.0f * s, y + 30.0f * s, 22.0f * s, 22.0f * s}, 0.25f, 3, 0xe6170f0b);
    drawTextCentered(pad ? kPadKeys[i] : kKeys[i], x + 19.0f * s, y + 35.0f * s, 12.0f * s, kUiText);
    drawPowerupIcon(powerupIconIndex(k), Vec2{cx, y + 62.0f * s}, 46.0f * s, q);
    drawTextCenteredShadow(powerupInfo(k).name, cx, y + 96.0f * s, 17.0f * s, kUiText);
    // k indexes own.powerups directly; the caller skips choices whose powerup is out of range.
    const uint8_t current = own.powerups[k].level;
    if (current > 0)
        drawTextCenteredShadow(formatString("LEVEL %d  >  %d", current, choice.level), cx, y + 119.0f * s, 11.0f * s, kUiGold);
    else
        drawTextCenteredShadow(formatString("NEW   LEVEL %d", choice.level), cx, y + 119.0f * s, 11.0f * s, 0xffb5ff7d);
    drawTextCentered(powerupText(k, PowerupLevel{tier, choice.level}), cx, y + 140.0f * s, 10.0f * s,
                     lerpColor(kUiText, q, 0.25f));
    const char* kind = "PASSIVE  -  always on";
    // Only these two powerups are active; when one is already owned the card says so instead of
    // naming keys.
    if (k == kPowerupStunPulse || k == kPowerupArcLightning)
        kind = current > 0 ? "ACTIVE  (already on your bar)" : "ACTIVE  -  goes on key 2 or 3";
    drawTextCentered(kind, cx, y + 162.0f * s, 9.0f * s, kUiMuted);
}

}  // namespace

PowerupChoiceLayout layoutPowerupChoice(const vxm::OwnPlayer& own, const HudContext& c) {
    PowerupChoiceLayout l;
    for (const PowerupChoice& choice : own.offer) {
        // Counts valid choices anywhere in the offer, not just a leading run.
        if (choice.powerup < kPowerupCount) ++l.n;
    }
    const float s = c.s;
    l.width = 250.0f * s;
    l.height = 190.0f * s;
    l.gap = 22.0f * s;
    l.y = 0.3f * c.H;
    const float n = static_cast<float>(l.n);
    // E.g. W = 1920, s = 1, three cards: the row is 3 x 250 + 2 x 22 = 794 wide, so x = 563. With
    // 0 or 1 cards a single width is centred.
    l.x = l.n >= 2 ? (c.W - (l.width * n + l.gap * (n - 1.0f))) / 2.0f : (c.W - l.width) / 2.0f;
    return l;
}

int32_t powerupChoiceAt(Vec2 point, const vxm::OwnPlayer& own, bool later, const HudContext& c) {
    // No alive check here, unlike drawPowerupChoice.
    if (!offerOpen(own) || later) return -1;
    const PowerupChoiceLayout l = layoutPowerupChoice(own, c);
    for (int32_t i = 0; i < l.n; ++i) {
        if (pointInRect(point, l.card(i))) return i;
    }
    return -1;
}

void drawPowerupChoice(const HudContext& c, vxm::Session& session, const HudState& hud) {
    const vxm::OwnPlayer& own = session.view().own;
    if (!offerOpen(own) || hud.later || !own.alive) return;
    const float s = c.s;
    const bool local = session.isLocal();
    const PowerupChoiceLayout l = layoutPowerupChoice(own, c);
    // A local session, which waits for the choice, gets a darker overlay.
    fillRect(0.0f, 0.0f, c.W, c.H, withAlpha(0xff0a0503, local ? 0.55f : 0.25f));
    drawTextCenteredShadow("POWERUP", c.W / 2.0f, l.y - 74.0f * s, 34.0f * s, 0xff4de1ff);
    drawTextCenteredShadow(local ? "Choose one - the game waits for you" : "Choose one", c.W / 2.0f, l.y - 34.0f * s,
                           13.0f * s, kUiMuted);
    // The world fills choices from the first; a gap from a damaged view is skipped, never indexed.
    for (int32_t i = 0; i < l.n; ++i) {
        if (own.offer[static_cast<size_t>(i)].powerup >= kPowerupCount) continue;
        // No hover while a gamepad is in use; the cards then show pad labels instead of 1, 2, 3.
        const bool hovered = !hud.gamepadInUse && pointInRect(c.screen.mouse, l.card(i));
        drawCard(c, l, i, own.offer[static_cast<size_t>(i)], own, hovered, hud.gamepadInUse);
    }
    // The queued count goes 18 s under the row of cards.
    if (own.queuedOffers > 0) {
        drawTextCenteredShadow(formatString("%d more to choose after this", own.queuedOffers), c.W / 2.0f,
                               l.y + l.height + 18.0f * s, 12.0f * s, kUiMuted);
    }
}
