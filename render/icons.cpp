/*
 * Draws each icon as a stack of filled shapes, painted back to front, through IconFrame, which
 * turns offsets in half-size units around a centre into screen positions for the drawing calls.
 * drawPowerupIcon picks the shapes by icon index and shades them from one colour. drawBagIcon
 * scales a bag by its slot count and colours it by rarity. drawGearIcon chooses the shape by slot
 * and takes its body colour from the item's look. drawLootIcon routes a bag entry to one of these
 * by its kind.
 */
#include "render/icons.h"

#include <cmath>

#include "render/draw.h"
#include "render/loot_look.h"

namespace {

// Places an icon's shapes: offsets and lengths are in units of the half size, y down.
struct IconFrame {
    // The point every offset is measured from.
    Vec2 c;
    // Half the icon's size: an offset of 1 reaches the edge of the square, so shapes kept within
    // -1 to 1 on both axes stay inside it.
    float h;

    // Example: with c (100, 50) and h 20, p(0.5, -1) is (110, 30); a negative b moves up.
    Vec2 p(float a, float b) const { return {c.x + a * h, c.y + b * h}; }
    // Placed by its top-left corner, with width and height scaled by h like the offsets.
    void rect(float a, float b, float w, float t, Color col) const { fillRect(c.x + a * h, c.y + b * h, w * h, t * h, col); }
    // Unlike rect, this shape is placed at the single point p(a, b) with an angle of 0, and
    // callers use that point as its centre.
    void rrect(float a, float b, float w, float t, Color col) const { fillRotatedRect(p(a, b), w * h, t * h, 0.0f, col); }
    // The corner value k and the segment count are passed as given, not scaled by h.
    void rounded(float a, float b, float w, float t, float k, int32_t segments, Color col) const {
        fillRoundedRect(Rect{c.x + a * h, c.y + b * h, w * h, t * h}, k, segments, col);
    }
    // The stroke width scales with h, so lines thicken as the icon grows.
    void line(float a, float b, float d, float e, float width, Color col) const { drawLine(p(a, b), p(d, e), width * h, col); }
    void disc(float a, float b, float r, Color col) const { fillCircle(p(a, b), r * h, col); }
    void ring(float a, float b, float r, float width, Color col) const { strokeCircle(p(a, b), r * h, width * h, col); }
    // Corners are Vec2 offsets in half-size units, and each one goes through p.
    void tri(Vec2 a, Vec2 b, Vec2 d, Color col) const { fillTriangle(p(a.x, a.y), p(b.x, b.y), p(d.x, d.y), col); }
    void quad(Vec2 a, Vec2 b, Vec2 d, Vec2 e, Color col) const {
        fillQuad(p(a.x, a.y), p(b.x, b.y), p(d.x, d.y), p(e.x, e.y), col);
    }
};

// Icons 1, 4 and 11.
void shield(const IconFrame& f, Color dark, Color main) {
    // Dark outer body first, then the smaller main body on top, which leaves a dark border around
    // it.
    f.quad({-0.62f, -0.7f}, {0.62f, -0.7f}, {0.62f, 0.05f}, {-0.62f, 0.05f}, dark);
    // Starts at 0.04, just above the quad's bottom edge at 0.05, so the two overlap and no seam
    // shows; the inner pair overlaps the same way.
    f.tri({-0.62f, 0.04f}, {0.62f, 0.04f}, {0.0f, 0.85f}, dark);
    f.quad({-0.48f, -0.58f}, {0.48f, -0.58f}, {0.48f, 0.02f}, {-0.48f, 0.02f}, main);
    f.tri({-0.48f, 0.0f}, {0.48f, 0.0f}, {0.0f, 0.66f}, main);
}

// Icons 5 and 6.
void cross(const IconFrame& f, Color col) {
    // Vertical bar from -0.42 to 0.22, crossed near its top by the horizontal bar from -0.2 to 0.
    f.rect(-0.1f, -0.42f, 0.2f, 0.64f, col);
    f.rect(-0.32f, -0.2f, 0.64f, 0.2f, col);
}

}  // namespace

// One case per icon index, each painting back to front so later shapes cover earlier ones; an
// index without a case draws nothing.
void drawPowerupIcon(uint8_t icon, Vec2 centre, float size, Color c) {
    const IconFrame f{centre, size / 2.0f};
    const Color M = c;
    // Three shades from the one colour: D at 45 % brightness, L halfway to white, and M the colour
    // itself.
    const Color D = scaleColor(c, 0.45f);
    const Color L = lerpColor(c, kWhite, 0.5f);
    switch (icon) {
    case 0:  // OVERDRIVE: two chevrons
        for (int32_t k = 0; k < 2; ++k) {
            // o is -0.45 and then 0.10, so the chevron tips sit at -0.6 and -0.05, with the disc
            // below them at 0.62.
            const float o = 0.55f * static_cast<float>(k) - 0.45f;
            f.line(-0.6f, o + 0.35f, 0.0f, o - 0.15f, 0.2f, M);
            f.line(0.0f, o - 0.15f, 0.6f, o + 0.35f, 0.2f, M);
        }
        f.disc(0.0f, 0.62f, 0.16f, L);
        break;
    case 1:  // BULWARK
        shield(f, D, M);
        break;
    case 2:  // MENDING BEAM
        // A wide dark stroke under a thin light one gives the beam an outline, so the order of
        // these two calls matters.
        f.line(-0.7f, 0.5f, 0.7f, -0.5f, 0.18f, D);
        f.line(-0.7f, 0.5f, 0.7f, -0.5f, 0.08f, L);
        f.rect(-0.14f, -0.5f, 0.28f, 1.0f, M);
        f.rect(-0.5f, -0.14f, 1.0f, 0.28f, M);
        break;
    case 3:  // FRAG GRENADE
        f.disc(0.0f, 0.12f, 0.58f, D);
        f.disc(0.0f, 0.12f, 0.48f, M);
        f.rect(-0.16f, -0.62f, 0.32f, 0.22f, L);
        f.ring(0.34f, -0.6f, 0.16f, 0.06f, L);
        f.line(-0.48f, 0.12f, 0.48f, 0.12f, 0.06f, D);
        break;
    case 4:  // FORTIFY: the shield with an arrow
        shield(f, D, M);
        f.tri({0.0f, -0.42f}, {-0.28f, -0.05f}, {0.28f, -0.05f}, L);
        f.rect(-0.1f, -0.1f, 0.2f, 0.4f, L);
        break;
    case 5:  // RENEWAL
        f.ring(0.0f, 0.0f, 0.8f, 0.12f, M);
        cross(f, M);
        break;
    case 6:  // VITALITY: a heart with a cross
        f.disc(-0.3f, -0.2f, 0.36f, M);
        f.disc(0.3f, -0.2f, 0.36f, M);
        f.tri({-0.64f, -0.06f}, {0.64f, -0.06f}, {0.0f, 0.72f}, M);
        cross(f, L);
        break;
    case 7:  // MIGHT: a sword
        f.quad({-0.1f, 0.3f}, {0.1f, 0.3f}, {0.1f, -0.6f}, {-0.1f, -0.6f}, L);
        f.tri({-0.1f, -0.6f}, {0.1f, -0.6f}, {0.0f, -0.85f}, L);
        f.rect(-0.42f, 0.3f, 0.84f, 0.14f, M);
        f.rect(-0.08f, 0.44f, 0.16f, 0.36f, D);
        break;
    case 8:  // SWIFTNESS: speed lines and an arrow head
        for (int32_t k = 0; k < 3; ++k) {
            const float fk = static_cast<float>(k);
            // Three lines at y -0.42, -0.06 and 0.30; the middle one (k odd) is 0.38 long against
            // 0.5.
            f.rect(-0.8f, 0.36f * fk - 0.42f, 0.5f - 0.12f * static_cast<float>(k % 2), 0.12f, withAlpha(M, 0.7f));
        }
        f.line(0.0f, -0.55f, 0.6f, 0.0f, 0.24f, M);
        f.line(0.6f, 0.0f, 0.0f, 0.55f, 0.24f, M);
        break;
    case 9:  // RAPID FIRE: three rounds
        for (int32_t k = 0; k < 3; ++k) {
            // a is -0.5, 0 and 0.5; each round is a bar topped by a light disc whose radius equals
            // the bar's half-width.
            const float a = 0.5f * static_cast<float>(k) - 0.5f;
            f.rect(a - 0.14f, -0.2f, 0.28f, 0.7f, M);
            f.disc(a, -0.2f, 0.14f, L);
        }
        break;
    case 10:  // VAMPIRISM: a drop
        f.disc(0.0f, 0.2f, 0.48f, M);
        f.tri({-0.42f, 0.0f}, {0.42f, 0.0f}, {0.0f, -0.85f}, M);
        f.disc(-0.16f, 0.25f, 0.12f, L);
        break;
    case 11:  // AEGIS
        shield(f, D, M);
        // strokePolygon is called directly, so its radius and stroke are scaled by f.h by hand.
        strokePolygon(f.p(0.0f, -0.05f), 6, 0.28f * f.h, 0.0f, 0.08f * f.h, L);
        break;
    case 12:  // LONG DASH
        for (int32_t k = 0; k < 3; ++k) {
            const float fk = static_cast<float>(k);
            // Alpha rises 0.4, 0.6, 0.8 toward the triangle at the right, which makes a fading
            // trail.
            f.rect(0.32f * fk - 0.8f, -0.08f, 0.18f, 0.16f, withAlpha(M, 0.4f + 0.2f * fk));
        }
        f.tri({0.1f, -0.5f}, {0.1f, 0.5f}, {0.8f, 0.0f}, M);
        break;
    case 13:  // STUN PULSE
        f.ring(0.0f, 0.0f, 0.78f, 0.08f, withAlpha(M, 0.6f));
        f.ring(0.0f, 0.0f, 0.52f, 0.08f, M);
        for (int32_t k = 0; k < 4; ++k) {
            // Angles of 45, 135, 225 and 315 degrees give four triangles pointing out along the
            // diagonals, each based on a 0.2-wide segment through the centre. For k 0, cos and sin
            // are about 0.71, so the tip lies near (0.24, 0.24).
            const float a = kPi / 4.0f + static_cast<float>(k) * kPi / 2.0f;
            const float ca = std::cos(a);
            const float sa = std::sin(a);
            f.tri({0.34f * ca, 0.34f * sa}, {-0.1f * sa, 0.1f * ca}, {0.1f * sa, -0.1f * ca}, L);
        }
        f.disc(0.0f, 0.0f, 0.12f, L);
        break;
    case 14: {  // ARC LIGHTNING
        const Vec2 zig[4] = {{0.25f, -0.85f}, {-0.3f, 0.0f}, {0.15f, 0.0f}, {-0.25f, 0.85f}};
        // All three thick segments are laid down before any thin one, so a thick end at a joint
        // never covers the light core of the segment before it.
        for (int32_t i = 0; i < 3; ++i) f.line(zig[i].x, zig[i].y, zig[i + 1].x, zig[i + 1].y, 0.24f, M);
        for (int32_t i = 0; i < 3; ++i) f.line(zig[i].x, zig[i].y, zig[i + 1].x, zig[i + 1].y, 0.09f, L);
        break;
    }
    case kIconRation:  // a sandwich
        // fillEllipse takes the centre directly, so its offsets and radii are scaled by f.h by
        // hand; this upper ellipse sits 0.15 above the centre.
        fillEllipse(centre.x, centre.y - 0.15f * f.h, 0.7f * f.h, 0.42f * f.h, M);
        // Fixed colours, not derived from c, for the two layers between the upper and lower
        // ellipses.
        f.rect(-0.72f, 0.08f, 1.44f, 0.18f, 0xFF57CF6Fu);
        f.rect(-0.7f, 0.26f, 1.4f, 0.2f, 0xFF2B4A8Au);
        fillEllipse(centre.x, centre.y + 0.5f * f.h, 0.68f * f.h, 0.18f * f.h, scaleColor(M, 0.85f));
        for (float a : {-0.3f, 0.0f, 0.3f}) f.disc(a, -0.3f, 0.05f, L);
        break;
    case kIconShieldCell:  // a battery
        f.rect(-0.36f, -0.62f, 0.72f, 1.36f, D);
        f.rect(-0.16f, -0.8f, 0.32f, 0.2f, D);
        // Three cells stacked upward at y 0.38, 0.02 and -0.34.
        for (int32_t k = 0; k < 3; ++k) f.rect(-0.26f, 0.38f - 0.36f * static_cast<float>(k), 0.52f, 0.26f, M);
        break;
    default:
        break;
    }
}

void drawBagIcon(Vec2 centre, float size, const Bag& bag) {
    // An invalid bag returns before anything is drawn.
    if (!bag.valid()) return;
    // A 4-slot bag is drawn at 80 %, a 16-slot bag at full size.
    const IconFrame f{centre, (0.8f + 0.2f * static_cast<float>(bag.size - 4) / 12.0f) * size / 2.0f};
    const Color R = bagRarityColor(bag.rarity);
    const Color dark = scaleColor(R, 0.4f);
    const Color light = lerpColor(R, kWhite, 0.45f);
    constexpr Color kGold = 0xFF6AD7FFu;
    fillArc(f.p(0.0f, -0.62f), 0.2f * f.h, 0.32f * f.h, 180.0f, 360.0f, dark);  // handle
    // Outline, body, flap and pocket each paint over the one before; the body is inset from the
    // outline by 0.12 on every side.
    f.rounded(-0.7f, -0.66f, 1.4f, 1.5f, 0.4f, 6, dark);
    f.rounded(-0.58f, -0.54f, 1.16f, 1.26f, 0.4f, 6, R);
    f.rounded(-0.58f, -0.54f, 1.16f, 0.5f, 0.5f, 6, scaleColor(R, 0.72f));  // flap
    f.rounded(-0.36f, 0.14f, 0.72f, 0.46f, 0.3f, 4, scaleColor(R, 0.6f));   // pocket
    // Only rarity 3 gets a gold buckle and, on the next line, a gold line just below the flap,
    // whose lower edge is at -0.04.
    f.rrect(0.0f, -0.06f, 0.2f, 0.16f, bag.rarity == 3 ? kGold : light);    // buckle
    if (bag.rarity == 3) f.line(-0.58f, -0.06f, 0.58f, -0.06f, 0.05f, kGold);
}

void drawGearIcon(Vec2 centre, float size, const GearItem& gear) {
    // An empty piece draws nothing, not even the role dot.
    if (gear.level == 0) return;
    const IconFrame f{centre, size / 2.0f};
    // The same body colour the figure is painted with, so the icon matches the worn piece.
    const Color B = gearBodyColor(gear);
    const Color dark = scaleColor(B, 0.4f);
    const Color light = lerpColor(B, kWhite, 0.45f);
    switch (gear.slot) {
    case 0:  // Headgear
        fillPie(f.p(0.0f, 0.1f), 0.85f * f.h, 180.0f, 360.0f, 20, dark);
        fillPie(f.p(0.0f, 0.1f), 0.72f * f.h, 180.0f, 360.0f, 20, B);
        f.rrect(0.0f, 0.28f, 1.7f, 0.36f, dark);
        // Role 0 gets a light band, role 1 a crest line above the crown, and role 2 a light plus
        // on the crown.
        f.rrect(0.0f, 0.28f, 1.5f, 0.22f, gear.role == 0 ? light : B);
        if (gear.role == 1) f.line(0.0f, -0.95f, 0.0f, -0.1f, 0.18f, light);
        if (gear.role == 2) {
            f.rrect(0.0f, -0.25f, 0.5f, 0.16f, light);
            f.rrect(0.0f, -0.25f, 0.16f, 0.5f, light);
        }
        break;
    case 1:  // Vest
        f.quad({-0.78f, -0.6f}, {0.78f, -0.6f}, {0.6f, 0.85f}, {-0.6f, 0.85f}, dark);
        f.quad({-0.64f, -0.5f}, {0.64f, -0.5f}, {0.48f, 0.72f}, {-0.48f, 0.72f}, B);
        f.disc(-0.68f, -0.5f, 0.26f, B);
        f.disc(0.68f, -0.5f, 0.26f, B);
        f.disc(0.0f, -0.72f, 0.3f, dark);
        f.line(0.0f, -0.4f, 0.0f, 0.7f, 0.1f, dark);
        f.rrect(0.3f, -0.05f, 0.34f, 0.22f, light);
        break;
    case 3:  // Pants
        f.rrect(0.0f, -0.62f, 1.3f, 0.4f, dark);
        f.rrect(0.0f, -0.62f, 1.16f, 0.26f, light);
        for (float s : {-1.0f, 1.0f}) {
            f.rrect(0.36f * s, 0.2f, 0.58f, 1.4f, dark);
            f.rrect(0.36f * s, 0.2f, 0.44f, 1.28f, B);
            f.rrect(0.36f * s, 0.25f, 0.44f, 0.16f, dark);
        }
        break;
    case 4:  // Boots
        for (float s : {-1.0f, 1.0f}) {
            // m is -0.5 and 0.34; each foot is shifted 0.18 to the right, so both boots point the
            // same way.
            const float m = 0.42f * s - 0.08f;
            f.rrect(m, -0.15f, 0.48f, 1.25f, dark);
            f.rrect(m + 0.18f, 0.55f, 0.84f, 0.46f, dark);
            f.rrect(m, -0.15f, 0.32f, 1.1f, B);
            f.rrect(m + 0.18f, 0.55f, 0.7f, 0.32f, B);
            f.rrect(m, -0.6f, 0.4f, 0.16f, light);
        }
        break;
    default:  // Shield Generator (slot 2, and any slot past the five)
        fillPolygon(centre, 6, 0.9f * f.h, 0.5235988f, dark);
        fillPolygon(centre, 6, 0.74f * f.h, 0.5235988f, B);
        f.disc(0.0f, 0.0f, 0.42f, dark);
        f.disc(0.0f, 0.0f, 0.3f, light);
        f.ring(0.0f, 0.0f, 0.56f, 0.06f, light);
        break;
    }
    // Drawn after every slot's shape, so the role dot stays on top in the top-left corner.
    f.disc(-0.82f, -0.82f, 0.15f, roleColor(gear.role));  // made-for role
}

void drawLootIcon(Vec2 centre, float size, const Item& item) {
    // Kinds other than gear, bags and supplies draw nothing.
    switch (item.kind) {
    case kItemGear:
        drawGearIcon(centre, size, item.gear);
        break;
    case kItemBag:
        drawBagIcon(centre, size, item.bag);
        break;
    case kItemSupplies:
        // Any supply other than a ration shows the shield cell, shaded from the colour lootColor
        // gives the entry.
        drawPowerupIcon(item.supplyType != kSupplyRation ? kIconShieldCell : kIconRation, centre, size, lootColor(item));
        break;
    default:
        break;
    }
}
