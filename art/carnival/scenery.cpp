// Small scenery beside the level: caravans, striped stalls, round kiosks, stacks of crates and a
// lone watcher with a red balloon under a lamp, who is gone whenever the player comes close.
#include "art/carnival/carnival_internal.h"

namespace art::carnival {

namespace {

constexpr Color kTrim = 0xff40a0c9u;

// h is the crate's height. It pushes the shadow along kShadowSlope and lightens the face by h /
// 80. For example, h = 18 adds 0.225 to the colour scale and h = 36 adds 0.45.
void drawCrate(float x, float y, float h) {
    constexpr Color kBase = 0xff223e4au;
    fillRect(x + kShadowSlope.x * h, y + kShadowSlope.y * h, 26.0f, 18.0f, kShadowColour);
    const float e = h / 80.0f;
    fillRect(x, y, 26.0f, 18.0f, scaleColor(kBase, 1.0f + e));
    fillRect(x, y, 26.0f, 2.5f, scaleColor(kBase, 1.25f + e));
    fillRect(x, y, 2.5f, 18.0f, scaleColor(kBase, 1.15f + e));
    // The two slat lines stay at a fixed 60% and do not follow the height.
    fillRect(x + 7.0f, y, 1.2f, 18.0f, scaleColor(kBase, 0.6f));
    fillRect(x + 18.0f, y, 1.2f, 18.0f, scaleColor(kBase, 0.6f));
}

}  // namespace

// anchor is the wagon's centre. Bits 14 and up set the length (80 to 103), bits 10 and 11 the body
// colour, and bit 12 chooses a fortune wagon or a cage wagon. (k >> 16) % 3 == 0 darkens the
// skylight or shows the eyes.
void drawWagon(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t k) {
    static constexpr Color kBodies[4] = {0xff2a1e6au, 0xff5a4024u, 0xff344a2au, 0xff5a2a4au};
    const float time = view.clock;
    const float px = anchor.x;
    const float py = anchor.y;
    const float len = 80.0f + static_cast<float>((k >> 14) % 24u);
    const Color w = kBodies[(k >> 10) & 3u];
    const float x = px - len / 2.0f;
    const float y = py - 17.0f;

    fillRect(x + 14.28f, y + 17.68f, len, 34.0f, kShadowColour);
    // The two tow bars meet toward a point 22 units to the left of the body.
    drawLine(Vec2{x, py - 6.0f}, Vec2{x - 22.0f, py - 2.0f}, 2.0f, 0xff1e2a3au);
    drawLine(Vec2{x, py + 6.0f}, Vec2{x - 22.0f, py + 2.0f}, 2.0f, 0xff1e2a3au);
    // There are two axles, at x + 5 and x + len - 25. Each has a wheel drawn above (y - 2.5) and
    // below (y + 36.5) the body, which covers their inner halves.
    for (int32_t a = 0; a < 2; ++a) {
        const float wx = x + 5.0f + static_cast<float>(a) * (len - 30.0f);
        for (const float centre : {y - 2.5f, y + 36.5f}) {
            fillRect(wx, centre - 2.5f, 20.0f, 5.0f, 0xff10101au);
            fillRect(wx, centre - 1.0f, 20.0f, 2.0f, scaleColor(kTrim, 0.6f));
        }
    }
    fillRect(x, y, len, 34.0f, scaleColor(w, 0.75f));
    fillRect(x, y + 3.0f, len, 15.3f, scaleColor(w, 1.2f));
    fillRect(x, y + 17.0f, len, 10.2f, w);
    strokeRect(Rect{x, y, len, 34.0f}, 1.5f, scaleColor(kTrim, 0.7f));

    const bool e = (k >> 16) % 3u == 0;
    if (k & 0x1000u) {
        // A fortune teller's wagon: a star on the roof, a skylight and a smoking chimney.
        fillStar(Vec2{x + 0.28f * len, py}, 8.0f, -kPi / 2.0f, scaleColor(kTrim, 0.6f));
        fillRect(px - 7.0f, y + 9.0f, 14.0f, 16.0f, 0xff12101au);
        // With e set, the skylight stays dark and no glow is added.
        if (e) {
            fillRect(px - 5.0f, y + 11.0f, 10.0f, 12.0f, 0xff140c14u);
        } else {
            fillRect(px - 5.0f, y + 11.0f, 10.0f, 12.0f, scaleColor(kBulbColour, 0.7f));
            lights.glow(anchor, 34.0f, withAlpha(kBulbColour, 0.22f));
        }
        const Vec2 chimney{x + 0.78f * len, y + 10.0f};
        fillCircle(chimney, 3.2f, 0xff26202au);
        fillCircle(chimney, 1.8f, 0xff0a060au);
        for (int32_t j = 0; j < 4; ++j) {
            // Each of the four puffs loops through u from 0 to 1. The puffs are a quarter of a
            // loop apart, and k % 7 shifts the whole set.
            const float u = std::fmod(0.35f * time + 0.25f * static_cast<float>(j) + 0.1f * static_cast<float>(k % 7u), 1.0f);
            // Over a loop, a puff drifts 34 units right and 6 up, wobbles by 2, grows from radius
            // 3 to 9, and fades to nothing.
            fillCircle(Vec2{chimney.x + 34.0f * u, y + 10.0f + 2.0f * std::sin(static_cast<float>(j) + 6.0f * u) - 6.0f * u},
                       3.0f + 6.0f * u, withAlpha(0xff50444au, 0.35f * (1.0f - u)));
        }
        return;
    }
    // A cage wagon; now and then two eyes peer out of the dark.
    fillRect(x + 20.0f, y + 9.0f, len - 40.0f, 16.0f, 0xff0c060au);
    // On wagons with e set, the eyes show for 3.6 of every 5 units of this shifted clock.
    if (e && std::fmod(static_cast<float>(k % 10u) + 0.4f * time, 5.0f) < 3.6f) {
        fillCircle(Vec2{px - 3.0f, py}, 1.3f, 0xff40d0ffu);
        fillCircle(Vec2{px + 3.0f, py}, 1.3f, 0xff40d0ffu);
    }
    // Bars are spaced 8 units apart across the dark window, stopping 21 units short of the far
    // end.
    for (float bx = x + 22.0f; bx < x + len - 21.0f; bx += 8.0f) fillRect(bx, y + 9.0f, 1.6f, 16.0f, scaleColor(kTrim, 0.7f));
}

void drawStall(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t k) {
    const float px = anchor.x;
    const float py = anchor.y;
    const float x = px - 29.0f;
    const float y = py - 26.0f;
    // (k >> 9) % 3 picks one of the three stripe schemes. The kiosk uses the same bits, so a stall
    // and a kiosk with equal hashes match.
    const StripeScheme& s = kStripeSchemes[(k >> 9) % 3u];
    // q ranges from 0.7 to 1.0 and dims both glows below the stall's front.
    const float q = 0.85f + 0.15f * std::sin(static_cast<float>(k % 13u) + 5.0f * view.clock);
    fillRect(x + 12.6f, y + 15.6f, 58.0f, 52.0f, kShadowColour);
    drawGlow(Vec2{px, py + 46.0f}, 50.0f, withAlpha(kBulbColour, 0.12f * q));
    fillRect(x, y, 58.0f, 34.0f, 0xff221a2au);
    fillRect(x, y, 58.0f, 17.0f, 0xff2a2234u);
    // kStripe is 58 / 6, so six stripes exactly fill the 58-unit awning. Each pie's radius is half
    // a stripe.
    constexpr float kStripe = 9.666667f;
    for (int32_t i = 0; i < 6; ++i) {
        const Color stripe = (i & 1) ? s.stripeB : s.stripeA;
        fillRect(x + kStripe * static_cast<float>(i), py + 8.0f, kStripe, 18.0f, scaleColor(stripe, kShadeFacingDown));
        fillPie(Vec2{x + kStripe * (static_cast<float>(i) + 0.5f), py + 26.0f}, 4.8333335f, 0.0f, 180.0f, 6,
                scaleColor(stripe, 0.6f));
    }
    fillRect(x, py + 7.0f, 58.0f, 2.0f, s.trim);
    lights.glow(Vec2{px, py + 48.0f}, 60.0f, withAlpha(kBulbColour, 0.22f * q));
}

void drawKiosk(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t k) {
    const float px = anchor.x;
    const float py = anchor.y;
    const StripeScheme& s = kStripeSchemes[(k >> 9) % 3u];
    Vec2 ring[16];
    Vec2 hull[17];
    // The 16 ring points trace the roof's edge at radius 38. Adding one offset point to the hull
    // stretches the shadow toward it.
    for (int32_t i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * kTwoPi / 16.0f;
        ring[i] = Vec2{px + 38.0f * std::cos(a), py + 38.0f * std::sin(a)};
        hull[i] = ring[i];
    }
    hull[16] = Vec2{px + 26.88f, py + 33.28f};
    fillConvexHull(hull, 17, kShadowColour);
    // Four guy lines leave at 45, 135, 225 and 315 degrees, running from the rim out to 54 units.
    for (int32_t i = 0; i < 4; ++i) {
        const float a = kPi / 4.0f + static_cast<float>(i) * kPi / 2.0f;
        const Vec2 d{std::cos(a), std::sin(a)};
        drawLine(along(anchor, d, 38.0f), along(anchor, d, 54.0f), 1.0f, withAlpha(kStringColour, 0.35f));
    }
    // Ten wedges alternate between the scheme's two stripes. Each is shaded by panelShade at its
    // middle angle.
    for (int32_t g = 0; g < 10; ++g) {
        const float a0 = kTwoPi * static_cast<float>(g) / 10.0f;
        const float a1 = kTwoPi * static_cast<float>(g + 1) / 10.0f;
        const float m = kTwoPi * (static_cast<float>(g) + 0.5f) / 10.0f;
        fillTriangle(anchor, Vec2{px + 38.0f * std::cos(a0), py + 38.0f * std::sin(a0)},
                     Vec2{px + 38.0f * std::cos(a1), py + 38.0f * std::sin(a1)},
                     scaleColor((g & 1) ? s.stripeB : s.stripeA, panelShade(m)));
    }
    const Vec2 d0{px - 11.0f, py + 37.0f}, d1{px + 11.0f, py + 37.0f}, d2{px, py + 13.3f};
    // Bit 11 leaves the doorway dark. Otherwise it is lit and a glow is added below it.
    if (k & 0x800u) {
        fillTriangle(d0, d1, d2, 0xff0c060au);
    } else {
        fillTriangle(d0, d1, d2, scaleColor(kBulbColour, 0.45f));
        lights.glow(Vec2{px, py + 46.0f}, 40.0f, withAlpha(kBulbColour, 0.2f));
    }
    // f lies in [-1, 1], and it moves the pennant's tip 2 units sideways and 2.5 units vertically.
    const float f = std::sin(static_cast<float>(k % 7u) + 4.0f * view.clock);
    fillTriangle(Vec2{px, py - 2.5f}, Vec2{px, py + 2.5f}, Vec2{px + 14.0f + 2.0f * f, py + 2.5f * f}, s.trim);
    fillCircle(anchor, 2.5f, 0xff405a6au);
}

void drawCrateStack(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t k) {
    (void)view, (void)lights;
    const float px = anchor.x;
    const float py = anchor.y;
    // Three crates are laid in a row 28 units apart, then one raised crate is placed on top. The
    // raised crate is drawn last, so its shadow and face cover the row.
    for (int32_t i = 0; i < 3; ++i) drawCrate(px - 42.0f + 28.0f * static_cast<float>(i), py - 9.0f, 18.0f);
    drawCrate(px - 28.0f, py - 14.0f, 36.0f);
    // Only even hashes add the round shape to the right.
    if (k & 1u) return;
    fillCircle(Vec2{px + 61.24f, py + 11.44f}, 10.0f, kShadowColour);
    fillCircle(Vec2{px + 52.0f, py}, 10.0f, 0xff18243au);
    strokeCircle(Vec2{px + 52.0f, py}, 9.0f, 1.5f, 0xff121a2au);
    fillCircle(Vec2{px + 51.0f, py - 1.0f}, 6.5f, 0xff20304au);
}

float watcherVisibility(Vec2 anchor, const vxm::PlayerView* view) {
    float d = 1000000.0f;
    // When there is no view, or the player is not alive, d stays huge and the watcher is fully
    // visible.
    if (view && view->own.alive) d = std::sqrt(squaredDistance(anchor, view->own.movement.position));
    // The watcher is hidden within 380 units and fully visible from 600. For example, d = 490
    // gives 0.5.
    return clamp01((d - 380.0f) / 220.0f);
}

void drawWatcher(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t k) {
    const float time = view.clock;
    const Vec2 lamp{anchor.x + 26.0f, anchor.y - 10.0f};
    drawLine(lamp, Vec2{lamp.x + 26.88f, lamp.y + 33.28f}, 3.0f, kShadowColour);
    fillCircle(lamp, 5.0f, 0xff32222au);
    // The lamp is off for 0.25 of every 4 units of this shifted clock, and the shift of k % 17
    // keeps lamps apart.
    const bool lit = std::fmod(static_cast<float>(k % 17u) + 0.31f * time, 4.0f) > 0.25f;
    if (lit) {
        lights.bulb(lamp, 3.0f, kBulbColour);
        lights.glow(lamp, 36.0f, withAlpha(kBulbColour, 0.35f));
        lights.glow(anchor, 70.0f, withAlpha(kBulbColour, 0.12f));
    } else {
        lights.bulb(lamp, 3.0f, 0xff30404au);
    }
    const float g = watcherVisibility(anchor, view.playerView);
    // The lamp is drawn whatever the distance, but the watcher and balloon are skipped once fully
    // hidden.
    if (g <= 0.0f) return;
    // The watcher's shadow falls 30 units directly away from the lamp, and only while the lamp is
    // lit.
    if (lit) drawLine(anchor, along(anchor, normalizeVec2(sub(anchor, lamp)), 30.0f), 9.0f, withAlpha(kBlack, 0.45f * g));
    fillEllipse(anchor.x, anchor.y, 8.0f, 5.0f, withAlpha(0xff10080cu, g));
    fillCircle(Vec2{anchor.x, anchor.y - 1.0f}, 4.5f, withAlpha(0xff1c1016u, g));
    // The balloon sways 1.5 units side to side, left of the watcher, and its string runs from the
    // watcher's side.
    const Vec2 balloon{anchor.x - 14.0f + 1.5f * std::sin(1.3f * time), anchor.y - 12.0f};
    drawLine(Vec2{anchor.x - 7.0f, anchor.y - 1.0f}, balloon, 1.0f, withAlpha(kStringColour, 0.5f * g));
    drawBalloon(balloon, 7.0f, 0xff3f30c0u, g, Vec2{});
}

}  // namespace art::carnival
