// The level's fixtures as the world frame draws them: save points, shield recharge points,
// closets and the supply terminal.
#include "world/fixtures.h"

#include <cmath>

#include "render/font.h"
#include "world/art_noise.h"

namespace {

constexpr float kReach = 62.0f;  // how close the own player stands to use a recharge point or closet
// The distance within which the terminal counts as near, which brightens its ring and widens its
// glow.
constexpr float kTerminalReach = 110.0f;
constexpr Color kCharge = 0xFFFFE15Cu;

float distance(Vec2 a, Vec2 b) { return std::sqrt(squaredDistance(a, b)); }

void drawSavePoints(WorldView& view, const TileMap& map, const vxm::PlayerView& pv, const VisibleArea& area) {
    const float t = view.clock;
    // pv.savePoint is the index of the current save point. Higher indices count as ahead and are
    // drawn dim; lower ones are drawn bright.
    const int32_t current = pv.savePoint;
    for (size_t k = 0; k < map.savePoints.size(); ++k) {
        const Vec2 p{map.savePoints[k].x, map.savePoints[k].y};
        // The margin of 80 exceeds the 60-unit glow, so a save point just off screen still shows
        // its edge.
        if (!lyingWithin(area, p, 80.0f)) continue;
        const int32_t i = static_cast<int32_t>(k);
        const bool ahead = i > current;
        const Color c = ahead ? 0xFF80665Au : 0xFFD2FF4Du;
        fillCircle(p, 24.0f, withAlpha(kBlack, 0.3f));
        strokeCircle(p, 22.0f, 3.0f, withAlpha(c, ahead ? 0.5f : 0.9f));
        strokeCircle(p, 14.0f, 2.0f, withAlpha(c, 0.45f));
        // The diamond turns five times faster at the current save point (1.5 against 0.3).
        fillPolygon(p, 4, 7.0f, (i == current ? 1.5f : 0.3f) * t, withAlpha(c, ahead ? 0.4f : 0.9f));
        if (i != current) continue;
        // m runs from 0 to 1 and back. The pulse ring grows from 26 to 34 units while its alpha
        // fades from 0.5 to 0.
        const float m = 0.5f * std::sin(3.0f * t) + 0.5f;
        strokeCircle(p, 8.0f * m + 26.0f, 2.0f, withAlpha(c, (1.0f - m) * 0.5f));
        view.addGlow(p, 60.0f, withAlpha(c, 0.22f));
    }
}

void drawRechargePoints(WorldView& view, const TileMap& map, const vxm::PlayerView& pv, const VisibleArea& area) {
    const float t = view.clock;
    const Vec2 own = pv.own.movement.position;
    for (const MapPoint& point : map.outlets) {
        const Vec2 p{point.x, point.y};
        if (!lyingWithin(area, p, 100.0f)) continue;
        const bool near = pv.own.alive && distance(own, p) < kReach;
        // Charging needs a living own player in reach and a shield more than 0.01 below its
        // maximum, so a shield within 0.01 of full counts as full.
        const bool charging = near && pv.own.shield < pv.own.maxShield - 0.01f;
        // The brightness b pulses at 14 rad/s while charging and at 2.5 rad/s when idle.
        const float b = charging ? 0.5f * std::sin(14.0f * t) + 0.5f : 0.5f * std::sin(2.5f * t) + 0.5f;
        const float cy = p.y - 18.0f;
        strokeCircle(p, 58.0f, 2.0f, withAlpha(kCharge, near ? 0.45f : 0.06f * b + 0.14f));
        fillRect(std::trunc(p.x - 14.0f), std::trunc(cy - 9.0f), 28.0f, 18.0f, 0xFF271C16u);
        fillRect(std::trunc(p.x - 12.0f), std::trunc(cy - 7.0f), 24.0f, 14.0f,
                 lerpColor(0xFF5C4A1Eu, kCharge, charging ? b : 0.2f * b + 0.15f));
        const Color bolt = charging ? kWhite : 0xFFFFF3BFu;
        fillTriangle(Vec2{p.x + 2.0f, cy - 6.0f}, Vec2{p.x - 5.0f, cy + 1.0f}, Vec2{p.x, cy + 1.0f}, bolt);
        fillTriangle(Vec2{p.x - 2.0f, cy + 6.0f}, Vec2{p.x + 5.0f, cy - 1.0f}, Vec2{p.x, cy - 1.0f}, bolt);
        drawLine(Vec2{p.x, cy + 9.0f}, Vec2{p.x, p.y + 4.0f}, 2.0f, withAlpha(kCharge, 0.5f));
        view.addGlow(Vec2{p.x, cy}, charging ? 55.0f : 34.0f, withAlpha(kCharge, charging ? 0.5f : 0.2f));
        if (charging) {
            // The charge runs to the player.
            setBlendMode(BlendMode::Additive);
            drawLine(Vec2{p.x, p.y - 10.0f}, own, 2.0f * b + 2.0f, withAlpha(kCharge, 0.5f));
            resetBlendMode();
        }
    }
}

void drawClosets(WorldView& view, const TileMap& map, const vxm::PlayerView& pv, const VisibleArea& area) {
    const float t = view.clock;
    const Vec2 own = pv.own.movement.position;
    for (size_t i = 0; i < map.closets.size(); ++i) {
        const float x = map.closets[i].x;
        const float y = map.closets[i].y;
        if (!lyingWithin(area, Vec2{x, y}, 90.0f)) continue;
        // The mask has 32 bits: later closets always draw closed.
        const bool opened = i < 32 && ((pv.closets >> i) & 1u) != 0;
        // An opened closet is never highlighted, however close the player stands.
        const bool near = !opened && pv.own.alive && distance(own, Vec2{x, y}) < kReach;
        fillRect(x - 20.0f, y - 56.0f, 40.0f, 64.0f, 0xFF140F0Cu);
        fillRect(x - 18.0f, y - 54.0f, 36.0f, 60.0f, 0xFF28405Au);
        // An opened closet draws an empty interior with two shelves and its doors swung out to the
        // sides, then skips the light and the highlight.
        if (opened) {
            fillRect(x - 15.0f, y - 50.0f, 30.0f, 52.0f, 0xFF0C0907u);
            for (int32_t k = 1; k <= 2; ++k) fillRect(x - 15.0f, y - 50.0f + 17.0f * static_cast<float>(k), 30.0f, 2.0f, 0xFF18202Au);
            fillRect(x - 25.0f, y - 52.0f, 6.0f, 56.0f, 0xFF32567Au);
            fillRect(x + 19.0f, y - 52.0f, 6.0f, 56.0f, 0xFF32567Au);
            continue;
        }
        fillRect(x - 16.0f, y - 51.0f, 15.0f, 54.0f, 0xFF38628Au);
        fillRect(x + 1.0f, y - 51.0f, 15.0f, 54.0f, 0xFF38628Au);
        fillRect(x - 16.0f, y - 51.0f, 32.0f, 5.0f, 0xFF3AB9E0u);
        fillRect(x - 5.0f, y - 26.0f, 3.0f, 9.0f, 0xFFA8D9E8u);
        fillRect(x + 2.0f, y - 26.0f, 3.0f, 9.0f, 0xFFA8D9E8u);
        // Adding the index shifts each closet's phase by one radian, so neighbouring lights pulse
        // out of step.
        const float u = 0.5f * std::sin(3.0f * t + static_cast<float>(i)) + 0.5f;
        fillCircle(Vec2{x, y - 60.0f}, 3.0f, lerpColor(0xFF335A1Eu, 0xFF8AFF6Bu, u));
        view.addGlow(Vec2{x, y - 60.0f}, 16.0f, withAlpha(0xFF8AFF6Bu, 0.2f * u + 0.25f));
        if (near) strokeRect(Rect{x - 22.0f, y - 58.0f, 44.0f, 68.0f}, 2.0f, withAlpha(0xFF4DE1FFu, 0.4f * u + 0.6f));
    }
}

void drawTerminal(WorldView& view, const TileMap& map, const vxm::PlayerView& pv, const VisibleArea& area) {
    // Culled with a margin of 160, which is wider than the 104-unit ring drawn around y + 10.
    if (!map.hasTerminal || !lyingWithin(area, map.terminalPos, 160.0f)) return;
    const float t = view.clock;
    const float x = map.terminalPos.x;
    const float y = map.terminalPos.y;
    const bool near = pv.own.alive && distance(pv.own.movement.position, map.terminalPos) < kTerminalReach;
    const float d = std::sin(2.5f * t);
    const float o = y - 54.0f;
    strokeCircle(Vec2{x, y + 10.0f}, 104.0f, 2.0f, withAlpha(0xFF6AD7FFu, near ? 0.4f : (0.5f * d + 0.5f) * 0.05f + 0.1f));
    fillRect(x - 20.0f, o - 2.0f, 40.0f, 64.0f, 0xFF140F0Cu);
    fillRect(x - 18.0f, o, 36.0f, 60.0f, 0xFF45352Bu);
    fillRect(x - 14.0f, o + 5.0f, 28.0f, 24.0f, lerpColor(0xFF3A3A12u, 0xFFC3D639u, (0.5f * d + 0.5f) * 0.2f + 0.5f));
    fillCircle(Vec2{x, o + 17.0f}, 7.0f, 0xFF146A8Au);
    fillCircle(Vec2{x, o + 17.0f}, 5.5f, 0xFF6AD7FFu);
    fillRect(x - 12.0f, o + 35.0f, 24.0f, 4.0f, 0xFF271C16u);
    // Three lights run along twice a second.
    const int32_t lit = static_cast<int32_t>(static_cast<uint32_t>(truncToInt(2.0f * t)) % 3u);
    for (int32_t k = 0; k < 3; ++k)
        fillCircle(Vec2{x - 8.0f + 8.0f * static_cast<float>(k), o + 47.0f}, 2.2f, k == lit ? 0xFF6AD7FFu : 0xFF80665Au);
    view.addGlow(Vec2{x, o + 17.0f}, near ? 60.0f : 42.0f, withAlpha(0xFFC3D639u, 0.3f));
    drawTextCenteredShadow("SUPPLIES", x, o - 18.0f, 10.0f, withAlpha(0xFF6AD7FFu, 0.9f));
}

}  // namespace

bool lyingWithin(const VisibleArea& area, Vec2 p, float m) {
    return area.x0 - m < p.x && p.x < area.x1 + m && area.y0 - m < p.y && p.y < area.y1 + m;
}

void drawFixtures(WorldView& view, const TileMap& map, const vxm::PlayerView& playerView) {
    // The visible area is computed once and shared by all four passes. Each pass draws over the
    // ones before it.
    const VisibleArea area = view.visibleArea();
    drawSavePoints(view, map, playerView, area);
    drawRechargePoints(view, map, playerView, area);
    drawClosets(view, map, playerView, area);
    drawTerminal(view, map, playerView, area);
}
