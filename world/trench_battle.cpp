// The battle around a level of THE TRENCHES: shell bursts, rockets coming in low from the sides
// and squads marching through the void until a shell finds them. Everything happens off the
// level (the void probes keep it there), is driven by the ambient random state and is drawn from
// hashes of each object's seed.
#include <algorithm>
#include <cmath>

#include "world/ambient_looks.h"
#include "world/builtin_look.h"

namespace {

// drawExplosion fades the crater out over the last 6 s of this same life, so it is gone before the
// explosion is removed.
constexpr float kExplosionLife = 26.0f;
constexpr float kRocketSpeed = 800.0f;
constexpr float kRocketPeak = 170.0f;  // height at launch; shadows fall by (0.42 H, 0.55 H)

// For the same k and seed this always gives the same value. Each piece, puff or soldier therefore
// keeps its place from frame to frame.
float h16of(int32_t k, uint32_t seed) { return h16(hash3(k, static_cast<int32_t>(seed & 0x7FFFu), static_cast<int32_t>(seed))); }

Vec2 along(Vec2 a, Vec2 b, float t) { return Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// The clamp keeps trail samples from before launch or after impact on the path's end points.
Vec2 rocketPoint(const TrenchRocket& r, float progress) { return along(r.start, r.target, std::clamp(progress, 0.0f, 1.0f)); }

// A cell range around the view, cut back to a sane size.
void cellSpan(float from, float to, int32_t& first, int32_t& last) {
    first = floorCell(from) - 1;
    last = floorCell(to) + 1;
    // Walks at most 2049 cells per axis, however far out the view is.
    if (last - first > 2048) last = first + 2048;
}

}  // namespace

void AmbientEffects::updateTrenches(float dt) {
    // Explosions age and are dropped once past their 26 s life.
    for (TrenchExplosion& e : explosions) e.age += dt;
    explosions.erase(std::remove_if(explosions.begin(), explosions.end(),
                                    [](const TrenchExplosion& e) { return e.age > kExplosionLife; }),
                     explosions.end());

    // New explosions go to the end of the list, so index the rockets instead of holding pointers.
    for (size_t i = 0; i < rockets.size(); ++i) {
        TrenchRocket& r = rockets[i];
        const float before = r.progress;
        r.progress += dt / r.timeFactor;
        // The impact fires once, on the update where progress crosses 1. timeFactor is the flight
        // time: for d = 1350 px, 1350 / 800 = 1.6875 s.
        if (before < 1.0f && r.progress >= 1.0f) addExplosion(r.target, 1.7f, 0);
    }
    // The trail stays 1.3 s after the impact.
    rockets.erase(std::remove_if(rockets.begin(), rockets.end(),
                                 [](const TrenchRocket& r) { return r.progress > 1.0f + 1.3f / r.timeFactor; }),
                  rockets.end());

    for (size_t i = 0; i < squads.size(); ++i) {
        TrenchSquad& s = squads[i];
        s.age += dt;
        // Presence below 1 marks a fading squad. It loses 2 per second, so from 0.99 it is gone in
        // about half a second, and it no longer moves or explodes.
        if (s.presence < 1.0f) {
            s.presence -= 2.0f * dt;
            continue;
        }
        // The void is probed 70 px ahead along the heading.
        if (!isVoidAround(Vec2{s.pos.x + s.heading.x * 70.0f, s.pos.y + s.heading.y * 70.0f}, 1)) {
            // Turn away from the level, the smaller turn first; fade out where it stands when boxed in.
            const float base = std::atan2(s.heading.y, s.heading.x);
            bool turned = false;
            // The turns tried are ±0.6 rad, then ±1.2 rad, keeping the first that leads into void.
            for (const float turn : {0.6f, -0.6f, 1.2f, -1.2f}) {
                const Vec2 h{std::cos(base + turn), std::sin(base + turn)};
                if (isVoidAround(Vec2{s.pos.x + h.x * 70.0f, s.pos.y + h.y * 70.0f}, 1)) {
                    s.heading = h;
                    turned = true;
                    break;
                }
            }
            if (!turned) s.presence = 0.99f;
        }
        // Squads march at 62 px/s.
        s.pos.x += s.heading.x * 62.0f * dt;
        s.pos.y += s.heading.y * 62.0f * dt;
        // When the fuse runs out, the squad becomes an explosion carrying its soldiers as pieces.
        // Presence 0 removes it in the sweep below.
        if (s.age > s.fuse) {
            addExplosion(s.pos, 1.35f, s.soldiers);  // changes only the explosions: s stays valid
            s.presence = 0.0f;
        }
    }
    const ViewRect v = view;
    squads.erase(std::remove_if(squads.begin(), squads.end(),
                                [&v](const TrenchSquad& s) {
                                    // Squads are also removed once more than 500 px outside the
                                    // view rectangle.
                                    return s.presence <= 0.0f || s.pos.x < v.x0 - 500.0f || s.pos.x > v.x1 + 500.0f ||
                                           s.pos.y < v.y0 - 500.0f || s.pos.y > v.y1 + 500.0f;
                                }),
                 squads.end());

    burstTimer -= dt;
    if (burstTimer <= 0.0f) {
        const float u1 = randomUnit();
        const float u2 = randomUnit();
        // Now and then a quick salvo.
        burstTimer = u1 < 0.25f ? 0.12f + u2 * (0.3f - 0.12f) : 0.6f + u2 * (2.1f - 0.6f);
        Vec2 spot;
        // When no spot is found, this gap passes without a burst.
        if (randomVoidSpot(spot, 90.0f, 2)) addExplosion(spot, randomRange(0.8f, 1.25f), 0);
    }

    rocketTimer -= dt;
    if (rocketTimer <= 0.0f) {
        rocketTimer = randomRange(4.0f, 9.0f);
        Vec2 target;
        // A failed search costs this rocket; the 4 to 9 s timer is already reset.
        if (randomVoidSpot(target, -40.0f, 2)) {
            const float u1 = randomUnit();
            const float u2 = randomUnit();
            const float u3 = randomUnit();
            float a = -0.45f + u2 * 0.9f;
            // a lies within 0.45 rad of horizontal. The start sits right of the target for u1 <
            // 0.5 and left of it after the flip by kPi.
            if (u1 >= 0.5f) a += kPi;
            const float d = 1200.0f + u3 * 300.0f;
            // Starting 1200 to 1500 px away, the flight takes 1.5 to 1.875 s at 800 px/s.
            rockets.push_back(TrenchRocket{Vec2{target.x + std::cos(a) * d, target.y + std::sin(a) * d}, target, 0.0f,
                                           d / kRocketSpeed});
        }
    }

    squadTimer -= dt;
    if (squadTimer <= 0.0f) {
        squadTimer = randomRange(9.0f, 17.0f);
        const bool fromLeft = randomUnit() < 0.5f;
        Vec2 start;
        bool found = false;
        // Up to 8 random heights are tried, 30 px outside the chosen edge. If none is in void, no
        // squad comes until the timer runs out again.
        for (int32_t attempt = 0; attempt < 8 && !found; ++attempt) {
            const float u = randomUnit();
            start = Vec2{fromLeft ? view.x0 - 30.0f : view.x1 + 30.0f, view.y0 + u * (view.y1 - view.y0)};
            found = isVoidAround(start, 1);
        }
        if (found) {
            (void)randomUnit();  // drawn and not used: the order of draws is fixed
            const float slope = randomRange(-0.25f, 0.25f);
            const Vec2 heading = normalizeVec2(Vec2{fromLeft ? 1.0f : -1.0f, slope});
            const float fuse = randomRange(3.5f, 7.0f);
            const uint32_t seed = stepRandom();
            // The low 24 bits over 2^24 give a fraction in [0, 1), so there are 3 to 5 soldiers.
            // For example, 0x800000 gives 0.5, and 3 + floor(1.5) = 4.
            const int32_t soldiers = 3 + static_cast<int32_t>(std::floor(3.0f * static_cast<float>(seed & 0xFFFFFFu) * (1.0f / 16777216.0f)));
            squads.push_back(TrenchSquad{start, heading, 0.0f, fuse, 1.0f, soldiers, seed});
        }
    }
}

// The layers are drawn in order, so later ones lie on top: the crater lasts the whole life, smoke
// 4.2 s, thrown earth 0.9 s and the fireball 0.55 s.
void drawExplosion(const TrenchExplosion& e) {
    const float a = e.age;
    const float s = e.size;
    const Vec2 p = e.pos;
    // The crater fades in between 0.08 s and 0.28 s and out over the last 6 s.
    const float crater = std::clamp((a - 0.08f) * 5.0f, 0.0f, 1.0f) * std::clamp((kExplosionLife - a) / 6.0f, 0.0f, 1.0f);
    if (crater > 0.0f) {
        fillEllipse(p.x - 1.5f, p.y - 1.5f, 25.0f * s, 18.0f * s, withAlpha(0xFF628A9Au, 0.55f * crater));
        fillEllipse(p.x, p.y, 23.0f * s, 16.5f * s, withAlpha(0xFF34424Eu, crater));
        fillEllipse(p.x + 2.0f, p.y + 2.0f, 15.0f * s, 10.0f * s, withAlpha(0xFF20262Eu, crater));
    }
    if (a < 4.2f) {  // smoke drifting with the wind
        for (int32_t i = 0; i < 5; ++i) {
            // Puff i starts 0.12 i s later and grows over 3.8 s.
            const float f = std::clamp((a - 0.12f * static_cast<float>(i)) / 3.8f, 0.0f, 1.0f);
            if (f == 0.0f) continue;
            const float angle = kTwoPi * h16of(i + 30, e.seed);
            const float open = 1.0f - std::clamp(2.0f * f, 0.0f, 1.0f);
            // The spread rises from zero to full by f = 0.5. At f = 0.25, open is 0.5 and the
            // spread factor is 0.75.
            const float spread = (10.0f + 14.0f * h16of(i + 35, e.seed)) * (1.0f - open * open);
            // At full f a puff has drifted 51 px right and 12 px up.
            const Vec2 c{p.x + std::cos(angle) * spread + 0.85f * 60.0f * f, p.y + std::sin(angle) * spread - 0.2f * 60.0f * f};
            fillCircle(c, (13.0f + 30.0f * f) * s, withAlpha(0xFF42484Cu, (1.0f - f) * 0.5f));
        }
    }
    if (a < 0.9f) {  // thrown earth and, for a squad, its tumbling pieces
        const float g = a / 0.9f;
        // out eases toward 1 (0.75 at g = 0.5). lift rises and falls, peaking at mid-flight.
        const float out = 1.0f - (1.0f - g) * (1.0f - g);
        const float lift = std::sin(g * kPi);
        for (int32_t i = 0; i < 10; ++i) {
            const float angle = kTwoPi * h16of(i, e.seed);
            const float dist = (40.0f + 70.0f * h16of(i + 10, e.seed)) * s * out;
            const float h = (20.0f + 26.0f * h16of(i + 20, e.seed)) * lift;
            // Clods are drawn larger the higher they fly.
            const float r = (2.2f + 2.2f * h16of(i + 5, e.seed)) * (1.0f + 2.0f * h / 260.0f);
            const Vec2 ground{p.x + std::cos(angle) * dist, p.y + std::sin(angle) * dist};
            // The shadow falls by (0.42 h, 0.55 h), the same offset as the rockets' shadows.
            fillCircle(Vec2{ground.x + 0.42f * h, ground.y + 0.55f * h}, 0.8f * r, withAlpha(kBlack, 0.25f * (1.0f - g * g)));
            fillCircle(ground, r, withAlpha(0xFF2A3947u, 1.0f - g * g));
        }
        // At most 16 pieces are drawn, whatever the squad size.
        for (int32_t j = 0; j < e.pieces && j < 16; ++j) {
            const float angle = kTwoPi * h16of(j + 50, e.seed);
            const float dist = (30.0f + 50.0f * h16of(j + 60, e.seed)) * out;
            const float h = (30.0f + 20.0f * h16of(j + 70, e.seed)) * lift;
            const float k = 1.0f + 2.0f * h / 260.0f;
            const float spin = (9.0f + 6.0f * h16of(j + 80, e.seed)) * a;
            const Vec2 ground{p.x + std::cos(angle) * dist, p.y + std::sin(angle) * dist};
            fillRotatedRect(Vec2{ground.x + 0.42f * h, ground.y + 0.55f * h}, 11.0f * k, 6.0f * k, spin,
                            withAlpha(kBlack, 0.22f * (1.0f - g)));
            fillRotatedRect(ground, 11.0f * k, 6.0f * k, spin, withAlpha(0xFF333A6Bu, 1.0f - g));
        }
    }
    if (a < 0.55f) {  // the fireball
        const float g = a / 0.55f;
        fillCircle(p, (15.0f + 32.0f * g) * s, withAlpha(0xFF2B8AFFu, (1.0f - g) * 0.9f));
        fillCircle(p, (9.0f + 18.0f * g) * s, withAlpha(0xFF8AE3FFu, 1.0f - g));
    }
}

void drawSquad(const TrenchSquad& squad, float clock) {
    // The soldier count is also capped at 8 below.
    if (squad.soldiers < 1) return;
    const float k = std::clamp(squad.presence, 0.0f, 1.0f);
    const Vec2 d = squad.heading;
    // n is perpendicular to the heading and places the legs and arm line on either side.
    const Vec2 n{-d.y, d.x};
    const float angle = std::atan2(d.y, d.x);
    for (int32_t i = 0; i < squad.soldiers && i < 8; ++i) {
        // Soldiers are scattered in a 52 by 36 px box around the squad, fixed by its seed.
        const Vec2 p{squad.pos.x + (h16of(i, squad.seed) - 0.5f) * 52.0f, squad.pos.y + (h16of(i + 9, squad.seed) - 0.5f) * 36.0f};
        // w swings the two leg blocks up to 4 px in opposite directions along the heading.
        const float w = 4.0f * std::sin(1.9f * static_cast<float>(i) + 9.0f * clock);
        fillEllipse(p.x + 3.0f, p.y + 3.5f, 6.0f, 5.0f, withAlpha(kBlack, 0.25f * k));
        const Color legs = withAlpha(0xFF20222Eu, k);
        fillRotatedRect(Vec2{p.x + w * d.x + 2.2f * n.x, p.y + w * d.y + 2.2f * n.y}, 4.0f, 2.6f, angle, legs);
        fillRotatedRect(Vec2{p.x - w * d.x - 2.2f * n.x, p.y - w * d.y - 2.2f * n.y}, 4.0f, 2.6f, angle, legs);
        fillRotatedRect(Vec2{p.x - 0.5f * d.x, p.y - 0.5f * d.y}, 6.0f, 11.0f, angle, withAlpha(0xFF38407Au, k));
        fillRotatedRect(Vec2{p.x - 3.2f * d.x, p.y - 3.2f * d.y}, 3.0f, 6.0f, angle, withAlpha(0xFF2C3A5Au, k));
        drawLine(Vec2{p.x + 2.5f * d.x - 4.0f * n.x, p.y + 2.5f * d.y - 4.0f * n.y},
                 Vec2{p.x + 4.0f * d.x + 5.0f * n.x, p.y + 4.0f * d.y + 5.0f * n.y}, 1.6f, withAlpha(0xFF1F2122u, k));
        fillCircle(p, 3.6f, withAlpha(0xFF31354Au, k));
        fillCircle(Vec2{p.x - 0.9f, p.y - 0.9f}, 1.5f, withAlpha(0xFF4B526Au, k));
    }
}

void drawTrenchBackdrop(const AmbientEffects& ambient, const Camera& camera) {
    // The void cells around the view are drawn in world space. The transform is reset afterwards
    // for the drawing that follows.
    const TileMap& map = *ambient.map;
    setViewTransform(camera);
    int32_t row0, row1, col0, col1;
    cellSpan(ambient.view.y0, ambient.view.y1, row0, row1);
    cellSpan(ambient.view.x0, ambient.view.x1, col0, col1);
    for (int32_t row = row0; row <= row1; ++row)
        for (int32_t col = col0; col <= col1; ++col)
            if (map.tileAt(col, row) == TileVoid) drawTrenchGround(map, col, row, true);
    resetTransform();
}

void drawTrenchGroundLayer(const AmbientEffects& ambient, float clock) {
    // Explosions, squads and rocket shadows are drawn first, then an additive flash for each
    // explosion's first 0.16 s.
    for (const TrenchExplosion& e : ambient.explosions) drawExplosion(e);
    for (const TrenchSquad& s : ambient.squads) drawSquad(s, clock);
    for (const TrenchRocket& r : ambient.rockets) {
        if (r.progress >= 1.0f) continue;
        // The height falls from 170 to 0 over the flight, pulling the shadow in under the rocket.
        // At progress 0.5, h = 85 and the shadow sits (35.7, 46.75) away. The shadow also darkens
        // as the rocket falls.
        const float h = (1.0f - std::clamp(r.progress, 0.0f, 1.0f)) * kRocketPeak;
        const Vec2 c = rocketPoint(r, r.progress);
        fillRotatedRect(Vec2{c.x + 0.42f * h, c.y + 0.55f * h}, 24.0f, 5.5f,
                        std::atan2(r.target.y - r.start.y, r.target.x - r.start.x), withAlpha(kBlack, 0.22f + 0.18f * r.progress));
    }
    setBlendMode(BlendMode::Additive);
    for (const TrenchExplosion& e : ambient.explosions)
        if (e.age < 0.16f) drawGlow(e.pos, e.size * 130.0f, withAlpha(0xFFB0E9FFu, (1.0f - e.age / 0.16f) * 0.85f));
    resetBlendMode();
}

void drawTrenchRockets(const AmbientEffects& ambient, float clock) {
    for (const TrenchRocket& r : ambient.rockets) {
        const Vec2 u = normalizeVec2(Vec2{r.target.x - r.start.x, r.target.y - r.start.y});
        const Vec2 side{-u.y, u.x};
        // The smoke trail: where the rocket was b seconds ago, drifting and wobbling.
        for (int32_t k = 1; k <= 64; ++k) {
            // The 64 samples reach back 0.02 to 1.28 s. Samples before launch are skipped. After
            // impact, only older samples remain, so the trail drains within the 1.3 s before the
            // rocket is removed.
            const float b = 0.02f * static_cast<float>(k);
            const float c = r.progress - b / r.timeFactor;
            if (c < 0.0f || c > 1.0f) continue;
            // h is a sample's age fraction. Older smoke is wider and fainter and has drifted up to
            // 10.2 px right and 2.4 px up.
            const float h = b / 1.3f;
            const Vec2 at = rocketPoint(r, c);
            const float wobble = 3.0f * std::sin(40.0f * c);
            fillCircle(Vec2{at.x + 10.2f * h + wobble * side.x, at.y - 2.4f * h + wobble * side.y},
                       ((1.0f - c) * kRocketPeak / 260.0f + 1.0f) * (4.0f + 11.0f * h), withAlpha(0xFFCCD6DAu, (1.0f - h) * 0.2f));
        }
        if (r.progress >= 1.0f) continue;
        // Drawn larger while high.
        const float o = (1.0f - std::clamp(r.progress, 0.0f, 1.0f)) * kRocketPeak / 260.0f + 1.0f;
        const Vec2 p = rocketPoint(r, r.progress);
        const Vec2 d{u.x * o, u.y * o};
        const Vec2 n{side.x * o, side.y * o};
        // Maps local coordinates, fd along the flight and fn to the side, scaled by o, onto the
        // ground.
        auto at = [&](float fd, float fn) { return Vec2{p.x + fd * d.x + fn * n.x, p.y + fd * d.y + fn * n.y}; };
        // A flame behind the body reaches 19 to 29 px back, flickering with the clock.
        fillTriangle(at(-12.0f, 3.0f), at(-12.0f, -3.0f), at(-(24.0f + 5.0f * std::sin(40.0f * clock)), 0.0f), 0xFF4DC9FFu);
        fillQuad(at(-12.0f, 2.6f), at(9.0f, 2.6f), at(9.0f, -2.6f), at(-12.0f, -2.6f), 0xFFE2DAD5u);
        fillTriangle(at(9.0f, 2.6f), at(9.0f, -2.6f), at(15.0f, 0.0f), 0xFF2B39C0u);
        fillTriangle(at(-12.0f, 2.6f), at(-6.0f, 2.6f), at(-13.0f, 6.5f), 0xFFA6938Au);
        fillTriangle(at(-12.0f, -2.6f), at(-6.0f, -2.6f), at(-13.0f, -6.5f), 0xFFA6938Au);
    }
}
