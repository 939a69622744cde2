// Shapes several carnival drawers share: stars, convex shadows, curves of wire and balloons.
#include <algorithm>

#include "art/carnival/carnival_internal.h"

namespace art::carnival {

// Each of the five points is filled as two triangles fanned from the centre. They run to inner
// vertices set π/5 on either side of the tip, at 0.42 of the radius. With radius 10, the inner
// vertices sit 4.2 from the centre, and ten triangles are drawn in all.
void fillStar(Vec2 centre, float radius, float rotation, Color colour) {
    const float inner = 0.42f * radius;
    for (int32_t i = 0; i < 5; ++i) {
        const float a = rotation + kTwoPi * static_cast<float>(i) / 5.0f;
        const Vec2 outer{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
        const Vec2 before{centre.x + inner * std::cos(a - kPi / 5.0f), centre.y + inner * std::sin(a - kPi / 5.0f)};
        const Vec2 after{centre.x + inner * std::cos(a + kPi / 5.0f), centre.y + inner * std::sin(a + kPi / 5.0f)};
        fillTriangle(centre, before, outer, colour);
        fillTriangle(centre, outer, after, colour);
    }
}

namespace {

// This is the z component of (a−o)×(b−o). It is positive when o, a, b turn counterclockwise in a
// y-up frame and zero when they are collinear.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

}  // namespace

void fillConvexHull(const Vec2* points, int32_t count, Color colour) {
    // Only the first kMaxHullPoints points are read and the rest are ignored. Fewer than three
    // points draw nothing.
    const int32_t n = std::min(count, kMaxHullPoints);
    if (n < 3) return;
    Vec2 sorted[kMaxHullPoints];
    std::copy(points, points + n, sorted);
    // Monotone chain needs the points in lexicographic order, by x and then by y.
    std::sort(sorted, sorted + n, [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Monotone chain: the lower hull left to right, then the upper hull back.
    Vec2 hull[2 * kMaxHullPoints];
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0.0f) --k;
        hull[k++] = sorted[i];
    }
    // Setting lower to the lower hull's size plus one stops the pops from ever removing the lower
    // hull's last point. The loop starts at n−2 because sorted[n−1] already ends the lower hull.
    for (int32_t i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0.0f) --k;
        hull[k++] = sorted[i];
    }
    // The last point repeats the first.
    for (int32_t i = 1; i + 1 < k - 1; ++i) fillTriangle(hull[0], hull[i], hull[i + 1], colour);
}

// This is a quadratic Bézier with control point c. At t = 0.5 it gives a/4 + c/2 + b/4.
Vec2 curvePoint(Vec2 a, Vec2 c, Vec2 b, float t) {
    const float u = 1.0f - t;
    return {u * u * a.x + 2.0f * u * t * c.x + t * t * b.x, u * u * a.y + 2.0f * u * t * c.y + t * t * b.y};
}

// The curve is sampled at evenly spaced t and joined with straight lines. A segments value of zero
// or less draws nothing.
void drawCurve(Vec2 a, Vec2 c, Vec2 b, int32_t segments, float width, Color colour) {
    Vec2 prev = a;
    for (int32_t i = 1; i <= segments; ++i) {
        const Vec2 next = curvePoint(a, c, b, static_cast<float>(i) / static_cast<float>(segments));
        drawLine(prev, next, width, colour);
        prev = next;
    }
}

// The string is drawn first so the body covers its knot; it runs 2.4 radii from the centre along
// dir. The lighter circle is shifted up-left over the darker one, leaving a dark rim at the lower
// right under a faint highlight.
void drawBalloon(Vec2 centre, float radius, Color colour, float alpha, Vec2 dir) {
    drawLine(centre, along(centre, dir, 2.4f * radius), 1.0f, withAlpha(kStringColour, 0.45f * alpha));
    fillCircle(centre, radius, withAlpha(scaleColor(colour, 0.7f), alpha));
    fillCircle(Vec2{centre.x - 0.12f * radius, centre.y - 0.12f * radius}, 0.84f * radius, withAlpha(colour, alpha));
    fillCircle(Vec2{centre.x - 0.38f * radius, centre.y - 0.38f * radius}, 0.26f * radius,
               withAlpha(kWhite, 0.45f * alpha));
}

}  // namespace art::carnival
