/*
 * Draws a player's figure in the world and provides the size and bounds that the plates build on.
 * drawPlayerFigure decodes the worn gear, picks a palette from the vest or the role, and fills a
 * PlayerFigure that carries pose, alpha, role look and item looks into the per-role body, arm and
 * shield methods. Their order flips while the pose aims up and shows the back, so the parts nearer
 * the viewer are drawn last; back gear moves from behind the body to over it for the same reason.
 * Ground rings, a guard hexagon, a shield arc and buff dots are drawn around the body.
 * drawFigurePreview reuses all of this under a screen transform, with some view state switched off
 * for the call.
 */
#include "world/player_figure.h"

#include <bit>
#include <cmath>

#include "render/draw.h"
#include "world/figure_parts.h"
#include "world/weapons.h"
#include "world/world_view.h"
#include "world/worn_gear.h"

namespace {

// Indexed through roleIndex or roleLook, both of which take the role modulo 3.
constexpr RoleLook kRoleLooks[3] = {
    {0xFFD9B82Fu, 0xFF3D8AFFu, 0xFFFFF6D8u, 1.2f, 1.0f},   // DPS
    {0xFFE0623Bu, 0xFF6AD7FFu, 0xFF8F3824u, 1.36f, 1.35f},  // TANK
    {0xFFFAF6F2u, 0xFF84DC3Du, 0xFFFAF6F2u, 1.2f, 0.95f},   // HEALER
};

constexpr Color kSkin = 0xFFA0C9F2u;
constexpr Color kShieldYellow = 0xFFFFE15Cu;

int32_t roleIndex(uint8_t role) { return role % 3; }

// Everything one figure drawing needs: pose, alpha, the role's look, the worn items and the
// palette. Colours here are opaque; fade() applies the figure's alpha where they are drawn.
struct PlayerFigure {
    // These refer to the caller's view and player, so a PlayerFigure lives only inside
    // drawPlayerFigure.
    WorldView& view;
    const vxm::ViewPlayer& player;
    FigurePose pose;
    float alpha = 1.0f;

    PlayerFigure(WorldView& v, const vxm::ViewPlayer& p, const FigurePose& fp) : view(v), player(p), pose(fp) {}

    // Null until drawPlayerFigure sets it; the role methods dereference it, so they must not run
    // before it is set.
    const RoleLook* look = nullptr;
    // One look per gear slot: 0 headgear, 1 vest, 2 shield generator, while 3 and 4 feed the leg
    // colours.
    ItemLook items[kGearSlotCount];
    Bag bag;
    // Palette filled by drawPlayerFigure from the vest or the role look; dark and mid are scaled
    // body colours.
    Color body = 0, trim = 0, dark = 0, mid = 0;

    Color fade(Color c) const { return withAlpha(c, alpha); }
    const ItemLook& headgear() const { return items[0]; }
    const ItemLook& vest() const { return items[1]; }
    const ItemLook& generator() const { return items[2]; }

    // drop is measured in figure sizes above the position; the head leans 0.04 size toward the
    // facing and follows the bob. With size 13 and drop 1.25 it sits 16.25 above.
    Vec2 headCentre(float drop) const {
        return {pose.position.x + 0.04f * pose.facing * pose.size, pose.position.y - drop * pose.size + pose.bob};
    }

    // A rounded plate centred on x, spanning halfFactor of the torso half width L = 0.55 × size ×
    // width, starting 0.6 size above the position, with its height given in sizes.
    void chestPlate(float halfFactor, float height, float roundness, Color c) const {
        const float s = pose.size;
        const float L = 0.55f * s * pose.width;
        fillRoundedRect(Rect{pose.position.x - halfFactor * L, pose.position.y - 0.6f * s + pose.bob, 2.0f * halfFactor * L,
                             height * s},
                        roundness, 4, fade(c));
    }

    // A line across the torso's full width 2L at height y, with its thickness given in sizes.
    void belt(float y, float width, Color c) const {
        const float L = 0.55f * pose.size * pose.width;
        drawLine({pose.position.x - L, y}, {pose.position.x + L, y}, width * pose.size, fade(c));
    }

    void dpsBody() const;
    void dpsArms() const;
    void tankBody() const;
    void tankShield() const;
    void healerBody() const;
    void healerArms() const;
};

// Draws torso, chest plate, belt and shoulders, then the vest and the head; worn headgear returns
// early and replaces the cap, its stripe and the visor.
void PlayerFigure::dpsBody() const {
    const float s = pose.size, x = pose.position.x, y = pose.position.y, b = pose.bob, f = pose.facing;
    drawFigureTorso(pose, fade(body), fade(dark), 0.42f);
    chestPlate(0.62f, 0.42f, 0.4f, scaleColor(body, 1.3f));
    belt(y + 0.3f * s + b, 0.12f, trim);
    // Seen from behind, a dark back panel covers the chest plate.
    if (pose.aimUp) fillRoundedRect(Rect{x - 0.32f * s, y - 0.68f * s + b, 0.64f * s, 0.78f * s}, 0.4f, 4, fade(dark));
    fillCircle(nearShoulder(pose), 0.2f * s, fade(trim));
    fillCircle(farShoulder(pose), 0.2f * s, fade(trim));
    drawVest(vest(), pose, alpha, view);
    const Vec2 head = headCentre(1.25f);
    fillCircle(head, 0.52f * s + 1.5f, fade(dark));
    fillCircle(head, 0.52f * s, fade(kSkin));
    if (headgear().present) {
        drawHeadgear(headgear(), pose, head, alpha, view);
        return;
    }
    drawCapHead(pose, head, fade(look->light), fade(0xFF42340Eu), 0.57f);
    // A stripe down the cap, reaching lower while the back shows.
    drawLine({head.x, head.y - 0.55f * s}, {head.x, pose.aimUp ? head.y + 0.3f * s : head.y - 0.2f * s}, 0.1f * s,
             fade(look->accent));
    // The visor shows only from the front, reaching 0.46 size toward the facing.
    if (!pose.aimUp) {
        drawLine({head.x + 0.06f * f * s, head.y + 0.07f * s}, {head.x + 0.46f * f * s, head.y + 0.07f * s}, 0.06f * s,
                 fade(0xFFFFE87Fu));
    }
}

void PlayerFigure::dpsArms() const {
    // Full-scale weapon; the healer holds its own at 0.72.
    drawHeldWeapon(pose, player.weapon, 1.0f, alpha, view.clock, fade(mid), fade(kSkin), true, view);
}

// The weapon is drawn first, on the far side, so the torso, pads and head cover it.
void PlayerFigure::tankBody() const {
    const float s = pose.size, x = pose.position.x, y = pose.position.y, b = pose.bob, f = pose.facing;
    const float c = pose.aimCos, n = pose.aimSin;
    // The weapon hangs low on the far side; the shield arm holds the tower shield.
    WeaponFrame frame;
    // Grip sits 0.45 size behind along the facing and is pushed 0.35 size along the aim.
    frame.origin = {x - 0.45f * f * s + 0.35f * s * c, y - 0.1f * s + b + 0.35f * s * n};
    frame.u = {c, n};
    // The frame's second axis is the aim's normal, mirrored when the figure faces left (f ≤ 0).
    frame.v = f > 0.0f ? Vec2{-n, c} : Vec2{n, -c};
    // Scale is 0.8 size over 15.6, so a size of 19.5 gives 1.0.
    frame.scale = 0.8f * s / 15.6f;
    frame.angle = std::atan2(n, c);
    frame.alpha = alpha;
    drawWeapon(player.weapon, frame, view.clock, view);
    drawLimb(farShoulder(pose), frame.origin, 0.15f * s, fade(mid));
    fillCircle(frame.origin, 0.1725f * s, fade(dark));

    drawFigureTorso(pose, fade(body), fade(dark), 0.44f);
    chestPlate(0.62f, 0.45f, 0.35f, scaleColor(body, 1.25f));
    belt(y + 0.3f * s + b, 0.13f, trim);
    // The near pad is drawn first, pushed toward the facing, then the far pad over it, pushed away
    // from the facing.
    for (float side : {1.0f, -1.0f}) {
        const Vec2 shoulder = side > 0.0f ? nearShoulder(pose) : farShoulder(pose);
        const Vec2 pad{shoulder.x + side * f * 0.1f * s, shoulder.y - 0.04f * s};
        fillCircle(pad, 0.32f * s, fade(dark));
        fillCircle(pad, 0.26f * s, fade(trim));
    }
    drawVest(vest(), pose, alpha, view);
    const Vec2 head = headCentre(1.17f);
    fillCircle(head, 0.5f * s + 1.5f, fade(dark));
    // With headgear, the head is skin under it; otherwise it is a helmet in the role's light
    // colour with a crest and, from the front, a T-shaped visor.
    if (headgear().present) {
        fillCircle(head, 0.5f * s, fade(kSkin));
        drawHeadgear(headgear(), pose, head, alpha, view);
        return;
    }
    fillCircle(head, 0.5f * s, fade(look->light));
    drawLine({head.x, head.y - 0.72f * s}, {head.x, head.y - 0.2f * s}, 0.14f * s, fade(look->accent));
    if (!pose.aimUp) {
        const Color visor = fade(0xFF30120Bu);
        drawLine({head.x, head.y + 0.04f * s}, {head.x + 0.46f * f * s, head.y + 0.04f * s}, 0.12f * s, visor);
        drawLine({head.x + 0.22f * f * s, head.y - 0.1f * s}, {head.x + 0.22f * f * s, head.y + 0.3f * s}, 0.08f * s, visor);
    }
}

// The hand sits 0.7 size ahead along the facing plus 0.28 along the aim. Around it the shield,
// 0.76 by 1.7 sizes, gets a 2-unit rim, an inner panel and a four-sided boss.
void PlayerFigure::tankShield() const {
    const float s = pose.size, x = pose.position.x, y = pose.position.y, b = pose.bob, f = pose.facing;
    const Vec2 hand{x + 0.7f * f * s + 0.28f * s * pose.aimCos, y - 0.25f * s + b + 0.28f * s * pose.aimSin};
    drawLimb(nearShoulder(pose), hand, 0.15f * s, fade(mid));
    fillCircle(hand, 0.1725f * s, fade(dark));
    // Always in the role's colours, whatever vest is worn.
    fillRoundedRect(Rect{hand.x - 0.38f * s - 2.0f, hand.y - 0.85f * s - 2.0f, 0.76f * s + 4.0f, 1.7f * s + 4.0f}, 0.4f, 6,
                    fade(scaleColor(look->primary, 0.3f)));
    fillRoundedRect(Rect{hand.x - 0.38f * s, hand.y - 0.85f * s, 0.76f * s, 1.7f * s}, 0.4f, 6, fade(look->accent));
    fillRoundedRect(Rect{hand.x - 0.27f * s, hand.y - 0.72f * s, 0.54f * s, 1.44f * s}, 0.4f, 6, fade(look->primary));
    fillPolygon(hand, 4, 0.2f * s, 0.0f, fade(look->accent));
}

// A skirt trapezoid from 0.12 to 0.7 size below the position, widening from L to 1.4 L, is drawn
// under a slightly larger outline; torso, belt, vest and the cross follow.
void PlayerFigure::healerBody() const {
    const float s = pose.size, x = pose.position.x, y = pose.position.y, b = pose.bob, f = pose.facing;
    const float L = 0.55f * s * pose.width;
    // The outline takes the vest's dark colour when a vest is worn, and a fixed colour otherwise.
    const Color outline = vest().present ? fade(dark) : fade(0xFF90786Bu);
    fillQuad({x - L - 1.5f, y + 0.12f * s + b}, {x + L + 1.5f, y + 0.12f * s + b}, {x + 1.4f * L + 1.5f, y + 0.74f * s + b},
             {x - 1.4f * L - 1.5f, y + 0.74f * s + b}, outline);
    fillQuad({x - L, y + 0.12f * s + b}, {x + L, y + 0.12f * s + b}, {x + 1.4f * L, y + 0.7f * s + b},
             {x - 1.4f * L, y + 0.7f * s + b}, fade(body));
    drawFigureTorso(pose, fade(body), outline, 0.36f);
    belt(y + 0.2f * s + b, 0.09f, trim);
    drawVest(vest(), pose, alpha, view);
    // The cross on the chest, or large on the back.
    const Vec2 cross = pose.aimUp ? Vec2{x, y - 0.25f * s + b} : Vec2{x + 0.16f * f * s, y - 0.36f * s + b};
    const float D = pose.aimUp ? 0.8f * s : 0.44f * s;
    // Two bars, D + grow long and 0.32 D + grow thick, crossed at the centre.
    auto bars = [&](float grow, Color c) {
        fillRect(cross.x - (D + grow) / 2.0f, cross.y - (0.32f * D + grow) / 2.0f, D + grow, 0.32f * D + grow, c);
        fillRect(cross.x - (0.32f * D + grow) / 2.0f, cross.y - (D + grow) / 2.0f, 0.32f * D + grow, D + grow, c);
    };
    // A white rim, 3 larger, sets the cross off a worn vest.
    if (vest().present) bars(3.0f, fade(kWhite));
    bars(0.0f, fade(look->accent));
    const Vec2 head = headCentre(1.25f);
    fillCircle(head, 0.52f * s + 1.5f, outline);
    fillCircle(head, 0.52f * s, fade(kSkin));
    // Headgear wins; from behind the head gets a plain cover; otherwise it gets hood, band and
    // eyes.
    if (headgear().present) {
        drawHeadgear(headgear(), pose, head, alpha, view);
    } else if (pose.aimUp) {
        fillCircle(head, 0.54f * s, fade(0xFFDED3C9u));
    } else {
        fillPie(head, 0.57f * s, 180.0f, 360.0f, 16, fade(look->primary));  // hood
        drawLine({head.x - 0.56f * s, head.y - 0.03f * s}, {head.x + 0.56f * s, head.y - 0.03f * s}, 0.12f * s,
                 fade(look->accent));
        drawFigureEyes(pose, head, fade(0xFF2E221Bu), 0.075f, 0.14f);
    }
}

// The orb hand reaches 0.95 size along the aim and 0.3 size off it toward the facing side, then
// glows, and the weapon follows at 0.72 scale.
void PlayerFigure::healerArms() const {
    const float s = pose.size, x = pose.position.x, y = pose.position.y, b = pose.bob, f = pose.facing;
    const float c = pose.aimCos, n = pose.aimSin;
    // The off hand holds the orb out ahead, a little to the side of the aim.
    const Vec2 hand{x + 0.95f * s * c + 0.3f * f * s * n, y - 0.3f * s + b + 0.95f * s * n - 0.3f * f * s * c};
    drawLimb(farShoulder(pose), hand, 0.13f * s, fade(mid));
    fillCircle(hand, 0.1495f * s, fade(kSkin));
    fillCircle(hand, 0.2f * s, fade(look->accent));
    view.addGlow(hand, 1.1f * s, withAlpha(look->accent, 0.45f * alpha));
    drawHeldWeapon(pose, player.weapon, 0.72f, alpha, view.clock, fade(mid), fade(kSkin), false, view);
}

struct LegDefaults {
    Color leg;  // 0: the figure's mid colour
    Color boot;
    float thickness;
    float hipSpread;
};

// Rows are in role order; a zero leg colour, as in the second row, means the figure's mid colour
// is used.
constexpr LegDefaults kLegDefaults[3] = {
    {0xFF4A3A1Du, 0xFF1F1814u, 0.19f, 0.25f},
    {0u, 0xFF1F1814u, 0.22f, 0.26f},
    {0xFFC4B8AEu, 0xFF456B1Fu, 0.17f, 0.22f},
};

}  // namespace

// The cast to uint8_t comes before the modulo, so -1 becomes 255 and maps to 0.
const RoleLook& roleLook(int32_t role) { return kRoleLooks[static_cast<uint8_t>(role) % 3]; }

void clearEquipment(GearItem (&equipment)[kGearSlotCount]) {
    for (GearItem& g : equipment) g = GearItem{};
}

// Role size factor × 13, times 1.28 for the highlighted figure among several players; a factor of
// 1.2 gives 15.6, or 19.97 when highlighted.
float WorldView::playerFigureSize(const vxm::ViewPlayer& player, bool highlight) const {
    const float size = roleLook(player.role).sizeFactor * 13.0f;
    return highlight && severalPlayers ? size * 1.28f : size;
}

Rect WorldView::playerFigureBounds(const vxm::ViewPlayer& player, bool highlight) const {
    const float S = playerFigureSize(player, highlight);
    const float d = 0.8f * S * roleLook(player.role).widthFactor;
    return Rect{player.position.x - d, player.position.y - 1.8f * S, 2.0f * d, 2.75f * S};
}

// Alpha is full for a highlighted figure and view.playerFade otherwise. Dead players get a 16-unit
// cross at half alpha and return before any animation update or gear decoding.
void drawPlayerFigure(WorldView& view, const vxm::ViewPlayer& player, bool highlight) {
    const float t = view.clock;
    float alpha = highlight ? 1.0f : view.playerFade(player);
    const float x = player.position.x;
    const float y = player.position.y;
    if (!(player.flags & vxm::kPlayerAlive)) {
        const Color c = withAlpha(playerColor(player.colour), 0.5f * alpha);
        drawLine({x - 8.0f, y - 8.0f}, {x + 8.0f, y + 8.0f}, 3.0f, c);
        drawLine({x + 8.0f, y - 8.0f}, {x - 8.0f, y + 8.0f}, 3.0f, c);
        return;
    }
    const int32_t role = roleIndex(player.role);
    const RoleLook& look = kRoleLooks[role];
    // Living figures advance their animation state here, once per draw.
    FigureAnim& anim = view.updateFigureAnim(player.id + kPlayerAnimKeyOffset, player.position, kPlayerStepSize);
    PlayerFigure fig(view, player,
                     makeFigurePose(anim, player.position, player.aim, view.playerFigureSize(player, highlight),
                                    look.widthFactor));
    const FigurePose& p = fig.pose;
    const float s = p.size;
    // The spawn guard flickers alpha between 0.1 and 1 times its value; this has to happen before
    // fig.alpha is set.
    if (player.flags & vxm::kPlayerSpawnGuard) alpha *= 0.55f + 0.45f * std::sin(22.0f * t);
    fig.alpha = alpha;
    fig.look = &look;

    // Ground ring, on whole units like the shadow.
    const Color own = playerColor(player.colour);
    // Two ellipses one unit apart make a 2-wide ring in the player's colour.
    const Vec2 ring{std::trunc(x), std::trunc(y + 0.95f * s)};
    outlineEllipse(ring, 1.05f * s, 0.42f * s, withAlpha(own, 0.8f * alpha));
    outlineEllipse(ring, 1.05f * s + 1.0f, 0.42f * s + 1.0f, withAlpha(own, 0.8f * alpha));
    if (highlight) {
        outlineEllipse(ring, 1.05f * s + 3.0f, 0.42f * s + 2.5f, withAlpha(kWhite, 0.7f * alpha));
        // Among several players, the highlighted one also gets an additive glow, with normal
        // blending restored right after, and three rings pulsing outward.
        if (view.severalPlayers) {
            const float pulse = 0.5f + 0.5f * std::sin(5.0f * t);
            setBlendMode(BlendMode::Additive);
            fillEllipse(ring.x, ring.y, 2.3f * s, 0.95f * s, withAlpha(0xFFA8E9FFu, 0.1f * alpha));
            fillEllipse(ring.x, ring.y, 1.5f * s, 0.62f * s, withAlpha(0xFFA8E9FFu, 0.14f * alpha));
            resetBlendMode();
            for (int32_t i = 0; i < 3; ++i) {
                const float fi = static_cast<float>(i);
                outlineEllipse(ring, 1.28f * s + fi + 3.0f * pulse, 0.52f * s + 0.6f * fi + 1.3f * pulse,
                               withAlpha(0xFF4DE1FFu, (0.9f - 0.3f * pulse) * alpha));
            }
        }
    }
    drawFigureShadow(p, 1.0f);
    // Dashing adds a glow in the role's primary colour.
    if (player.flags & vxm::kPlayerDashing) view.addGlow({x, y - 0.4f * s}, 38.0f, withAlpha(look.primary, 0.5f * alpha));

    GearItem worn[kGearSlotCount];
    clearEquipment(worn);
    // Each slot's code is decoded into gear, then into its look.
    for (int32_t slot = 0; slot < kGearSlotCount; ++slot) {
        worn[slot] = gearFromCode(player.gear[static_cast<size_t>(slot)]);
        fig.items[slot] = itemLook(worn[slot]);
    }
    fig.bag = bagFromCode(player.bagCode);
    // The palette uses the vest's colours when a vest is worn and the role's otherwise; dark and
    // mid are 0.3 and 0.68 scalings of body.
    fig.body = fig.vest().present ? fig.vest().body : look.primary;
    fig.trim = fig.vest().present ? fig.vest().trim : look.accent;
    fig.dark = scaleColor(fig.body, 0.3f);
    fig.mid = scaleColor(fig.body, 0.68f);

    // On the back: behind the body, or over it while the figure shows its back.
    auto backGear = [&] {
        drawBackpack(fig.bag.size, fig.bag.rarity, p, player.id, alpha, view);
        drawShieldGenerator(fig.generator(), p, player.id, alpha, view);
    };
    // Back gear is drawn once: here, behind the body, while facing front, or after the body while
    // the back shows.
    if (!p.aimUp) backGear();

    const LegDefaults& legs = kLegDefaults[role];
    // Leg colours start from the role defaults and are adjusted by slots 3 and 4.
    const LegColours lc =
        wornLegColours(fig.items[3], fig.items[4], legs.leg != 0 ? legs.leg : fig.mid, legs.boot, alpha);
    drawFigureLegs(p, lc.leg, lc.boot, legs.thickness, legs.hipSpread, lc.cuff, lc.kneePad, lc.stripe, lc.patch);

    // Body parts flip order with aimUp so the part nearer the viewer lands on top: the weapon arm,
    // shield or orb arm goes in front when facing front and behind the body when the back shows.
    switch (role) {
    case 0:
        // A dark panel beside the torso on the side away from the facing, partly covered by the
        // body drawn next.
        if (!p.aimUp) {
            fillRoundedRect(Rect{x - (0.55f * s * p.width + 0.2f * s) * p.facing - 0.15f * s, y - 0.66f * s + p.bob, 0.34f * s,
                                 0.72f * s},
                            0.4f, 4, fig.fade(fig.dark));
        }
        if (p.aimUp) {
            fig.dpsArms();
            fig.dpsBody();
        } else {
            fig.dpsBody();
            fig.dpsArms();
        }
        break;
    case 1:
        if (p.aimUp) {
            fig.tankShield();
            fig.tankBody();
        } else {
            fig.tankBody();
            fig.tankShield();
        }
        break;
    default:
        if (p.aimUp) {
            fig.healerArms();
            fig.healerBody();
        } else {
            fig.healerBody();
            fig.healerArms();
        }
        break;
    }
    if (p.aimUp) backGear();

    const Vec2 core{x, y - 0.4f * s};
    // Guard draws a hexagon of radius 2.05 size turning with the clock, an inner one at 0.82 of
    // that radius turning the other way, and a glow; the id offsets both the turn and the pulse.
    if (player.flags & vxm::kPlayerGuard) {
        const float R = 2.05f * s;
        const float turn = 0.6f * t + static_cast<float>(player.id);
        fillPolygon(core, 6, R, turn, withAlpha(kShieldYellow, 0.1f * alpha));
        const float pulse = 0.5f + 0.5f * std::sin(7.0f * t + static_cast<float>(player.id));
        strokePolygon(core, 6, R, turn, 2.2f, withAlpha(kShieldYellow, (0.55f + 0.3f * pulse) * alpha));
        strokePolygon(core, 6, 0.82f * R, -1.3f * turn, 1.2f, withAlpha(lerpColor(kShieldYellow, kWhite, 0.5f), 0.35f * alpha));
        view.addGlow(core, 1.1f * R, withAlpha(kShieldYellow, 0.12f * alpha));
    }
    if (player.shield > 0) {
        // The arc starts at the top (-90 degrees) and sweeps q × 360; shield 128 gives q ≈ 0.5,
        // about 181 degrees, at alpha 0.2 + 0.35 q.
        const float q = static_cast<float>(player.shield) / 255.0f;
        fillArc(core, 1.75f * s, 1.75f * s + 1.8f, -90.0f, q * 360.0f - 90.0f, withAlpha(kShieldYellow, (0.2f + 0.35f * q) * alpha));
    }
    // One dot per set bit of buffs, spaced evenly by k among buffCount and circling 9 units beyond
    // the shield arc; buffCount is at least 1 whenever a dot is drawn.
    const int32_t buffCount = std::popcount(player.buffs);
    for (int32_t bit = 0, k = 0; bit < 8; ++bit) {
        if (!(player.buffs & (1u << bit))) continue;
        const float angle = kTwoPi * static_cast<float>(k) / static_cast<float>(buffCount) - 3.0f * t;
        const float d = 1.75f * s + 9.0f;
        fillCircle({x + d * std::cos(angle), core.y + d * std::sin(angle)}, 3.2f, withAlpha(paletteColor(bit), alpha));
        ++k;
    }
}

// player is a copy, so the overrides stay local: alive only, no shield or buffs, a fixed id and
// aim, and placed at the origin so the transform puts it on screen. severalPlayers is saved and
// cleared so no highlight enlarges the figure, and glowImmediately is on for the call.
void WorldView::drawFigurePreview(vxm::ViewPlayer player, Vec2 screenPosition, float scale) {
    const uint8_t several = severalPlayers;
    severalPlayers = 0;
    glowImmediately = 1;
    player.id = kPreviewPlayerId;
    player.position = {0.0f, 0.0f};
    player.aim = 0.35f;
    player.flags = vxm::kPlayerAlive;
    player.shield = 0;
    player.buffs = 0;
    pushTransform(screenPosition, scale);
    drawPlayerFigure(*this, player, false);
    popTransform();
    glowImmediately = 0;
    severalPlayers = several;
}
