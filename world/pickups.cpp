// Pickups lying in the world: a bobbing picture by kind over a small shadow, a glow, and the
// label once the own player is near.
#include <cmath>
#include <string>

#include "game/content.h"
#include "game/loot.h"
#include "render/font.h"
#include "render/icons.h"
#include "render/loot_look.h"
#include "world/fixtures.h"

namespace {

// Indexed by the resolved weapon % 8.
constexpr Color kWeaponColors[8] = {0xFFA8E9FFu, 0xFF3D9AFFu, 0xFF4DE1FFu, 0xFFFFE066u,
                                    0xFF4D6BFFu, 0xFF9AFF6Bu, 0xFFB4FF7Du, 0xFFFFE15Cu};
// sub 0 and 1 take their own colour; any sub from 2 up shares the last one.
constexpr Color kOrbQuality[3] = {0xFF6EDB4Du, 0xFFFFA34Du, 0xFFFF7BC0u};
constexpr float kLabelDistanceSquared = 12100.0f;  // labels within 110 units

// Returned by each kind's drawing. The colour feeds the shared glow and the label text.
struct Look {
    std::string label;
    Color colour;
};

Vec2 onCircle(Vec2 c, float r, float a) { return Vec2{c.x + r * std::cos(a), c.y + r * std::sin(a)}; }

// The role is folded to 0 to 2 and sub to 0 to 7 before roleWeapon, so the colour, the picture and
// the label all follow the viewer's own role.
Look drawWeaponPickup(const vxm::ViewPickup& pk, Vec2 p, uint8_t ownRole, float t) {
    // Role-bound weapons show the one the viewer's role would pick up.
    const uint8_t weapon = roleWeapon(static_cast<uint8_t>(ownRole % 3), static_cast<uint8_t>(pk.sub % 8));
    const Color m = kWeaponColors[weapon % 8];
    fillPolygon(p, 6, 15.0f, 0.8f * t, withAlpha(m, 0.25f));
    strokePolygon(p, 6, 15.0f, 0.8f * t, 2.0f, m);
    fillRotatedRect(Vec2{p.x - 1.0f, p.y}, 20.0f, 6.0f, -0.5f, 0xFF2E221Bu);
    fillRotatedRect(p, 18.0f, 4.0f, -0.5f, 0xFFDED3C9u);
    fillRotatedRect(Vec2{p.x - 6.0f, p.y + 4.0f}, 5.0f, 8.0f, -0.5f, 0xFFA6938Au);
    return Look{weaponInfo(weapon).name, m};
}

// A nonzero value marks the orb as taken: it turns grey, every alpha is lowered, the rising sparks
// are dropped and the label reads TAKEN.
Look drawOrb(WorldView& view, const vxm::ViewPickup& pk, Vec2 p, float t) {
    (void)view;
    const bool taken = pk.value != 0;
    const Color m = taken ? 0xFF78645Au : kOrbQuality[pk.sub < 2 ? pk.sub : 2];
    const Vec2 q{p.x, p.y - 4.0f};
    // The 57.29578 factor turns radians into degrees for fillArc. The two 120 degree arcs sit 180
    // degrees apart and spin together.
    const float a = (1.7f * t + static_cast<float>(pk.id)) * 57.29578f;  // degrees
    fillCircle(q, 15.0f, withAlpha(scaleColor(m, 0.3f), taken ? 0.35f : 0.9f));
    fillArc(q, 13.0f, 16.0f, a, a + 120.0f, withAlpha(m, taken ? 0.3f : 1.0f));
    fillArc(q, 13.0f, 16.0f, a + 180.0f, a + 300.0f, withAlpha(m, taken ? 0.3f : 1.0f));
    fillCircle(q, 8.5f, withAlpha(m, taken ? 0.3f : 0.95f));
    fillCircle(Vec2{q.x - 2.5f, q.y - 2.5f}, 3.0f, withAlpha(kWhite, taken ? 0.2f : 0.8f));
    if (!taken) {
        for (int32_t k = 0; k < 4; ++k) {
            const float fk = static_cast<float>(k);
            // Each of the four sparks runs through a 0 to 1 cycle, offset by a quarter and by the
            // pickup id. It rises 34 px while it shrinks and fades, then starts again at the
            // bottom.
            const float f = std::fmod(0.25f * fk + 0.8f * t + 0.13f * static_cast<float>(pk.id), 1.0f);
            fillCircle(Vec2{q.x + 10.0f * std::sin(2.4f * fk + t), q.y + 6.0f - 34.0f * f}, 2.2f * (1.0f - f),
                       withAlpha(lerpColor(m, kWhite, 0.4f), 1.0f - f));
        }
    }
    return Look{taken ? "TAKEN" : "POWERUP", m};
}

}  // namespace

// The picture bobs 3 px with a phase set by the pickup id, so pickups do not move in step, while
// the shadow stays fixed at y + 12. After the switch sets the label and colour, a glow pulses
// between alphas 0.2 and 0.4. The label is shown only when the own player is within the label
// distance of the resting point.
void drawPickup(WorldView& view, const vxm::ViewPickup& pk, Vec2 ownPosition, uint8_t ownRole) {
    const float t = view.clock;
    const float x = pk.position.x;
    const float y = pk.position.y;
    const float b = y + 3.0f * std::sin(3.0f * t + static_cast<float>(pk.id));
    const Vec2 p{x, b};
    fillCircle(Vec2{x, y + 12.0f}, 9.0f, withAlpha(kBlack, 0.3f));
    Look look;
    switch (pk.kind) {
    case kPickupHealthSmall:  // an apple
        fillCircle(p, 8.0f, 0xFF1D1D8Fu);
        fillCircle(p, 6.5f, 0xFF3B3BE8u);
        fillCircle(Vec2{x - 2.0f, b - 2.0f}, 2.0f, withAlpha(kWhite, 0.6f));
        drawLine(Vec2{x, b - 6.0f}, Vec2{x + 2.0f, b - 10.0f}, 2.0f, 0xFF324A6Bu);
        fillCircle(Vec2{x + 5.0f, b - 9.0f}, 3.0f, 0xFF6BC246u);
        look = Look{"FOOD", 0xFF6B6BFFu};
        break;
    case kPickupHealthLarge:  // a burger
        fillRotatedRect(Vec2{x, b + 5.0f}, 22.0f, 6.0f, 0.0f, 0xFF3D8AC9u);
        fillRotatedRect(Vec2{x, b + 1.0f}, 22.0f, 4.0f, 0.0f, 0xFF1F3B7Au);
        fillRotatedRect(Vec2{x, b - 2.0f}, 24.0f, 3.0f, 0.0f, 0xFF6BC246u);
        fillRotatedRect(Vec2{x, b - 4.0f}, 20.0f, 3.0f, 0.0f, 0xFF3DD2FFu);
        fillPie(Vec2{x, b - 5.0f}, 11.0f, 180.0f, 360.0f, 12, 0xFF4DA0E0u);
        look = Look{"MEAL", 0xFF47B3FFu};
        break;
    case kPickupAmmo:
        fillRotatedRect(p, 22.0f, 16.0f, 0.0f, 0xFF223A2Eu);
        fillRotatedRect(p, 19.0f, 13.0f, 0.0f, 0xFF40735Cu);
        for (int32_t i = -1; i <= 1; ++i) fillRotatedRect(Vec2{x + 6.0f * static_cast<float>(i), b}, 3.0f, 8.0f, 0.0f, 0xFF6AD7FFu);
        look = Look{"AMMO", 0xFF6AD3D9u};
        break;
    case kPickupWeapon:
        look = drawWeaponPickup(pk, p, ownRole, t);
        break;
    case kPickupBuff: {
        const Color m = paletteColor(pk.sub);
        fillPolygon(p, 4, 13.0f, 2.0f * t, scaleColor(m, 0.45f));
        fillPolygon(p, 4, 9.0f, 2.0f * t, m);
        fillPolygon(p, 4, 4.0f, -2.0f * t, kWhite);
        look = Look{buffName(pk.sub), m};
        break;
    }
    case kPickupEnergy: {
        const Color m = 0xFFFF8CB5u;
        const float a = 3.0f * t;
        fillCircle(p, 13.0f, 0xFF3D1A24u);
        // A 270 degree arc turns at 3 radians per unit of clock, with an arrowhead at radius 9.3
        // pointing along the direction of turn.
        fillArc(p, 7.5f, 11.0f, a * 57.29578f, a * 57.29578f + 270.0f, m);
        const Vec2 c = onCircle(p, 9.3f, a);
        fillTriangle(onCircle(c, 5.0f, a), onCircle(c, -5.0f, a), onCircle(c, 7.0f, a - kPi * 0.5f), m);
        fillCircle(p, 3.5f, kWhite);
        look = Look{"ENERGY RECHARGE", m};
        break;
    }
    case kPickupCoins: {
        // sub below 4 gives 2 coins, below 12 gives 3, otherwise 4. With n = 3 the x offsets are
        // -6.5, 0 and 6.5, and the middle coin sits 5 px higher than the outer ones.
        const int32_t n = pk.sub < 4 ? 2 : pk.sub < 12 ? 3 : 4;
        for (int32_t k = 0; k < n; ++k) {
            const Vec2 c{x + (static_cast<float>(k) - static_cast<float>(n - 1) * 0.5f) * 6.5f, b + ((k & 1) ? -3.0f : 2.0f)};
            fillCircle(c, 6.0f, 0xFF146A8Au);
            fillCircle(c, 4.8f, 0xFF6AD7FFu);
            fillCircle(Vec2{c.x - 1.4f, c.y - 1.4f}, 1.4f, 0xFFC2F4FFu);
        }
        look = Look{"COINS", 0xFF6AD7FFu};
        break;
    }
    case kPickupItem: {
        const Item item = itemFromCode(pk.value);
        const Color m = lootColor(item);
        fillCircle(p, 16.0f, withAlpha(0xFF170F0Bu, 0.85f));
        strokeCircle(p, 16.0f, 2.0f, m);
        drawLootIcon(p, 22.0f, item);
        // Only bags of rarity 3 get this extra glow, pulsing between 0.2 and 0.5 alpha.
        if (item.kind == kItemBag && item.bag.rarity == 3) view.addGlow(p, 34.0f, withAlpha(m, 0.15f * std::sin(4.0f * t) + 0.35f));
        look = Look{lootLabel(item), m};
        break;
    }
    case kPickupOrb:
        look = drawOrb(view, pk, p, t);
        break;
    default: {  // stat-ups, and any kind the client does not know
        fillPolygon(p, 6, 13.0f, kPi / 6.0f, 0xFF1F5A7Au);
        fillPolygon(p, 6, 10.5f, kPi / 6.0f, 0xFF6AD7FFu);
        fillRotatedRect(p, 11.0f, 3.0f, 0.0f, 0xFF1F5A7Au);
        fillRotatedRect(p, 3.0f, 11.0f, 0.0f, 0xFF1F5A7Au);
        look = Look{statUpName(pk.sub), 0xFF6AD7FFu};
        break;
    }
    }
    view.addGlow(p, 30.0f, withAlpha(look.colour, 0.1f * std::sin(4.0f * t + static_cast<float>(pk.id)) + 0.3f));
    if (squaredDistance(ownPosition, Vec2{x, y}) < kLabelDistanceSquared)
        drawTextCenteredShadow(look.label, x, b - 30.0f, 10.0f, look.colour);
}
