// The life on the ground around the colony: rovers and groups of colonists spawned on open
// ground, steered around the installations and the level, and the landing pad's endless cycle.
// All randomness comes from the object's own xorshift generator, one step per draw in a fixed
// order, so the same level and the same frame steps give the same traffic.
#include <algorithm>
#include <cmath>

#include "art/asteroid/asteroid_art_class.h"

namespace art {

using namespace asteroid;

namespace {

// Keeps the order of the survivors, which is also their drawing order.
template <typename T>
void removeOutside(std::vector<T>& list, const VisibleArea& area, float margin) {
    // Drops every entry whose fade has reached zero or whose position is not strictly inside the
    // area widened by margin on all four sides, so an entry exactly on the widened edge counts as
    // outside.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const T& e) {
                                  const bool inside = area.x0 - margin < e.x && e.x < area.x1 + margin &&
                                                      area.y0 - margin < e.y && e.y < area.y1 + margin;
                                  return e.fade <= 0.0f || !inside;
                              }),
               list.end());
}

// Seconds the pad stays in a phase. Phases 1 and 3 have fixed lengths that match the divisors in
// landerHeight. Phases 0 and 2 last the wait drawn when they began.
float phaseLength(int32_t phase, float wait) {
    switch (phase) {
    case 1:
        return 7.0f;
    case 3:
        return 8.0f;
    default:
        return wait;
    }
}

}  // namespace

// One xorshift step, then the low 24 bits are scaled by 2^-24, giving [0, 1) in steps of 2^-24.
// The largest, 0xFFFFFF, maps to about 0.99999994, so floor(4 * u) never reaches 4.
float AsteroidArt::nextUnit() {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return static_cast<float>(rng & 0xFFFFFFu) * 5.9604645e-8f;
}

// Every attempt spends exactly two draws, hit or miss, and at most 24 attempts are made. On
// failure it returns false and leaves point untouched, and the caller then skips the spawn.
bool AsteroidArt::findSpawnPoint(const ArtView& view, bool initial, float threshold, Vec2& point) {
    const VisibleArea& a = view.area;
    for (int32_t attempt = 0; attempt < 24; ++attempt) {
        const float u1 = nextUnit();
        const float u2 = nextUnit();
        Vec2 p;
        if (initial) {
            p = Vec2{a.x0 + u1 * (a.x1 - a.x0), a.y0 + u2 * (a.y1 - a.y0)};
        } else {
            // u1 picks the edge and u2 the place along it: u1 = 0.6 gives floor(2.4) = 2, a point
            // 60 units past the y0 edge at x0 plus u2 times the width.
            switch (static_cast<int32_t>(std::floor(4.0f * u1))) {
            case 0:
                p = Vec2{a.x0 - 60.0f, a.y0 + u2 * (a.y1 - a.y0)};
                break;
            case 1:
                p = Vec2{a.x1 + 60.0f, a.y0 + u2 * (a.y1 - a.y0)};
                break;
            case 2:
                p = Vec2{a.x0 + u2 * (a.x1 - a.x0), a.y0 - 60.0f};
                break;
            default:
                p = Vec2{a.x0 + u2 * (a.x1 - a.x0), a.y1 + 60.0f};
                break;
            }
        }
        if (isOpenGround(p, threshold)) {
            point = p;
            return true;
        }
    }
    return false;
}

namespace {

// Initial traffic faces anywhere; later arrivals head into the view within 0.6 radians of its
// centre.
float spawnHeading(const VisibleArea& a, Vec2 p, bool initial, float u) {
    if (initial) return kTwoPi * u;
    const float cx = (a.x0 + a.x1) * 0.5f;
    const float cy = (a.y0 + a.y1) * 0.5f;
    return std::atan2(cy - p.y, cx - p.x) + 1.2f * u - 0.6f;
}

}  // namespace

void AsteroidArt::spawnRover(const ArtView& view, bool initial) {
    Vec2 p;
    // A failed search returns before the heading, speed and seed draws, so it uses only the
    // search's draws.
    if (!findSpawnPoint(view, initial, 0.95f, p)) return;
    const float angle = spawnHeading(view.area, p, initial, nextUnit());
    Rover r;
    r.x = p.x;
    r.y = p.y;
    r.dirX = std::cos(angle);
    r.dirY = std::sin(angle);
    r.speed = 34.0f + 18.0f * nextUnit();
    r.seed = static_cast<int32_t>(nextUnit() * 1000000.0f);
    r.fade = 1.0f;
    r.age = 0.0f;
    r.trail[0] = p;
    // The trail ring starts with the spawn point in slot 0, and trailHead is the next slot to
    // write.
    r.trailHead = 1;
    r.trailCount = 1;
    rovers.push_back(r);
}

void AsteroidArt::spawnWalker(const ArtView& view, bool initial) {
    Vec2 p;
    if (!findSpawnPoint(view, initial, 0.95f, p)) return;
    Walker w;
    const float angle = spawnHeading(view.area, p, initial, nextUnit());
    w.x = p.x;
    w.y = p.y;
    w.dirX = std::cos(angle);
    w.dirY = std::sin(angle);
    w.speed = 20.0f + 10.0f * nextUnit();
    // -2.6u lies in (-2.6, 0] and trunc rounds toward zero, so members is 1, 2 or 3. For example,
    // u = 0.5 gives -1.3, which truncates to -1, giving two members.
    w.members = 1 - static_cast<int32_t>(std::trunc(-2.6f * nextUnit()));
    w.stridePhase = 4.0f * nextUnit();
    w.walkTimer = 3.0f + 7.0f * nextUnit();
    w.seed = static_cast<int32_t>(nextUnit() * 1000000.0f);
    w.fade = 1.0f;
    w.pause = 0.0f;
    walkers.push_back(w);
}

// Keeps heading if the probe lookahead ahead is open ground. Otherwise it tries turns of ±1, ±2
// and ±3.4 turnStep, positive first, and takes the first open one as a unit vector. It returns
// false with heading unchanged when all seven probes are blocked.
bool AsteroidArt::steer(Vec2 position, Vec2& heading, float lookahead, float turnStep) const {
    if (isOpenGround(vadd(position, vscale(heading, lookahead)), 0.9f)) return true;
    const float base = std::atan2(heading.y, heading.x);
    const float offsets[6] = {turnStep, -turnStep, 2.0f * turnStep, -2.0f * turnStep, 3.4f * turnStep, -3.4f * turnStep};
    for (const float offset : offsets) {
        const Vec2 candidate{std::cos(base + offset), std::sin(base + offset)};
        if (isOpenGround(vadd(position, vscale(candidate, lookahead)), 0.9f)) {
            heading = candidate;
            return true;
        }
    }
    return false;
}

void AsteroidArt::stepTraffic(const ArtView& view) {
    // A negative or non-finite step counts as none.
    const float dt = view.dt > 0.0f ? std::min(view.dt, 0.1f) : 0.0f;

    for (Rover& r : rovers) {
        // A fade below 1 marks a leaving rover: it stops moving and loses 0.8 per second, so from
        // 0.99 it lasts about 1.24 s before removeOutside drops it.
        if (r.fade < 1.0f) {
            r.fade -= 0.8f * dt;
            continue;
        }
        Vec2 heading{r.dirX, r.dirY};
        if (!steer(Vec2{r.x, r.y}, heading, 70.0f, 0.5f)) r.fade = 0.99f;  // still moves this frame
        r.dirX = heading.x;
        r.dirY = heading.y;
        r.age += dt;
        r.x += r.dirX * r.speed * dt;
        r.y += r.dirY * r.speed * dt;
        const Vec2 newest = r.trail[static_cast<size_t>(wrapIndex(r.trailHead + kTrailLength - 1, kTrailLength))];
        // A point is added only once the rover is more than 14 units (196 squared) from the newest
        // one, so trail spacing does not depend on frame rate.
        if (r.trailCount == 0 || squaredDistance(Vec2{r.x, r.y}, newest) > 196.0f) {
            r.trail[static_cast<size_t>(r.trailHead)] = Vec2{r.x, r.y};
            // Once trailCount reaches kTrailLength, the head overwrites the oldest point.
            r.trailHead = (r.trailHead + 1) % kTrailLength;
            r.trailCount = std::min(r.trailCount + 1, kTrailLength);
        }
    }
    removeOutside(rovers, view.area, 900.0f);

    for (Walker& w : walkers) {
        if (w.fade < 1.0f) {
            w.fade -= dt;
            continue;
        }
        // A pause freezes position, stride and walk timer.
        if (w.pause > 0.0f) {
            w.pause -= dt;
            continue;
        }
        Vec2 heading{w.dirX, w.dirY};
        if (!steer(Vec2{w.x, w.y}, heading, 40.0f, 0.7f)) w.fade = 0.99f;
        w.dirX = heading.x;
        w.dirY = heading.y;
        w.x += w.dirX * w.speed * dt;
        w.y += w.dirY * w.speed * dt;
        w.stridePhase += 1.7f * dt;
        w.walkTimer -= dt;
        // When a walk ends, the next one lasts 6 to 14 s and the pause 1.5 to 4 s. The pause takes
        // effect next frame.
        if (w.walkTimer <= 0.0f) {
            w.walkTimer = 6.0f + 8.0f * nextUnit();
            w.pause = 1.5f + 2.5f * nextUnit();
        }
    }
    removeOutside(walkers, view.area, 700.0f);

    // A skipped spawn still spends its timer and its draw, so the stream stays in step.
    roverTimer -= dt;
    // Rovers are tried every 7 to 15 s and walkers every 5 to 11 s, each only below its cap.
    if (roverTimer <= 0.0f) {
        roverTimer = 7.0f + 8.0f * nextUnit();
        if (rovers.size() < kMaxRovers) spawnRover(view, false);
    }
    walkerTimer -= dt;
    if (walkerTimer <= 0.0f) {
        walkerTimer = 5.0f + 6.0f * nextUnit();
        if (walkers.size() < kMaxWalkers) spawnWalker(view, false);
    }

    // The landing cycle runs whether or not the level has a pad.
    padTime += dt;
    // Phases run 0, 1, 2, 3 and back to 0. padTime restarts at zero, dropping any overshoot, and a
    // fresh 18 to 40 s wait is drawn only on entering phase 0 or 2.
    if (padTime > phaseLength(padPhase, padWait)) {
        padTime = 0.0f;
        padPhase = (padPhase + 1) % 4;
        if (padPhase == 0 || padPhase == 2) padWait = 18.0f + 22.0f * nextUnit();
    }
}

// Phase 1 climbs as 260 k² with k = padTime / 7, so the height is 65 at 3.5 s and 260 at 7 s.
// Phase 3 runs the same curve backwards over 8 s, clamped. Phases 0 and 2 give 0.
float AsteroidArt::landerHeight() const {
    if (padPhase == 1) {
        const float k = padTime / 7.0f;
        return 260.0f * k * k;
    }
    if (padPhase == 3) {
        const float k = 1.0f - std::min(std::max(padTime / 8.0f, 0.0f), 1.0f);
        return 260.0f * k * k;
    }
    return 0.0f;
}

}  // namespace art
