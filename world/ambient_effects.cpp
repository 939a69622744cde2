/*
 * Holds the ambient effects' state and advances it once per frame through update. update binds the
 * effects to one theme and level, resets everything when either changes, and hands a clamped step
 * to the theme's updaters. Sparks and flashes fall and age here, and theme 0 picks a lit room in
 * view to flicker. Trench explosions are queued up to a cap. Every random choice comes from the
 * one state rng, so the order of draws decides each outcome.
 */
#include "world/ambient_effects.h"

#include <algorithm>
#include <cmath>

#include "world/level_theme.h"

namespace {

// Removes the records whose life ran out, keeping the others in order.
template <typename T>
void dropDead(std::vector<T>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const T& e) { return e.life <= 0.0f; }), list.end());
}

}  // namespace

// Xorshift with shifts 13, 17 and 5. rng must be nonzero for the sequence to move, since each step
// maps 0 to 0.
uint32_t AmbientEffects::stepRandom() {
    uint32_t x = rng;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rng = x;
    return x;
}

// Keeps the low 24 bits, which a float holds exactly, and scales by 2^-24. The result lies in [0,
// 1): 0xFFFFFF gives 16777215/16777216, never 1.
float AmbientEffects::randomUnit() {
    return static_cast<float>(stepRandom() & 0xFFFFFFu) * (1.0f / 16777216.0f);
}

// Gives [a, b) when a < b. Swapped bounds still work and give (b, a].
float AmbientEffects::randomRange(float a, float b) {
    const float u = randomUnit();
    return a + u * (b - a);
}

// Restarts every delay, so a new level waits 1 s before its first shower and 9 s before its first
// flicker. rng is not reset, so the random sequence runs on across levels.
void AmbientEffects::reset() {
    sparks.clear();
    flashes.clear();
    explosions.clear();
    rockets.clear();
    squads.clear();
    sparkTimer = 1.0f;
    flickerTimer = 9.0f;
    flickerRoom = -1;
    flickerAge = 0.0f;
    burstTimer = 0.6f;
    rocketTimer = 2.5f;
    squadTimer = 3.0f;
    chaseActive = 0;
    chaseHorizontal = 1;
    chaseRoad = 0;
    chasePos = 0.0f;
    chaseEnd = 0.0f;
    chaseDir = 1.0f;
    policeCount = 2;
    chaseSeed = 0;
    fireActive = 0;
    fireCol = 0;
    fireRow = 0;
    fireAge = 0.0f;
    fireDuration = 0.0f;
    chaseTimer = 4.0f;
    fireTimer = 2.0f;
}

void AmbientEffects::update(float dt, const LevelTheme& theme, const TileMap& level, const ViewRect& visible,
                            const std::vector<Vec2>& sparkSpots) {
    // No ambient object may survive into another level, nor into the other session's level when
    // the title demo and the played game take turns.
    if (&theme != boundTheme || level.seed != boundSeed || level.level != boundLevel) reset();
    // These fields are set only after the check above, so the check compares against the previous
    // frame's binding.
    boundTheme = &theme;
    map = &level;
    boundSeed = level.seed;
    boundLevel = level.level;
    view = visible;
    // A 2 s stall moves the effects as one 0.1 s step, and a negative step becomes 0.
    dt = std::clamp(dt, 0.0f, 0.1f);
    // Theme 1 gets no sparks, theme 2 adds the city effects, and any other id, 0 included, gets
    // sparks only.
    switch (theme.themeId) {
    case 1:
        updateTrenches(dt);
        break;
    case 2:
        updateSparks(dt, sparkSpots);
        updateCity(dt);
        break;
    default:
        updateSparks(dt, sparkSpots);
        break;
    }
}

void AmbientEffects::updateSparks(float dt, const std::vector<Vec2>& sparkSpots) {
    for (AmbientSpark& s : sparks) {
        // Gravity of 620 px/s² pulls down. y grows downward, so launch speeds of -270 to -40 make
        // sparks rise first.
        s.vel.y += 620.0f * dt;
        s.pos.x += s.vel.x * dt;
        s.pos.y += s.vel.y * dt;
        s.life -= dt;
    }
    for (AmbientFlash& f : flashes) f.life -= dt;
    dropDead(sparks);
    dropDead(flashes);

    // With no spot in view the timer runs on below 0, and a shower starts on the first frame
    // that reports one.
    sparkTimer -= dt;
    if (sparkTimer <= 0.0f && !sparkSpots.empty()) {
        const float u1 = randomUnit();
        const float u2 = randomUnit();
        // The next shower comes 0.5 to 2.4 s later.
        sparkTimer = 0.5f + u1 * (2.4f - 0.5f);
        const size_t count = sparkSpots.size();
        // u2 < 1 keeps the product below count. The modulo folds an index that float rounding
        // lifts to count back to 0.
        const Vec2 spot = sparkSpots[static_cast<size_t>(static_cast<float>(count) * u2) % count];
        const float u3 = randomUnit();
        // Gives 7 to 13 sparks, cut short once kMaxAmbientSparks are alive. The flash is added
        // even when no spark fits.
        const int32_t n = 7 + static_cast<int32_t>(std::floor(7.0f * u3));
        for (int32_t i = 0; i < n && sparks.size() < kMaxAmbientSparks; ++i) {
            AmbientSpark s;
            s.life = randomRange(0.35f, 0.8f);
            s.maxLife = s.life;
            s.vel.x = randomRange(-150.0f, 150.0f);
            s.vel.y = randomRange(-270.0f, -40.0f);
            s.color = lerpColor(0xFFA8E9FFu, 0xFFFFE89Fu, randomUnit());
            s.pos = spot;
            sparks.push_back(s);
        }
        flashes.push_back(AmbientFlash{spot, 0.12f, 0xFFFFF3CFu});
    }

    if (!boundTheme || boundTheme->themeId != 0 || !map) return;
    if (flickerRoom == -1) {
        flickerTimer -= dt;
        if (flickerTimer <= 0.0f) {
            // The timer is rearmed before the search, so a round that finds no lit room in view
            // still waits 16 to 34 s.
            flickerTimer = randomRange(16.0f, 34.0f);
            // One lit room in view, every candidate equally likely (the k-th replaces the choice
            // with chance 1/k).
            int32_t candidates = 0;
            for (size_t i = 0; i < map->rooms.size(); ++i) {
                const Room& r = map->rooms[i];
                if (r.dark) continue;
                const float left = static_cast<float>(r.x) * kTileSizeF;
                const float right = static_cast<float>(r.x + r.w) * kTileSizeF;
                const float top = static_cast<float>(r.y) * kTileSizeF;
                const float bottom = static_cast<float>(r.y + r.h) * kTileSizeF;
                if (left > view.x1 || right < view.x0 || top > view.y1 || bottom < view.y0) continue;
                ++candidates;
                // With three candidates, the third takes over with chance 1/3 and each earlier one
                // survives to the end with 1/3 too.
                if (randomUnit() * static_cast<float>(candidates) < 1.0f) {
                    flickerAge = 0.0f;
                    flickerRoom = static_cast<int32_t>(i);
                }
            }
        }
    } else {
        flickerAge += dt;
        // The countdown stays frozen while a room flickers and resumes from its value after the
        // 1.3 s.
        if (flickerAge > 1.3f) flickerRoom = -1;
    }
}

void AmbientEffects::addExplosion(Vec2 pos, float size, int32_t pieces) {
    // At the cap the oldest explosion is dropped and the others keep their order.
    if (explosions.size() >= kMaxTrenchExplosions) explosions.erase(explosions.begin());
    // Each explosion draws its own seed, which uses one step of rng.
    const uint32_t seed = stepRandom();
    explosions.push_back(TrenchExplosion{pos, 0.0f, size, seed, pieces});
}

bool AmbientEffects::isVoidAround(Vec2 point, int32_t radius) const {
    // Without a map, every point counts as void.
    if (!map) return true;
    const int64_t col = floorCell(point.x);
    const int64_t row = floorCell(point.y);
    for (int64_t r = row - radius; r <= row + radius; ++r) {
        for (int64_t c = col - radius; c <= col + radius; ++c) {
            // Cells outside the map are skipped, so a square lying wholly outside it counts as
            // void.
            if (c < 0 || r < 0 || c >= map->width || r >= map->height) continue;
            if (map->tileAt(static_cast<int32_t>(c), static_cast<int32_t>(r)) != TileVoid) return false;
        }
    }
    return true;
}

bool AmbientEffects::randomVoidSpot(Vec2& out, float margin, int32_t radius) {
    const float left = view.x0 - margin;
    const float top = view.y0 - margin;
    const float width = (view.x1 + margin) - left;
    const float height = (view.y1 + margin) - top;
    // Tries up to 10 uniform points in the view, widened by margin on every side. On false, out
    // keeps its old value.
    for (int32_t attempt = 0; attempt < 10; ++attempt) {
        const float u1 = randomUnit();
        const float u2 = randomUnit();
        const Vec2 p{left + u1 * width, top + u2 * height};
        if (isVoidAround(p, radius)) {
            out = p;
            return true;
        }
    }
    return false;
}

bool AmbientEffects::nearRoom(const Rect& r) const {
    if (!map) return false;
    for (const Room& room : map->rooms) {
        // The room is grown by one tile of wall plus 26 px. The overlap test is strict, so edges
        // that only touch do not count.
        const float left = static_cast<float>((room.x - 1) * kTileSize) - 26.0f;
        const float right = static_cast<float>((room.x + room.w + 1) * kTileSize) + 26.0f;
        const float top = static_cast<float>((room.y - 1) * kTileSize) - 26.0f;
        const float bottom = static_cast<float>((room.y + room.h + 1) * kTileSize) + 26.0f;
        if (r.x < right && r.x + r.w > left && r.y < bottom && r.y + r.h > top) return true;
    }
    return false;
}
