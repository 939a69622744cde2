// The traffic layer over the installations: tyre tracks, rovers and the colonists in their suits.
// Shadows fall toward +x and +y like every shadow of the colony.
#include <algorithm>
#include <cmath>

#include "art/asteroid/asteroid_art_class.h"

namespace art {

using namespace asteroid;

namespace {

// Same strict widened-rectangle test as removeOutside uses in the traffic step.
bool insideArea(const VisibleArea& a, float x, float y, float margin) {
    return a.x0 - margin < x && x < a.x1 + margin && a.y0 - margin < y && y < a.y1 + margin;
}

}  // namespace

// Tracks go down first so vehicles and colonists cover them. Entities live up to 900 or 700 units
// outside the view but are drawn only within 60.
void AsteroidArt::drawTraffic(const ArtView& view) const {
    drawRoverTracks(view);
    for (const Rover& r : rovers)
        if (insideArea(view.area, r.x, r.y, 60.0f)) drawRover(view, r);
    for (const Walker& w : walkers)
        if (insideArea(view.area, w.x, w.y, 60.0f)) drawWalkerGroup(view, w);
}

void AsteroidArt::drawRoverTracks(const ArtView& view) const {
    (void)view;
    for (const Rover& r : rovers) {
        const float a = std::min(r.fade, 1.0f);
        for (int32_t i = 1; i < r.trailCount; ++i) {
            // The ring is walked backwards from the head, so the index must wrap upward.
            const Vec2 p1 = r.trail[static_cast<size_t>(wrapIndex(r.trailHead - i, kTrailLength))];
            const Vec2 p0 = r.trail[static_cast<size_t>(wrapIndex(r.trailHead - i - 1, kTrailLength))];
            const Vec2 n = normalizeVec2(vsub(p1, p0));
            const Vec2 o{-n.y * 9.0f, n.x * 9.0f};
            // Older segments are fainter: i = 1 gives 0.975 × 0.28 ≈ 0.27 and i = 10 gives 0.21,
            // both times the rover's fade.
            const Color c = withAlpha(kShadow, (1.0f - static_cast<float>(i) / 40.0f) * 0.28f * a);
            drawLine(vadd(p0, o), vadd(p1, o), 3.0f, c);
            drawLine(vsub(p0, o), vsub(p1, o), 3.0f, c);
        }
    }
}

void AsteroidArt::drawRover(const ArtView& view, const Rover& r) const {
    const float a = std::min(r.fade, 1.0f);
    const float theta = std::atan2(r.dirY, r.dirX);
    const Vec2 dir{r.dirX, r.dirY};
    const Vec2 side{-r.dirY, r.dirX};
    const Vec2 body{r.x, r.y + 0.6f * std::sin(9.0f * r.age)};
    // point(f, l) maps f units along dir and l units along side from the bobbing body centre.
    auto point = [&](float f, float l) { return vadd(body, vadd(vscale(dir, f), vscale(side, l))); };

    // Drawn back to front: a shadow offset by (5, 4), six wheels at f = -12, 0, 12 and l = ±12,
    // then the body and its parts.
    fillRotatedRect(vadd(body, Vec2{5.0f, 4.0f}), 32.0f, 22.0f, theta, withAlpha(kShadow, 0.5f * a));
    for (const float f : {-12.0f, 0.0f, 12.0f})
        for (const float l : {-12.0f, 12.0f}) fillRotatedRect(point(f, l), 9.0f, 5.0f, theta, withAlpha(0xFF282320u, a));
    fillRotatedRect(body, 32.0f, 20.0f, theta, withAlpha(0xFFC7BFB9u, a));
    fillRotatedRect(point(-5.0f, 0.0f), 18.0f, 16.0f, theta, withAlpha(0xFF58321Fu, a));
    fillRotatedRect(point(-5.0f, 0.0f), 1.2f, 16.0f, theta, withAlpha(0xFFA06A4Au, a));
    fillRotatedRect(point(10.0f, 0.0f), 9.0f, 16.0f, theta, withAlpha(0xFF92867Eu, a));
    fillRotatedRect(point(12.0f, 0.0f), 3.0f, 13.0f, theta, withAlpha(0xFF30221Au, a));

    const Vec2 antenna = point(-12.0f, 6.0f);
    drawLine(antenna, vadd(antenna, Vec2{9.0f, 7.0f}), 1.0f, withAlpha(kShadow, 0.5f * a));
    fillCircle(antenna, 1.5f, withAlpha(0xFFBDB2AAu, a));

    // A short orange flash once every 1/1.3 s.
    const float beacon = std::fmod(static_cast<float>(r.seed % 100) * 0.01f + view.clock * 1.3f, 1.0f);
    // seed % 100 shifts each rover's cycle by up to 0.99, so rovers flash out of step. The lamp is
    // lit for the first 0.2 of each cycle, about 0.15 s.
    fillCircle(point(-2.0f, 7.0f), 1.6f, withAlpha(beacon < 0.2f ? 0xFF2EB0FFu : 0xFF10405Au, a));

    fillCircle(point(16.0f, 5.0f), 1.6f, withAlpha(0xFFBAE6FFu, a));
    fillCircle(point(16.0f, -5.0f), 1.6f, withAlpha(0xFFBAE6FFu, a));
    view.addGlow(point(34.0f, 0.0f), 26.0f, withAlpha(0xFFBAE6FFu, 0.14f * a));

    // Dust puffs that grow and fade behind the rear wheels twice a second.
    for (int32_t j = 0; j < 2; ++j) {
        // t runs from 0 to 1 twice per second of age, with the second puff half a cycle behind. As
        // t grows, a puff moves from 18 to 26 units back, grows from radius 3 to 7 and fades from
        // 0.3 to 0.
        const float t = std::fmod(2.0f * r.age + 0.5f * static_cast<float>(j), 1.0f);
        fillCircle(point(-(18.0f + 8.0f * t), j == 0 ? -12.0f : 12.0f), 3.0f + 4.0f * t,
                   withAlpha(0xFF7C868Au, 0.3f * (1.0f - t) * a));
    }
}

void AsteroidArt::drawWalkerGroup(const ArtView& view, const Walker& w) const {
    const float a = std::min(w.fade, 1.0f);
    const float h = std::atan2(w.dirY, w.dirX);
    const Vec2 dir{w.dirX, w.dirY};
    const Vec2 side{-w.dirY, w.dirX};
    const bool paused = w.pause > 0.0f;
    for (int32_t m = 0; m < w.members; ++m) {
        const float fm = static_cast<float>(m);
        // The others follow the leader in a loose file.
        const Vec2 position = vadd(vsub(Vec2{w.x, w.y}, vscale(dir, 17.0f * fm)), vscale(side, 7.0f * std::sin(2.3f * fm)));
        // Each member's stride runs 0.37π ahead of the previous one, so hops do not coincide. The
        // hop height spans 0 to 7, and legs swing at twice the hop rate.
        const float p = (0.37f * fm + w.stridePhase) * kPi;
        const float hop = paused ? 0.0f : 7.0f * std::fabs(std::sin(p));
        // A pausing colonist looks around.
        const float heading = paused ? h + 2.0f * std::sin(0.7f * view.clock + fm) : h;
        drawColonist(position, heading, hop, 2.0f * p, w.seed + m, a);
    }
}

// k scales the whole figure, so a hop of s = 7 gives k ≈ 1.245. The boots sit 2.4 to each side and
// swing ±3.2 in opposite directions along the facing. Each later layer covers the earlier ones.
void AsteroidArt::drawColonist(Vec2 p, float theta, float s, float phi, int32_t id, float alpha) {
    static constexpr Color kStripes[4] = {0xFF3D8AFFu, 0xFFFF9B3Du, 0xFF5E4AFFu, 0xFF3DD2FFu};
    const float c = std::cos(theta);
    const float n = std::sin(theta);
    const Vec2 f{c, n};
    const Vec2 sd{-n, c};
    const float k = 1.0f + 0.035f * s;  // the figure grows a little at the top of a hop
    const float w = 3.2f * std::sin(phi);
    const Color g = withAlpha(0xFFBAB0A9u, alpha);
    const Color white = withAlpha(0xFFEEE9E6u, alpha);

    // The shadow slides away from the figure as it hops.
    fillEllipse(p.x + 2.0f + 0.75f * s, p.y + 2.0f + 0.6f * s, 6.5f - 0.2f * s, 5.5f - 0.2f * s, withAlpha(kShadow, 0.55f * alpha));

    fillRotatedRect(vadd(p, vscale(vadd(vscale(f, w), vscale(sd, 2.4f)), k)), 4.4f * k, 3.0f * k, theta, g);
    fillRotatedRect(vadd(p, vscale(vsub(vscale(f, -w), vscale(sd, 2.4f)), k)), 4.4f * k, 3.0f * k, theta, g);

    const float wa = 0.8f * w;  // arms swing against the boots
    drawLine(vadd(p, vscale(sd, 4.6f * k)), vadd(p, vscale(vsub(vscale(sd, 5.4f), vscale(f, wa)), k)), 2.4f * k, white);
    drawLine(vsub(p, vscale(sd, 4.6f * k)), vadd(p, vscale(vsub(vscale(f, wa), vscale(sd, 5.4f)), k)), 2.4f * k, white);

    fillRotatedRect(p, 6.0f * k, 11.0f * k, theta, g);
    fillRotatedRect(vsub(p, vscale(f, 0.4f * k)), 5.0f * k, 10.0f * k, theta, white);

    const Vec2 pack = vsub(p, vscale(f, 3.8f * k));
    fillRotatedRect(pack, 4.0f * k, 8.0f * k, theta, withAlpha(0xFFCFC8C3u, alpha));
    // id & 3 picks one of four stripes, so a group's members, with ids seed, seed + 1 and seed +
    // 2, never share one.
    fillRotatedRect(pack, 1.4f * k, 8.0f * k, theta, withAlpha(kStripes[id & 3], alpha));

    fillCircle(vadd(p, vscale(f, 0.8f * k)), 4.5f * k, g);
    fillCircle(vsub(vadd(p, vscale(f, 0.6f * k)), Vec2{0.4f * k, 0.4f * k}), 3.8f * k, white);

    fillCircle(vadd(p, vscale(f, 2.3f * k)), 2.6f * k, withAlpha(0xFF3AA2D9u, alpha));
    fillCircle(vadd(p, vscale(vsub(vscale(f, 2.6f), sd), k)), 0.8f * k, withAlpha(kWhite, 0.8f * alpha));
}

}  // namespace art
