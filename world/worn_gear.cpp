/*
 * Draws the items a player figure wears, on the pose from the figure parts: leg and boot colours,
 * the vest, the headgear with its role mark, the shield generator and the backpack. An item's
 * style picks its shape, its tier adds parts, and alpha fades every colour drawn. Glows go through
 * the WorldView, which queues them for the additive pass or draws them at once. Seen from behind
 * (aimUp), faces such as eyes, badges and gems are left out, and packs move to the middle of the
 * back.
 */
#include "world/worn_gear.h"

#include <cmath>

#include "render/draw.h"
#include "world/figure_parts.h"
#include "world/world_view.h"

namespace {

// The dark rim drawn behind pack and generator casings.
constexpr Color kPackOutline = 0xFF140F0Cu;
constexpr Color kGold = 0xFF6AD7FFu;

// A rectangle of w x h centred on c.
void centredRect(Vec2 c, float w, float h, Color col) { fillRect(c.x - w / 2.0f, c.y - h / 2.0f, w, h, col); }

// A rounded rectangle of w x h centred on c, its outline grow units larger on every side first.
void outlinedBox(Vec2 c, float w, float h, float roundness, int32_t segments, float grow, Color outline, Color fill) {
    // The outline goes down first and the fill covers all but a rim grow units wide: w 10 with
    // grow 1.2 gives an outline 12.4 wide.
    fillRoundedRect(Rect{c.x - w / 2.0f - grow, c.y - h / 2.0f - grow, w + 2.0f * grow, h + 2.0f * grow}, roundness,
                    segments, outline);
    fillRoundedRect(Rect{c.x - w / 2.0f, c.y - h / 2.0f, w, h}, roundness, segments, fill);
}

}  // namespace

// Returns the defaults for leg and boot when nothing is worn; a colour of 0 stands for a part that
// is not drawn.
LegColours wornLegColours(const ItemLook& pants, const ItemLook& boots, Color defaultLeg, Color defaultBoot,
                          float alpha) {
    LegColours out;
    out.leg = defaultLeg;
    out.boot = defaultBoot;
    if (pants.present) {
        const Color body = pants.body;
        out.leg = scaleColor(body, 0.55f);
        // Knee pads only from tier 1, lightened 0.12 toward white per tier: tier 2 gives 0.24 and
        // tier 3 gives 0.36.
        const Color tierPads = pants.tier > 0 ? lerpColor(body, kWhite, 0.12f * static_cast<float>(pants.tier)) : 0;
        // Style 0 has a trim stripe and tier pads, style 1 has trim pads at any tier, style 2 has
        // a dark patch, and any other style has a pale stripe.
        switch (pants.style) {
        case 0:
            out.stripe = pants.trim;
            out.kneePad = tierPads;
            break;
        case 1:
            out.kneePad = pants.trim;
            break;
        case 2:
            out.kneePad = tierPads;
            out.patch = scaleColor(body, 0.32f);
            break;
        default:
            out.stripe = lerpColor(body, kWhite, 0.55f);
            out.kneePad = tierPads;
            break;
        }
    }
    if (boots.present) {
        const Color body = boots.body;
        // Style 1 boots keep 0.8 of the body brightness, others 0.5.
        out.boot = scaleColor(body, boots.style == 1 ? 0.8f : 0.5f);
        switch (boots.style) {
        case 0: out.cuff = boots.trim; break;
        case 1: out.cuff = scaleColor(body, 0.4f); break;
        case 2: out.cuff = lerpColor(body, kWhite, 0.6f); break;
        default: out.cuff = 0; break;
        }
        // A tier-2 boot whose style gave no cuff takes its trim colour.
        if (boots.tier == 2 && out.cuff == 0) out.cuff = boots.trim;
    }
    // A missing colour stays 0, so it stays "none" after the fade.
    for (Color* c : {&out.leg, &out.boot, &out.stripe, &out.kneePad, &out.patch, &out.cuff}) {
        if (*c != 0) *c = withAlpha(*c, alpha);
    }
    return out;
}

void drawVest(const ItemLook& vest, const FigurePose& p, float alpha, WorldView& view) {
    if (!vest.present) return;
    const float s = p.size;
    const float x = p.position.x;
    const float f = p.facing;
    const Color D1 = withAlpha(scaleColor(vest.body, 0.42f), alpha);
    const Color L1 = withAlpha(lerpColor(vest.body, kWhite, 0.45f), alpha);
    const Color trim = withAlpha(vest.trim, alpha);
    // The top of the vest lies 0.68 size above the position, moved by the bob; o is half the torso
    // width, about 5.9 for size 13 at width 1.
    const float l = p.position.y - 0.68f * s + p.bob;
    const float o = 0.451f * s * p.width;
    switch (vest.style) {
    case 0:
        // Tier + 2 seams 0.15 size apart from 0.16 size down: tier 2 gives four, the last at 0.61
        // size.
        for (int32_t i = 0; i < vest.tier + 2; ++i) {
            const float yl = l + (0.16f + 0.15f * static_cast<float>(i)) * s;
            drawLine({x - 0.85f * o, yl}, {x + 0.85f * o, yl}, 0.05f * s, D1);
        }
        drawLine({x, l}, {x, l + 0.66f * s}, 0.05f * s, D1);
        break;
    case 1:  // crossed straps with a buckle
        drawLine({x - o, l + 0.02f * s}, {x + 0.7f * o, l + 0.66f * s}, 0.1f * s, trim);
        drawLine({x + o, l + 0.02f * s}, {x - 0.7f * o, l + 0.66f * s}, 0.1f * s, trim);
        centredRect({x, l + 0.36f * s}, 0.2f * s, 0.16f * s, L1);
        break;
    case 2:  // quilted, with a collar
        for (int32_t i = -1; i <= 1; ++i) {
            const float xl = x + 0.45f * static_cast<float>(i) * o;
            drawLine({xl, l + 0.1f * s}, {xl, l + 0.66f * s}, 0.035f * s, D1);
        }
        // The collar rises 0.1 size above the vest top.
        fillRoundedRect(Rect{x - 0.6f * o, l - 0.1f * s, 1.2f * o, 0.17f * s}, 0.5f, 4, trim);
        break;
    default:  // pockets and a badge
        for (int32_t i = -1; i <= 1; ++i) {
            fillRoundedRect(Rect{x + 0.55f * static_cast<float>(i) * o - 0.12f * s, l + 0.42f * s, 0.24f * s, 0.2f * s}, 0.3f,
                            4, D1);
        }
        // The badge sits toward the facing side and is hidden from behind.
        if (!p.aimUp) centredRect({x + 0.22f * f * s, l + 0.16f * s}, 0.22f * s, 0.14f * s, trim);
        break;
    }
    // Tier 1 adds shoulder pads. Tier 2 adds a gem toward the back with its own glow, shown only
    // from the front.
    if (vest.tier >= 1) {
        for (Vec2 shoulder : {nearShoulder(p), farShoulder(p)}) {
            fillCircle(shoulder, 0.25f * s, D1);
            fillCircle(shoulder, 0.19f * s, trim);
        }
    }
    if (vest.tier >= 2 && !p.aimUp) {
        const Vec2 gem{x - 0.18f * f * s, l + 0.2f * s};
        fillPolygon(gem, 4, 0.12f * s, 0.0f, L1);
        view.addGlow(gem, 0.4f * s, withAlpha(vest.body, 0.4f * alpha));
    }
}

void drawHeadgear(const ItemLook& hat, const FigurePose& p, Vec2 head, float alpha, WorldView& view) {
    if (!hat.present) return;
    const float s = p.size;
    const float f = p.facing;
    const float hx = head.x;
    const float hy = head.y;
    const Color B = withAlpha(hat.body, alpha);
    const Color Dk = withAlpha(scaleColor(hat.body, 0.42f), alpha);
    const Color Tr = withAlpha(hat.trim, alpha);
    const Color Lt = withAlpha(lerpColor(hat.body, kWhite, 0.5f), alpha);
    // The style draws the hat itself; the role switch below then adds its mark over any style.
    switch (hat.style) {
    case 0:  // peaked cap with a crest
        drawCapHead(p, head, B, withAlpha(0xFF2A1A0Eu, alpha), 0.57f);
        // The crest runs from above the head down to 0.3 size below its centre from behind, or 0.2
        // size above it from the front.
        drawLine({hx, hy - 0.55f * s}, {hx, p.aimUp ? hy + 0.3f * s : hy - 0.2f * s}, 0.1f * s, Tr);
        break;
    case 1:  // brimmed hat
        // From behind the hat is a full disc. From the front it is a half-disc crown with a brim
        // and a peak toward the facing side, and the eyes are drawn over it.
        if (p.aimUp) {
            fillCircle(head, 0.55f * s, B);
        } else {
            fillPie(head, 0.57f * s, 180.0f, 360.0f, 16, B);
            drawLine({hx - 0.56f * s, hy - 0.03f * s}, {hx + 0.56f * s, hy - 0.03f * s}, 0.12f * s, Tr);
            drawLine({hx + 0.25f * f * s, hy - 0.02f * s}, {hx + 0.78f * f * s, hy + 0.03f * s}, 0.09f * s, Dk);
            drawFigureEyes(p, head, withAlpha(0xFF2E221Bu, alpha), 0.075f, 0.14f);
        }
        break;
    case 2: {  // full helmet with the visor of the tank's own head
        // The darker disc, 1.5 units larger, is drawn first as an outline.
        fillCircle(head, 0.56f * s + 1.5f, Dk);
        fillCircle(head, 0.56f * s, B);
        if (!p.aimUp) {
            const Color visor = withAlpha(0xFF30120Bu, alpha);
            drawLine({hx, hy + 0.04f * s}, {hx + 0.48f * f * s, hy + 0.04f * s}, 0.12f * s, visor);
            drawLine({hx + 0.22f * f * s, hy - 0.12f * s}, {hx + 0.22f * f * s, hy + 0.3f * s}, 0.08f * s, visor);
        }
        drawLine({hx - 0.5f * s, hy + 0.3f * s}, {hx + 0.5f * s, hy + 0.3f * s}, 0.08f * s, Tr);
        break;
    }
    default:  // head band with goggles
        drawLine({hx - 0.53f * s, hy - 0.16f * s}, {hx + 0.53f * s, hy - 0.16f * s}, 0.18f * s, B);
        if (!p.aimUp) {
            for (float gx : {hx + 0.12f * f * s, hx + 0.38f * f * s}) {
                fillCircle({gx, hy + 0.04f * s}, 0.14f * s, Tr);
                fillCircle({gx, hy + 0.04f * s}, 0.08f * s, Lt);
            }
        }
        break;
    }
    const float tier = static_cast<float>(hat.tier);
    switch (hat.role) {
    case 1: {  // TANK: a spike, horns at tier 2
        // The spike height grows with tier: 0.95 size at tier 0 and 1.19 at tier 2. A dark copy
        // 1.5 units taller is drawn behind it as an outline.
        const float u = (0.95f + 0.12f * tier) * s;
        fillTriangle({hx - 0.15f * s, hy - 0.42f * s}, {hx + 0.15f * s, hy - 0.42f * s}, {hx, hy - u - 1.5f}, Dk);
        fillTriangle({hx - 0.1f * s, hy - 0.42f * s}, {hx + 0.1f * s, hy - 0.42f * s}, {hx, hy - u}, B);
        if (hat.tier >= 2) {
            for (float i : {-1.0f, 1.0f}) {
                fillTriangle({hx + 0.42f * i * s, hy - 0.2f * s}, {hx + 0.5f * i * s, hy + 0.02f * s},
                             {hx + 0.82f * i * s, hy - 0.5f * s}, Lt);
            }
        }
        break;
    }
    case 2: {  // HEALER: a halo, glowing from tier 1
        // The halo centre is cut to whole units. A second ellipse, 1 wider and 0.8 taller,
        // thickens the ring. The glow radius is 0.95 size at tier 1.
        const Vec2 halo{std::trunc(hx), std::trunc(hy - 0.72f * s)};
        outlineEllipse(halo, 0.44f * s, 0.15f * s, B);
        outlineEllipse(halo, 0.44f * s + 1.0f, 0.15f * s + 0.8f, B);
        if (hat.tier >= 1) view.addGlow(halo, (0.7f + 0.25f * tier) * s, withAlpha(hat.body, 0.35f * alpha));
        break;
    }
    default:  // DPS: an antenna from tier 1
        if (hat.tier >= 1) {
            // The antenna leans away from the facing side and grows 0.15 size per tier.
            const Vec2 tip{hx - 0.44f * f * s, hy - 0.38f * s - (0.45f + 0.15f * tier) * s};
            drawLine({hx - 0.34f * f * s, hy - 0.38f * s}, tip, 0.05f * s, B);
            fillCircle(tip, 0.07f * s, Lt);
        }
        break;
    }
}

void drawShieldGenerator(const ItemLook& gen, const FigurePose& p, uint16_t playerId, float alpha, WorldView& view) {
    if (!gen.present) return;
    const float s = p.size;
    // Seen from behind it sits in the middle of the back and shows its full width.
    const Vec2 c = p.aimUp ? Vec2{p.position.x, p.position.y - 0.3f * s + p.bob}
                           : Vec2{p.position.x - (0.55f * s * p.width + 0.16f * s) * p.facing,
                                  p.position.y - 0.28f * s + p.bob};
    // The casing is 0.56 size wide from behind and 0.34 from the side. Its height gains 0.06 size
    // per tier.
    const float g = p.aimUp ? 0.56f : 0.34f;
    const float hh = (0.5f + 0.06f * static_cast<float>(gen.tier)) * s;
    const float ww = g * s;
    const Color outline = withAlpha(kPackOutline, alpha);
    const Color casing = withAlpha(scaleColor(gen.body, 0.35f), alpha);
    const Color detail = withAlpha(gen.trim, alpha);
    // Style 0 is a box with a top strip, style 1 a larger rounder box with two bands, and style 2
    // two capped cells. Any other style is a round casing with a ring.
    switch (gen.style) {
    case 0:
        outlinedBox(c, ww, hh, 0.4f, 4, 1.2f, outline, casing);
        fillRect(c.x - ww / 2.0f, c.y - hh / 2.0f, ww, 0.07f * s, detail);
        break;
    case 1:
        outlinedBox(c, 0.9f * ww, 1.1f * hh, 1.0f, 6, 1.2f, outline, casing);
        for (float dy : {-hh / 4.0f, hh / 4.0f}) {
            drawLine({c.x - 0.45f * ww, c.y + dy}, {c.x + 0.45f * ww, c.y + dy}, 0.05f * s, detail);
        }
        break;
    case 2:  // two cells with caps
        for (float side : {-1.0f, 1.0f}) {
            const Vec2 cell{c.x + side * 0.28f * ww, c.y};
            outlinedBox(cell, 0.48f * ww, hh, 0.5f, 4, 1.0f, outline, casing);
            fillRect(cell.x - 0.12f * ww, c.y - hh / 2.0f - 0.06f * s, 0.24f * ww, 0.08f * s, detail);
        }
        break;
    default:
        fillCircle(c, 0.62f * hh + 1.2f, outline);
        fillCircle(c, 0.62f * hh, casing);
        strokeCircle(c, 0.45f * hh, 0.04f * s, detail);
        break;
    }
    fillCircle(c, 0.11f * s, withAlpha(gen.body, alpha));
    // Adding the player id puts each generator's pulse out of step with the others. Its glow alpha
    // swings between 0.35 and 0.65 times alpha.
    const float pulse = 0.5f + 0.5f * std::sin(4.0f * view.clock + static_cast<float>(playerId));
    view.addGlow(c, (0.45f + 0.18f * static_cast<float>(gen.tier)) * s, withAlpha(gen.body, (0.35f + 0.3f * pulse) * alpha));
}

void drawBackpack(uint8_t bagSize, uint8_t bagRarity, const FigurePose& p, uint16_t playerId, float alpha,
                  WorldView& view) {
    // Draws nothing for a size and rarity that do not make a valid Bag.
    if (!Bag{bagSize, bagRarity}.valid()) return;
    const float s = p.size;
    const float x = p.position.x;
    // Grows the pack with its size: k is 0 at size 4, 0.67 at size 12 and 1 at size 16.
    const float k = static_cast<float>(bagSize - 4) / 12.0f;
    const Color R = bagRarityColor(bagRarity);
    const float A = 0.3f * k;
    // The top rises by 0.3k size, and 0.2 size more seen from the side than from behind. The
    // bottom drops as k grows.
    const float top = p.position.y - 0.8f * s + p.bob - (p.aimUp ? A + 0.14f : A + 0.34f) * s;
    const float bottom = p.position.y + 0.32f * s + p.bob - (0.12f - 0.1f * k) * s;
    const float height = bottom - top;
    // From behind the width follows the torso width. From the side it runs from 0.5 to 0.7 size,
    // and the pack sits behind the body, against the facing.
    const float bw = p.aimUp ? 0.55f * s * p.width * (A + 1.25f) : (0.5f + 0.2f * k) * s;
    const float cx = p.aimUp ? x : x - (0.4125f * s * p.width + (0.2f + 0.12f * k) * s) * p.facing;
    const float left = cx - bw / 2.0f;
    // Outline 1.4 units wider on each side, then the darkened body, then a flap over the top third
    // at the full rarity colour.
    fillRoundedRect(Rect{left - 1.4f, top - 1.4f, bw + 2.8f, height + 2.8f}, 0.45f, 6, withAlpha(kPackOutline, alpha));
    fillRoundedRect(Rect{left, top, bw, height}, 0.45f, 6, withAlpha(scaleColor(R, 0.78f), alpha));
    fillRoundedRect(Rect{left, top, bw, 0.34f * height}, 0.6f, 6, withAlpha(R, alpha));  // flap
    const Color strap = withAlpha(scaleColor(R, 0.4f), alpha);
    const float strapTop = top + 0.3f * height;
    // From behind there are two straps and a lower pocket. From the side a single strap shows on
    // the edge toward the facing.
    if (p.aimUp) {
        for (float side : {-1.0f, 1.0f}) {
            drawLine({cx + side * 0.3f * bw, strapTop}, {cx + side * 0.3f * bw, bottom - 1.0f}, 0.06f * s, strap);
        }
        const float pocketBottom = bottom - 0.08f * height;
        const float pocketHeight = 0.28f * height;
        fillRoundedRect(Rect{cx - 0.3f * bw, pocketBottom - pocketHeight, 0.6f * bw, pocketHeight}, 0.35f, 4,
                        withAlpha(scaleColor(R, 0.6f), alpha));
    } else {
        const float sx = cx + 0.42f * p.facing * bw;
        drawLine({sx, strapTop}, {sx, bottom - 1.0f}, 0.06f * s, strap);
    }
    // The bedroll is 1.1 times the pack width and sits just above its top.
    if (bagSize >= 12) {  // a bedroll on top
        fillRoundedRect(Rect{cx - 0.55f * bw, top - 0.2f * s, 1.1f * bw, 0.24f * s}, 1.0f, 6,
                        withAlpha(scaleColor(R, 0.55f), alpha));
    }
    // Rarity 3 adds a gold band with a stud at the flap edge and a glow pulsing between 0.15 and
    // 0.45 times alpha, phased by player id.
    if (bagRarity == 3) {
        const float gy = top + 0.34f * height;
        drawLine({left + 1.0f, gy}, {left + bw - 1.0f, gy}, 0.06f * s, withAlpha(kGold, alpha));
        fillCircle({cx, gy}, 0.08f * s, withAlpha(kGold, alpha));
        const float pulse = 0.3f + 0.15f * std::sin(static_cast<float>(playerId) + 3.0f * view.clock);
        view.addGlow({cx, top + 0.3f * height}, 0.9f * s, withAlpha(R, pulse * alpha));
    }
}
