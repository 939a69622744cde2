/*
 * Draws what floats above figures in the world frame: player plates with health and shield bars,
 * names, role badges and status marks, the bouncing marker over the local player, projectile
 * shapes by kind, eyes of enemies in dark rooms, stun stars and target brackets. updatePlateFades
 * uses plateRect to measure how much each other living player's plate box covers the local
 * player's box, and stores one fade per covering player in view.namePlateFades. drawPlayerPlates
 * reads those fades back through fadeOf on layer 0, so it uses whatever the latest
 * updatePlateFades call left. Layer 1 draws only the local plate, always at full alpha.
 */
#include "world/plates.h"

#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "render/font.h"
#include "world/enemy_figures.h"
#include "world/tile_view.h"
#include "world/fixtures.h"
#include "world/role_aura.h"

namespace {

// Where a player's badge and bars sit above its position, by role: the tank is taller.
float roleBase(const vxm::ViewPlayer& p) { return p.role % 3 == 1 ? -56.0f : -52.0f; }

bool alive(const vxm::ViewPlayer& p) { return (p.flags & vxm::kPlayerAlive) != 0; }

// Linear search of the fades rebuilt by updatePlateFades; a player with no entry, because its
// plate covers nothing, stays fully opaque.
float fadeOf(const WorldView& view, uint16_t id) {
    for (const NamePlateFade& f : view.namePlateFades)
        if (f.playerId == id) return f.alpha;
    return 1.0f;
}

}  // namespace

// Linear search of the roster; the first entry with the id wins.
std::string playerName(const vxm::Session& session, uint16_t id) {
    for (const vxm::RosterEntry& e : session.roster())
        if (e.id == id) return e.name;
    return "?";
}

// The box runs from the plate's top down to the bottom of playerFigureBounds, so it spans bars,
// name or marker, and body. Roles with role % 3 == 1 start 4 units higher through roleBase; for
// another player in the online look with role 1, rb = -56, bars = -79 and top = position.y - 97.
Rect plateRect(const WorldView& view, const vxm::ViewPlayer& p, bool isLocal, bool onlineLook, float w) {
    const Rect body = view.playerFigureBounds(p, isLocal);
    // The local player among several is drawn enlarged and with the marker arrow, so its box has
    // to reach over the arrow.
    const bool big = isLocal && view.severalPlayers;
    const float rb = roleBase(p);
    const float bars = onlineLook ? rb - 23.0f : -64.0f;
    float top;
    // Three tops. The enlarged local plate mirrors drawPlayerPlates: the badge sits at rb - 9, the
    // arrow base 30 or 12 above it, and the arrow top 18 higher plus up to 5 of bounce, so -24
    // leaves one unit to spare (badge.y - 54 against badge.y - 53). The plain local plate starts
    // 4.5 above the bars, which is the backdrop's reach when a shield strip shows. Other plates
    // start 18 above, leaving room for the name drawn 17 above the bars.
    if (big)
        top = p.position.y + rb - 9.0f + (onlineLook ? -30.0f : -12.0f) - 24.0f;
    else if (isLocal)
        top = p.position.y + bars - 4.5f;
    else
        top = p.position.y + bars - 18.0f;
    // 46 and 40 are the bar widths drawHealthBars uses; the name width w can widen the box
    // further, and 4 pads it.
    const float width = std::max({body.w, isLocal ? 46.0f : 40.0f, w}) + 4.0f;
    return Rect{p.position.x - width * 0.5f, top, width, body.y + body.h - top};
}

// Each call starts from an empty list; with no living local player, or a single player, it stays
// empty and every plate draws opaque.
void updatePlateFades(WorldView& view, const vxm::Session& session, const vxm::PlayerView& pv, bool onlineLook) {
    view.namePlateFades.clear();
    const uint16_t ownId = session.playerId();
    const vxm::ViewPlayer* local = nullptr;
    for (const vxm::ViewPlayer& p : pv.players)
        if (p.id == ownId && alive(p)) local = &p;
    if (!local || !view.severalPlayers) return;
    const VisibleArea area = view.visibleArea();
    // The local plate shows no name, so its width depends only on the figure and the bars.
    const Rect l = plateRect(view, *local, true, onlineLook, 0.0f);
    for (const vxm::ViewPlayer& q : pv.players) {
        // Others are measured only while lyingWithin the visible area with a 160 margin; dead
        // players have no plate.
        if (q.id == ownId || !alive(q) || !lyingWithin(area, q.position, 160.0f)) continue;
        // Name width at size 10, the size drawPlayerPlates writes it at.
        const Rect r = plateRect(view, q, false, onlineLook, textWidth(playerName(session, q.id), 10.0f));
        // Overlap of the two boxes on each axis; zero or negative on either axis means they do not
        // meet.
        const float ox = std::min(l.x + l.w, r.x + r.w) - std::max(l.x, r.x);
        const float oy = std::min(l.y + l.h, r.y + r.h) - std::max(l.y, r.y);
        if (ox <= 0.0f || oy <= 0.0f) continue;
        // Overlap area over the smaller box's area, so a small plate lying wholly inside a big one
        // gives 1.
        const float s = std::clamp(ox * oy / std::min(l.w * l.h, r.w * r.h), 0.0f, 1.0f);
        // Alpha falls with the square root of the covered share: s = 0.25 gives 1 - 0.6 × 0.5 =
        // 0.7, and full cover gives the lowest value, 0.4.
        view.namePlateFades.push_back(NamePlateFade{q.id, 1.0f - 0.6f * std::sqrt(s)});
    }
}

// Draw order is backdrop, dim track for the missing health, filled health, a highlight along its
// top edge, the shield strip above, then quarter ticks; every colour is scaled by a.
void drawHealthBars(WorldView& view, Vec2 position, float health, float shield, bool isLocal, float a) {
    (void)view;
    const float w = isLocal ? 46.0f : 40.0f;
    const float h = isLocal ? 5.0f : 4.0f;
    const float hp = std::clamp(health, 0.0f, 1.0f);
    const float sp = std::clamp(shield, 0.0f, 1.0f);
    // Colour band by health: above half, above a quarter, or else the lowest band; exactly 0.5
    // falls into the middle band.
    const Color g = hp > 0.5f ? 0xFF7AE057u : hp > 0.25f ? 0xFF4CC9F2u : 0xFF4C55F2u;
    // The 3-tall shield strip appears only above a 0.001 fraction, and the backdrop grows upward
    // to include it.
    const float s = sp > 0.001f ? 3.0f : 0.0f;
    const float x0 = position.x - w * 0.5f;
    const float y = position.y;
    fillRect(x0 - 1.5f, y - s - 1.5f, w + 3.0f, s + h + 3.0f, withAlpha(0xFF0C0705u, 0.75f * a));
    fillRect(x0, y, w, h, withAlpha(scaleColor(g, 0.25f), a));
    fillRect(x0, y, w * hp, h, withAlpha(g, a));
    fillRect(x0, y, w * hp, 1.0f, withAlpha(kWhite, 0.3f * a));
    // Half a unit shorter than s, which leaves a gap above the health bar.
    if (s > 0.0f) fillRect(x0, y - s, w * sp, s - 0.5f, withAlpha(0xFFFFE15Cu, a));
    // Ticks at the quarters: for width 40 they fall at x0 + 10, 20 and 30.
    for (int32_t k = 1; k <= 3; ++k) fillRect(x0 + static_cast<float>(k) * w * 0.25f, y, 1.0f, h, withAlpha(0xFF0C0705u, 0.5f * a));
}

// Called once per layer: layer 1 handles only the local player's id, layer 0 every other id.
void drawPlayerPlates(WorldView& view, const vxm::Session& session, const vxm::PlayerView& pv, bool onlineLook, int32_t layer) {
    const float t = view.clock;
    const uint16_t ownId = session.playerId();
    for (const vxm::ViewPlayer& p : pv.players) {
        // Skips players on the other layer, dead ones, and those whose 90-radius circle is out of
        // view.
        if ((p.id == ownId) != (layer == 1) || !alive(p) || !view.isCircleVisible(p.position, 90.0f)) continue;
        const bool big = view.severalPlayers && layer == 1;
        // Only other players' plates fade; the local plate keeps full alpha.
        const float fade = layer == 0 ? fadeOf(view, p.id) : 1.0f;
        const float rb = roleBase(p);
        const float x = p.position.x;
        // Top of the bars. In the online look it is relative to the role base, 9 higher when
        // enlarged, then 23 above that; role 1 not enlarged gives position.y - 79. Otherwise it is
        // a fixed 64 above the position.
        const float y = p.position.y + (onlineLook ? rb - (big ? 9.0f : 0.0f) - 23.0f : -64.0f);
        // Health and shield arrive as bytes, with 255 meaning full.
        drawHealthBars(view, Vec2{x, y}, static_cast<float>(p.health) / 255.0f, static_cast<float>(p.shield) / 255.0f, layer == 1, fade);
        if (layer == 0) drawTextCenteredShadow(playerName(session, p.id), x, y - 17.0f, 10.0f, withAlpha(playerColor(p.colour), fade));
        if (p.flags & vxm::kPlayerRation) {
            // Rising crosses while a field ration heals.
            for (int32_t k = 0; k < 3; ++k) {
                // Each cross has a phase f in [0, 1), a third apart from the next; as f grows the
                // cross rises 30 units and its alpha drops to zero, then it wraps back to the
                // start.
                const float f = std::fmod(1.4f * t + static_cast<float>(k) / 3.0f, 1.0f);
                // Crosses at -12, 0 and +12 from the centre.
                const float cx = x + 12.0f * static_cast<float>(k - 1);
                const float cy = p.position.y - 20.0f - 30.0f * f;
                const Color c = withAlpha(0xFF8AFF6Bu, (1.0f - f) * fade);
                fillRect(cx - 1.5f, cy - 5.0f, 3.0f, 10.0f, c);
                fillRect(cx - 5.0f, cy - 1.5f, 10.0f, 3.0f, c);
            }
        }
        // Shared by the role badge and the marker arrow.
        const Vec2 badge{x, p.position.y + rb - (big ? 9.0f : 0.0f)};
        if (onlineLook) {
            drawRoleBadge(badge, p.role, fade);
            // Drained takes precedence over exhausted; the ring's radius swings between 10.5 and
            // 12.5.
            if (p.flags & vxm::kPlayerDrained) {
                const Color c = withAlpha(0xFFFF6CB5u, fade);
                strokeCircle(badge, std::sin(12.0f * t) + 11.5f, 2.2f, c);
                drawLine(Vec2{badge.x - 8.0f, badge.y + 8.0f}, Vec2{badge.x + 8.0f, badge.y - 8.0f}, 3.0f, c);
            } else if (p.flags & vxm::kPlayerExhausted) {
                fillCircle(badge, 9.5f, withAlpha(kBlack, 0.55f * fade));
            }
        }
        // The marker's base sits 30 (online look) or 12 above the badge and bounces up by as much
        // as 5; three nested triangles give an outline, a fill and a highlight.
        if (big) {
            // The local player's marker among several.
            const float q = badge.y + (onlineLook ? -30.0f : -12.0f) - 5.0f * std::fabs(std::sin(4.0f * t));
            fillTriangle(Vec2{x, q + 3.0f}, Vec2{x - 14.0f, q - 18.0f}, Vec2{x + 14.0f, q - 18.0f}, 0xFF170F0Bu);
            fillTriangle(Vec2{x, q}, Vec2{x - 11.0f, q - 15.5f}, Vec2{x + 11.0f, q - 15.5f}, 0xFF4DE1FFu);
            fillTriangle(Vec2{x, q - 5.0f}, Vec2{x - 5.5f, q - 13.5f}, Vec2{x + 5.5f, q - 13.5f}, kWhite);
        }
    }
}

// Each arm is 0.38 of s but at least 6 long, so s = 20 gives 7.6 and s = 10 gives 6. Each corner
// sits at c ± s and sends one arm across and one up or down toward the centre, with a wide dark
// line under each coloured one.
void drawTargetBrackets(Vec2 c, float s, Color color) {
    const float arm = std::max(0.38f * s, 6.0f);
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
            const Vec2 k{c.x + sx * s, c.y + sy * s};
            const Vec2 across{k.x - sx * arm, k.y};
            const Vec2 down{k.x, k.y - sy * arm};
            drawLine(k, across, 5.0f, withAlpha(kBlack, 0.7f));
            drawLine(k, down, 5.0f, withAlpha(kBlack, 0.7f));
            drawLine(k, across, 2.5f, color);
            drawLine(k, down, 2.5f, color);
        }
    }
}

// Shapes are laid out along the travel direction d and its normal n; back(k) is the point k units
// behind the tip, and a negative k lies ahead of it.
void drawProjectile(WorldView& view, const vxm::ViewProjectile& projectile) {
    (void)view;
    const Vec2 d = normalizeVec2(projectile.velocity);
    const Vec2 n{-d.y, d.x};
    const Vec2 p = projectile.position;
    auto back = [&](float k) { return Vec2{p.x - k * d.x, p.y - k * d.y}; };
    // kind is taken modulo 11; 0 and any value not listed fall to the default shape.
    switch (projectile.kind % 11) {
    case 1:  // Shotgun
        drawLine(back(10.0f), p, 3.0f, 0xC83D9AFFu);
        fillCircle(p, 1.8f, kWhite);
        break;
    case 2:  // SMG
        drawLine(back(13.0f), p, 2.5f, 0xC8A8F2FFu);
        break;
    case 3:  // Railgun
        drawLine(back(90.0f), p, 9.0f, 0x5AFFA82Fu);
        drawLine(back(70.0f), p, 5.0f, 0xC8FFE066u);
        drawLine(back(50.0f), p, 2.0f, kWhite);
        break;
    case 4:  // Rockets
        drawGlow(back(10.0f), 22.0f, 0xC83D8AFFu);
        // Body from 9 behind to 6 ahead, with its tip from 2 to 7 ahead.
        drawLine(back(9.0f), back(-6.0f), 7.0f, 0xFFDED3C9u);
        drawLine(back(-2.0f), back(-7.0f), 7.0f, 0xFF4D5AFFu);
        break;
    case 5:  // Plasma
        drawGlow(p, 24.0f, 0xAA8AFF57u);
        fillCircle(p, 7.0f, 0xFF7AFF3Du);
        fillCircle(p, 3.5f, kWhite);
        break;
    case 6:  // enemy shot
        drawGlow(p, 17.0f, 0xBE365AFFu);
        fillCircle(p, 5.0f, 0xFF4D7AFFu);
        fillCircle(p, 2.5f, 0xFFD9F2FFu);
        break;
    case 7:  // lance
        drawLine(back(44.0f), p, 7.0f, 0x78D24DFFu);
        drawLine(back(30.0f), p, 3.5f, 0xFFF0B8FFu);
        break;
    case 8:  // boss orb
        drawGlow(p, 26.0f, 0xBE9A3DFFu);
        fillCircle(p, 8.0f, 0xFFB05CFFu);
        fillCircle(p, 4.0f, kWhite);
        break;
    case 9: {  // boss shot
        drawGlow(p, 15.0f, 0xAA4040FFu);
        // A diamond with corners 9 ahead, 4 to one side, 9 behind and 4 to the other side.
        fillQuad(back(-9.0f), Vec2{p.x + 4.0f * n.x, p.y + 4.0f * n.y}, back(9.0f), Vec2{p.x - 4.0f * n.x, p.y - 4.0f * n.y},
                 0xFF5C6AFFu);
        drawLine(back(5.0f), back(-5.0f), 2.0f, kWhite);
        break;
    }
    case 10:  // Remedy's dose
        drawGlow(p, 16.0f, 0x9684DC3Du);
        drawLine(back(14.0f), p, 4.0f, 0x8CB4FF7Du);
        // A small cross at the tip, one bar along d and one along n.
        drawLine(back(3.0f), back(-3.0f), 2.2f, kWhite);
        drawLine(Vec2{p.x - 3.0f * n.x, p.y - 3.0f * n.y}, Vec2{p.x + 3.0f * n.x, p.y + 3.0f * n.y}, 2.2f, kWhite);
        break;
    default:  // Rifle, Bastion
        drawLine(back(16.0f), p, 4.0f, 0xA04DC9FFu);
        drawLine(back(9.0f), p, 2.5f, kWhite);
        break;
    }
}

// Eyes are drawn only for enemies that are not materialising, lie near the visible area (40
// margin) and stand in a cell whose room is dark.
void drawEnemyEyes(WorldView& view, const TileMap& map, const vxm::PlayerView& pv) {
    const VisibleArea area = view.visibleArea();
    const float t = view.clock;
    for (const vxm::ViewEnemy& e : pv.enemies) {
        if ((e.flags & vxm::kEnemyMaterialising) || !lyingWithin(area, e.position, 40.0f)) continue;
        const int32_t room = checkedRoomAt(map, floorCell(e.position.x), floorCell(e.position.y));
        // A negative room means the cell lies in no room.
        if (room < 0 || !map.rooms[static_cast<size_t>(room)].dark) continue;
        if (std::sin(e.facing) < -0.45f) continue;  // facing away, up the screen
        // The low three bits of kind select the enemy type.
        const float r = enemyInfo(e.kind & 7).radius;
        // The eyes shift toward the side the enemy faces.
        const float dir = std::cos(e.facing) >= 0.0f ? 1.0f : -1.0f;
        // Each enemy blinks for 6% of a cycle lasting 1/0.37 clock units, with its phase spread by
        // id so enemies do not blink together.
        const bool blinking = std::fmod(0.61f * static_cast<float>(e.id) + 0.37f * t, 1.0f) < 0.06f;
        const Color c = withAlpha((e.kind & 7) == kHealer ? 0xFFB5FF7Du : 0xFF4040FFu, blinking ? 0.0f : 0.85f);
        // The eye radius is 8% of the body radius, but at least 1.3.
        const float radius = std::max(0.08f * r, 1.3f);
        // The eyes sit 1.45 radii above the position and 0.28 radii apart.
        const float x = e.position.x + 0.25f * dir * r;
        const float y = e.position.y - 1.45f * r;
        fillCircle(Vec2{x - 0.14f * r, y}, radius, c);
        fillCircle(Vec2{x + 0.14f * r, y}, radius, c);
    }
}

// For each stunned enemy near the view, draws an ellipse above the head and three stars 120
// degrees apart riding it, turning with the clock and offset by id.
void drawStunMarks(WorldView& view, const vxm::PlayerView& pv) {
    const VisibleArea area = view.visibleArea();
    const float t = view.clock;
    for (const vxm::ViewEnemy& e : pv.enemies) {
        if (!(e.flags & vxm::kEnemyStunned) || !lyingWithin(area, e.position, 80.0f)) continue;
        const float r = enemyFigureRadius(e);
        const Vec2 c{e.position.x, e.position.y - 1.7f * r - 6.0f};
        const float rx = 0.8f * r + 6.0f;
        outlineEllipse(c, rx, 5.0f, withAlpha(0xFFFFD89Fu, 0.5f));
        for (int32_t k = 0; k < 3; ++k) {
            const float a = kTwoPi * static_cast<float>(k) / 3.0f + 4.0f * t + static_cast<float>(e.id);
            const Vec2 star{c.x + rx * std::cos(a), c.y + 5.0f * std::sin(a)};
            // Two squares turned 45 degrees apart make an eight-pointed star.
            fillPolygon(star, 4, 4.5f, a, 0xFF7AF0FFu);
            fillPolygon(star, 4, 4.5f, a + kPi * 0.25f, 0xFF7AF0FFu);
        }
    }
}

// pulse swings the bracket size by ±2.
void drawTargetMarks(WorldView& view, const vxm::PlayerView& pv, uint16_t ownId) {
    const float pulse = 2.0f * std::sin(7.0f * view.clock);
    for (const vxm::ViewEnemy& e : pv.enemies) {
        // Every enemy carrying markedEnemyId is bracketed unless it is still materialising.
        if (e.id != view.markedEnemyId || (e.flags & vxm::kEnemyMaterialising)) continue;
        const int32_t kind = e.kind & 7;
        const bool secretBoss = kind == kBoss && (e.flags & vxm::kEnemySecret);
        const float r = enemyFigureRadius(e);
        // Large kinds get the tighter factor. Example with r = 10 and k = 1.2: the centre sits 4.8
        // above the position and the size is 23 ± 2.
        const float k = secretBoss || kind == kTank || kind == kBoss ? 0.95f : 1.2f;
        drawTargetBrackets(Vec2{e.position.x, e.position.y - 0.4f * k * r}, 1.5f * k * r + 5.0f + pulse, 0xFF4A4AFFu);
    }
    // There is no ally bracket when the marked ally is the local player.
    if (view.markedAllyId == ownId) return;
    for (const vxm::ViewPlayer& p : pv.players) {
        if (p.id != view.markedAllyId || !alive(p)) continue;
        const float s = view.playerFigureSize(p, false);
        // The colour follows pv.own's role: role % 3 == 1 gives the same value as the figure
        // code's kShieldYellow, and other roles give roleColor(2).
        const Color c = pv.own.role % 3 == 1 ? 0xFFFFE15Cu : roleColor(2);
        drawTargetBrackets(Vec2{p.position.x, p.position.y - 0.4f * s}, 1.5f * s + 5.0f + pulse, c);
    }
}
