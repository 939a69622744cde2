// The sea life's simulation: swimmers circling in open water, schools following their leaders,
// drifting jellyfish and darting shoals. All randomness comes from the object's own xorshift
// generator, one step per draw in a fixed order, so two clients on the same level with the same
// frames and camera see the same creatures.
#include <algorithm>
#include <bit>
#include <cmath>

#include "art/reef/reef_art_class.h"

namespace art {

using namespace reef;

namespace {

constexpr std::array<Color, ReefArt::kSchools> kSchoolColours = {0xFFC8B89Fu, 0xFF70B4C8u};
constexpr std::array<Color, 4> kDrifterColours = {0xFFE8A6F2u, 0xFFFFD8A6u, 0xFFA0C8FFu, 0xFFFFA6C8u};
constexpr std::array<Color, 4> kDarterColours = {0xFF4AD2F2u, 0xFFF2A84Au, 0xFF4A88F2u, 0xFFF0E89Au};

// The spans of two draws are the floats just below 1 and just above 0.7, as the looks were tuned.
const float kPulseSpan = std::bit_cast<float>(0x3F7FFFFEu);
const float kDarterTurnSpan = std::bit_cast<float>(0x3F333334u);

// A unit fraction u < 1 times four: 0 to 3.
inline size_t quarterIndex(float u) { return static_cast<size_t>(4.0f * u); }

// A drifter's visibility for a distance from the level: gone near it, full from 2.8 cells out.
float drifterVisibility(float distance) {
    const float q = std::clamp((distance - 1.3f) / 1.5f, 0.0f, 1.0f);
    return q * q * (3.0f - 2.0f * q);
}

}  // namespace

bool ReefArt::findSpawnPoint(const ArtView& view, float minimum, bool offScreen, Vec2& point) {
    // Off screen: a band from 80 to 460 units beyond the view; in view: at least 60 units inside.
    const float m = offScreen ? 460.0f : -60.0f;
    const VisibleArea& a = view.area;
    for (int32_t i = 0; i < 24; ++i) {
        const float ux = nextUnit();
        const float x = (a.x0 - m) + ux * ((a.x1 + m) - (a.x0 - m));
        const float uy = nextUnit();
        const float y = (a.y0 - m) + uy * ((a.y1 + m) - (a.y0 - m));
        if (offScreen && insideView(view, x, y, 80.0f)) continue;
        if (sampleDistance(Vec2{x, y}) >= minimum + 0.6f) {
            point = Vec2{x, y};
            return true;
        }
    }
    return false;
}

void ReefArt::spawnCreatures(const ArtView& view) {
    for (int32_t i = 0; i < 3; ++i) {
        ReefSwimmer& s = swimmers[static_cast<size_t>(i)];
        const float us = nextUnit();
        s.speed = 70.0f + 25.0f * us;
        const float uz = nextUnit();
        s.size = 100.0f + 28.0f * uz;
        s.turnRate = 0.9f;
        s.lookAhead = 150.0f;
        s.clearance = 2.6f;
        // The third shark starts out of sight and swims in later.
        spawnSwimmer(view, s, i == 2);
    }
    ReefSwimmer& ray = swimmers[3];
    ray.speed = 42.0f;
    ray.turnRate = 0.45f;
    ray.size = 140.0f;
    ray.lookAhead = 200.0f;
    ray.clearance = 3.4f;
    spawnSwimmer(view, ray, false);
    ReefSwimmer& turtle = swimmers[4];
    turtle.speed = 30.0f;
    turtle.turnRate = 0.6f;
    turtle.size = 56.0f;
    turtle.lookAhead = 110.0f;
    turtle.clearance = 2.6f;
    spawnSwimmer(view, turtle, false);

    for (size_t i = 0; i < schools.size(); ++i) {
        ReefSchool& school = schools[i];
        ReefSwimmer& leader = school.leader;
        leader.speed = 58.0f;
        leader.turnRate = 1.3f;
        leader.lookAhead = 150.0f;
        leader.clearance = 3.2f;
        school.colour = kSchoolColours[i];
        const float ut = nextUnit();
        school.turnTimer = 4.0f + 5.0f * ut;
        spawnSwimmer(view, leader, false);
        const float ch = std::cos(leader.heading);
        const float sh = std::sin(leader.heading);
        for (ReefSchoolFish& f : school.fish) {
            const float ua = nextUnit();
            f.offsetAlong = 120.0f * ua - 60.0f;
            const float ub = nextUnit();
            // The formation narrows towards its front and back.
            f.offsetAcross = (1.0f - 0.006f * std::fabs(f.offsetAlong)) * (56.0f * ub - 28.0f);
            const float us = nextUnit();
            f.size = 8.0f + 3.0f * us;
            const float uf = nextUnit();
            f.followRate = 1.8f + 1.8f * uf;
            f.x = leader.x + (f.offsetAlong * ch - f.offsetAcross * sh);
            f.y = leader.y + (f.offsetAlong * sh + f.offsetAcross * ch);
            f.heading = leader.heading;
        }
    }
    for (ReefDrifter& d : drifters) spawnDrifter(view, d, false);
}

void ReefArt::spawnSwimmer(const ArtView& view, ReefSwimmer& s, bool offScreen) {
    Vec2 p;
    // No water found: an alive swimmer keeps swimming where it is.
    if (!findSpawnPoint(view, s.clearance, offScreen, p)) return;
    Vec2 c;
    if (!findSpawnPoint(view, s.clearance, false, c)) {
        const float u = nextUnit();
        const float a = kTwoPi * u;
        c = Vec2{p.x + 300.0f * std::cos(a), p.y + 300.0f * std::sin(a)};
    }
    s.x = p.x;
    s.y = p.y;
    s.centreX = c.x;
    s.centreY = c.y;
    s.orbitRadius = std::clamp(std::sqrt(squaredDistance(p, c)), 180.0f, 520.0f);
    const float u = nextUnit();
    s.orbitSign = u < 0.5f ? 1.0f : -1.0f;
    // The tangent of the circle in the direction it goes round.
    const Vec2 d = normalizeVec2(sub(c, p));
    s.heading = std::atan2(d.x * s.orbitSign, -d.y * s.orbitSign);
    s.fade = offScreen ? 1.0f : 0.0f;
    s.alive = true;
}

void ReefArt::steerSwimmer(const ArtView& view, ReefSwimmer& s, float dt) {
    if (s.alive && !insideView(view, s.x, s.y, 900.0f)) {
        spawnSwimmer(view, s, true);
    } else if (!s.alive) {
        spawnSwimmer(view, s, initialised);
    }
    if (!s.alive) return;

    const float dx = s.centreX - s.x;
    const float dy = s.centreY - s.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // On top of its centre it steers as if the centre lay towards +x.
    const float nx = d > 1.0f ? dx / d : 1.0f;
    const float ny = d > 1.0f ? dy / d : 0.0f;
    const float t = std::clamp((d - s.orbitRadius) / s.orbitRadius, -0.8f, 0.8f);
    const float k = s.orbitSign;
    // Pulled in or out towards the circle, and round it.
    Vec2 w{nx * t - ny * k, ny * t + nx * k};

    const Vec2 position{s.x, s.y};
    const Vec2 probe{s.x + s.lookAhead * std::cos(s.heading), s.y + s.lookAhead * std::sin(s.heading)};
    const float here = sampleDistance(position);
    const float ahead = sampleDistance(probe);
    if (ahead < s.clearance || here < s.clearance) {
        // Towards deeper water at the probe point; the circle's centre moves that way too.
        const Vec2 g = normalizeVec2(Vec2{sampleDistance(Vec2{probe.x + 26.0f, probe.y}) -
                                              sampleDistance(Vec2{probe.x - 26.0f, probe.y}),
                                          sampleDistance(Vec2{probe.x, probe.y + 26.0f}) -
                                              sampleDistance(Vec2{probe.x, probe.y - 26.0f})});
        s.centreX += g.x * 90.0f * dt;
        s.centreY += g.y * 90.0f * dt;
        w = Vec2{1.6f * g.x + 0.3f * w.x, 1.6f * g.y + 0.3f * w.y};
    }
    if (w.x * w.x + w.y * w.y > 1e-6f) s.heading = turnToward(s.heading, std::atan2(w.y, w.x), s.turnRate * dt);
    s.x += std::cos(s.heading) * s.speed * dt;
    s.y += std::sin(s.heading) * s.speed * dt;
    s.age += dt;
    const float target = here >= s.clearance - 1.0f ? 1.0f : 0.0f;
    s.fade += (target - s.fade) * std::min(1.2f * dt, 1.0f);
}

void ReefArt::stepSchool(const ArtView& view, ReefSchool& school, float dt) {
    ReefSwimmer& leader = school.leader;
    // A leader that was gone or out of range takes its fish along at once.
    const bool snap = !(leader.alive && insideView(view, leader.x, leader.y, 900.0f));
    steerSwimmer(view, leader, dt);
    school.turnTimer -= dt;
    if (school.turnTimer <= 0.0f) {
        const float u = nextUnit();
        school.turnTimer = 5.0f + 6.0f * u;
        leader.orbitSign = -leader.orbitSign;
    }
    const float h = leader.heading;
    const float ch = std::cos(h);
    const float sh = std::sin(h);
    for (ReefSchoolFish& f : school.fish) {
        const float a = f.offsetAlong;
        const float b = f.offsetAcross;
        const Vec2 place{leader.x + a * ch - b * sh, leader.y + a * sh + b * ch};
        if (snap) {
            f.x = place.x;
            f.y = place.y;
        }
        const Vec2 o{f.x, f.y};
        const float k = std::min(dt * f.followRate, 1.0f);
        f.x = o.x + (place.x - o.x) * k;
        f.y = o.y + (place.y - o.y) * k;
        // Towards a point 24 units ahead of its place along the leader's heading.
        const float aim = std::atan2(place.y - o.y + 24.0f * sh, place.x - o.x + 24.0f * ch);
        f.heading = turnToward(f.heading, aim, 5.0f * dt);
    }
}

void ReefArt::stepDrifters(const ArtView& view, float dt) {
    const float k = std::min(0.8f * dt, 1.0f);
    for (ReefDrifter& d : drifters) {
        if (!d.alive || !insideView(view, d.x, d.y, 700.0f)) spawnDrifter(view, d, true);
        d.phase += d.pulseRate * dt;
        // 0.4 of its velocity between pulses, 1.3 times it at the height of one.
        const float step = (std::max(std::sin(d.phase), 0.0f) * 0.9f + 0.4f) * dt;
        d.x += d.velocityX * step;
        d.y += d.velocityY * step;
        d.fade += (drifterVisibility(sampleDistance(Vec2{d.x, d.y})) - d.fade) * k;
    }
}

void ReefArt::spawnDrifter(const ArtView& view, ReefDrifter& d, bool offScreen) {
    Vec2 p;
    if (!findSpawnPoint(view, 1.8f, offScreen, p)) return;
    d.x = p.x;
    d.y = p.y;
    const float ua = nextUnit();
    const float a = kTwoPi * ua;
    const float uv = nextUnit();
    const float v = 8.0f + 10.0f * uv;
    d.velocityX = v * std::cos(a);
    d.velocityY = v * std::sin(a);
    const float up = nextUnit();
    d.phase = kTwoPi * up;
    const float ur = nextUnit();
    d.pulseRate = 1.6f + kPulseSpan * ur;
    const float us = nextUnit();
    d.size = 7.0f + 6.0f * us;
    const float uc = nextUnit();
    d.colour = kDrifterColours[quarterIndex(uc)];
    // One placed in view shows at once at the visibility it would settle to there.
    d.fade = offScreen ? 0.0f : drifterVisibility(sampleDistance(p));
    d.alive = true;
}

void ReefArt::stepDarters(float dt, const ArtView& view) {
    for (ReefDarterShoal& s : darters) {
        if (!s.alive) continue;
        s.age += dt;
        s.turnTimer -= dt;
        if (s.turnTimer <= 0.0f) {
            const float ut = nextUnit();
            s.turnTimer = 0.4f + 1.1f * ut;
            const float ua = nextUnit();
            const float a = 1.6f * ua - 0.8f;
            const float ca = std::cos(a);
            const float sa = std::sin(a);
            const float dx = s.dirX * ca - s.dirY * sa;
            const float dy = s.dirY * ca + s.dirX * sa;
            s.dirX = dx;
            s.dirY = dy;
            const float us = nextUnit();
            s.speed = 100.0f + 140.0f * us;
        }
        s.x += s.dirX * s.speed * dt;
        s.y += s.dirY * s.speed * dt;
        // It gets its first second to swim into view.
        if (s.age > 1.0f && !insideView(view, s.x, s.y, 120.0f)) s.alive = false;
    }
}

void ReefArt::spawnDarterShoal(const ArtView& view, ReefDarterShoal& s) {
    const VisibleArea& v = view.area;
    const float ue = nextUnit();
    const size_t edge = quarterIndex(ue);
    const float b = nextUnit();
    Vec2 start;
    switch (edge) {
    case 0: start = Vec2{v.x0 - 40.0f, v.y0 + b * (v.y1 - v.y0)}; break;
    case 1: start = Vec2{v.x1 + 40.0f, v.y0 + b * (v.y1 - v.y0)}; break;
    case 2: start = Vec2{v.x0 + b * (v.x1 - v.x0), v.y0 - 40.0f}; break;
    default: start = Vec2{v.x0 + b * (v.x1 - v.x0), v.y1 + 40.0f}; break;
    }
    const float ugx = nextUnit();
    const float gx = (v.x0 + 200.0f) + ugx * ((v.x1 - 200.0f) - (v.x0 + 200.0f));
    const float ugy = nextUnit();
    const float gy = (v.y0 + 150.0f) + ugy * ((v.y1 - 150.0f) - (v.y0 + 150.0f));
    const Vec2 d = normalizeVec2(Vec2{gx - start.x, gy - start.y});
    s.x = start.x;
    s.y = start.y;
    s.dirX = d.x;
    s.dirY = d.y;
    const float us = nextUnit();
    s.speed = 130.0f + 70.0f * us;
    const float ut = nextUnit();
    s.turnTimer = 0.5f + kDarterTurnSpan * ut;
    const float uc = nextUnit();
    s.count = 3 + static_cast<int32_t>(quarterIndex(uc));
    const float ud = nextUnit();
    s.seed = static_cast<int32_t>(1000000.0f * ud) + 1;
    const float uk = nextUnit();
    s.colour = kDarterColours[quarterIndex(uk)];
    s.age = 0.0f;
    s.alive = true;
}

}  // namespace art
