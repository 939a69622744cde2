// The reef's object: construction, the per-frame update, the distance field of the open water and
// its samplers, the generator, and the pools the soak checks.
#include "art/reef/reef_art.h"

#include <algorithm>
#include <cstdlib>

#include "art/reef/reef_art_class.h"
#include "world/art_noise.h"

namespace art {

std::unique_ptr<ThemeArt> makeReefArt() { return std::make_unique<ReefArt>(); }

ReefArt::ReefArt() { distanceField.reserve(kFieldReserve); }

ReefArt::~ReefArt() = default;

// Steps are capped at 0.1 s, so a 0.25 s hitch moves creatures as if 0.1 s passed. On the first
// call the field is built before spawnCreatures because spawn points are tested with
// sampleDistance. The generator is reseeded before that too, so placements follow from the level
// seed.
void ReefArt::update(const ArtView& view) {
    // NaN counts as no time passing, like a negative step.
    const float dt = view.dt > 0.0f ? std::min(view.dt, 0.1f) : 0.0f;
    if (!initialised) {
        buildDistanceField(*view.map);
        rng = seedFor(view.map->seed);
        spawnCreatures(view);
        // This is set before the steps below, so steerSwimmer retries off screen any swimmer that
        // found no water during spawnCreatures.
        initialised = true;
    }
    // Each of these steps can draw from rng, so their order decides which draw each creature gets;
    // reordering them changes every later creature.
    for (ReefSwimmer& s : swimmers) steerSwimmer(view, s, dt);
    for (ReefSchool& school : schools) stepSchool(view, school, dt);
    stepDrifters(view, dt);
    stepDarters(dt, view);
    darterTimer -= dt;
    // The timer is refilled, and a draw taken, even when every shoal is alive. u = 0.5 gives the
    // next try in 4.75 s; the range is 2.5 to just under 7 s.
    if (darterTimer <= 0.0f) {
        const float u = nextUnit();
        darterTimer = 2.5f + 4.5f * u;
        for (ReefDarterShoal& s : darters) {
            // Only the first free slot is filled per expiry, so shoals appear one at a time.
            if (!s.alive) {
                spawnDarterShoal(view, s);
                break;
            }
        }
    }
}

// Each entry pairs a live count with capacity: schools count by leader, and the field counts its
// filled cells against width times height, both 0 before the build.
void ReefArt::listPools(std::vector<ArtPool>& out) const {
    const auto alive = [](const auto& pool) {
        return static_cast<size_t>(std::count_if(pool.begin(), pool.end(), [](const auto& c) { return c.alive; }));
    };
    out.push_back({"swimmers", alive(swimmers), swimmers.size()});
    size_t leaders = 0;
    for (const ReefSchool& s : schools) leaders += s.leader.alive ? 1u : 0u;
    out.push_back({"schools", leaders, schools.size()});
    out.push_back({"drifters", alive(drifters), drifters.size()});
    out.push_back({"darter shoals", alive(darters), darters.size()});
    out.push_back({"distance field", distanceField.size(),
                   static_cast<size_t>(fieldWidth) * static_cast<size_t>(fieldHeight)});
}

void ReefArt::buildDistanceField(const TileMap& map) {
    distanceField.clear();
    // Negative sizes count as 0. If either axis is empty, both sizes become 0 and there are no
    // cells, so distanceAt answers kUnbuiltDistance.
    fieldWidth = std::max(map.width, 0);
    fieldHeight = std::max(map.height, 0);
    if (fieldWidth == 0 || fieldHeight == 0) {
        fieldWidth = 0;
        fieldHeight = 0;
        return;
    }
    const int32_t w = fieldWidth;
    const int32_t h = fieldHeight;
    // A map with no non-void tile keeps 10000 everywhere.
    distanceField.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 10000.0f);
    auto at = [&](int32_t c, int32_t r) -> float& {
        return distanceField[static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(w)];
    };
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c)
            if (map.tileAt(c, r) != TileVoid) at(c, r) = 0.0f;
    // Chamfer distances: side steps 1, diagonal steps the float nearest 1.41421.
    constexpr float kDiagonal = 1.41421f;
    // Each cell takes the best of its left, upper and upper diagonal neighbours; the backward pass
    // does the mirror set, covering every direction. A void cell two right and one below a wall
    // ends at 1 + 1.41421.
    for (int32_t r = 0; r < h; ++r) {
        for (int32_t c = 0; c < w; ++c) {
            float v = at(c, r);
            if (c > 0) v = std::min(v, at(c - 1, r) + 1.0f);
            if (r > 0) {
                v = std::min(v, at(c, r - 1) + 1.0f);
                if (c > 0) v = std::min(v, at(c - 1, r - 1) + kDiagonal);
                if (c + 1 < w) v = std::min(v, at(c + 1, r - 1) + kDiagonal);
            }
            at(c, r) = v;
        }
    }
    for (int32_t r = h - 1; r >= 0; --r) {
        for (int32_t c = w - 1; c >= 0; --c) {
            float v = at(c, r);
            if (c + 1 < w) v = std::min(v, at(c + 1, r) + 1.0f);
            if (r + 1 < h) {
                v = std::min(v, at(c, r + 1) + 1.0f);
                if (c + 1 < w) v = std::min(v, at(c + 1, r + 1) + kDiagonal);
                if (c > 0) v = std::min(v, at(c - 1, r + 1) + kDiagonal);
            }
            at(c, r) = v;
        }
    }
}

float ReefArt::distanceAt(int32_t col, int32_t row) const {
    if (distanceField.empty()) return kUnbuiltDistance;
    // The empty check guarantees both sizes are at least 1, so these clamps are valid. With width
    // 10, column 13 on row 2 reads cell (9, 2) plus 4.
    const int32_t c = std::clamp(col, 0, fieldWidth - 1);
    const int32_t r = std::clamp(row, 0, fieldHeight - 1);
    // In 64 bits: a cell near the int range's end must not overflow the difference.
    const int64_t beyond = std::max(std::llabs(static_cast<int64_t>(col) - c), std::llabs(static_cast<int64_t>(row) - r));
    return distanceField[static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(fieldWidth)] +
           static_cast<float>(beyond);
}

float ReefArt::sampleDistance(Vec2 point) const {
    // Cell centres fall on whole numbers.
    const float fx = point.x / 40.0f - 0.5f;
    const float fy = point.y / 40.0f - 0.5f;
    const int32_t c = floorToInt(fx);
    const int32_t r = floorToInt(fy);
    const float tx = fx - std::floor(fx);
    const float ty = fy - std::floor(fy);
    // This guards c + 1 against overflow; at the limit both samples read the same cell.
    const int32_t c1 = c == INT32_MAX ? c : c + 1;
    const int32_t r1 = r == INT32_MAX ? r : r + 1;
    const float d00 = distanceAt(c, r);
    const float d10 = distanceAt(c1, r);
    const float d01 = distanceAt(c, r1);
    const float d11 = distanceAt(c1, r1);
    const float top = d00 + (d10 - d00) * tx;
    const float bottom = d01 + (d11 - d01) * tx;
    return top * (1.0f - ty) + bottom * ty;
}

uint32_t ReefArt::seedFor(uint32_t levelSeed) {
    const uint32_t s = (levelSeed * 0x9E3779B1u) ^ 0x9E3779B9u;
    // A xorshift generator stuck at 0 would stay there.
    return s == 0 ? 1u : s;
}

float ReefArt::nextUnit() {
    uint32_t x = rng;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rng = x;
    // A float holds 24 bits exactly, so the largest result is (2^24 − 1) / 2^24 and never rounds
    // up to 1.
    return static_cast<float>(x & 0xFFFFFFu) * (1.0f / 16777216.0f);
}

namespace reef {

bool inDarkRoom(const ArtView& view, float x, float y) {
    const int32_t room = view.roomAt(floorToInt(x / 40.0f), floorToInt(y / 40.0f));
    return room >= 0 && view.map->rooms[static_cast<size_t>(room)].dark != 0;
}

void gradientTile(float x, float y, Color topLeft, Color topRight, Color bottomRight, Color bottomLeft) {
    const Vec2 tl{x, y};
    const Vec2 tr{x + 40.0f, y};
    const Vec2 br{x + 40.0f, y + 40.0f};
    const Vec2 bl{x, y + 40.0f};
    fillTriangleGradient(tl, topLeft, tr, topRight, br, bottomRight);
    fillTriangleGradient(tl, topLeft, br, bottomRight, bl, bottomLeft);
}

}  // namespace reef

}  // namespace art
