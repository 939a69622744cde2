// The ship's hull: the level's outline grown by 4 cells and shrunk back (so gaps and narrow water
// between parts of the level close), with enclosed pockets of water filled, kept as a distance
// field over the cell corners. Every other file reads the sea's distance from the ship through
// hullCornerAt and hullDistanceAt.
#include <algorithm>
#include <cmath>

#include "art/warship/warship_art_class.h"
#include "world/art_noise.h"

namespace art {

namespace {

constexpr int32_t kMargin = WarshipArt::kHullMargin;
// Cells a solid cell reaches with the dilation and the closing: a disc of radius 4 cells.
constexpr int32_t kDiscRadius = 4;
// A solid cell spreads its distance over corners this far away along each axis (and one more on
// its far side), so the field is exact within 6 cells of the hull.
constexpr int32_t kReach = 6;

// The padded build grid: (width + 16) x (height + 16) cells, columns -8 to width + 7.
struct PaddedGrid {
    int32_t width = 0;
    int32_t height = 0;
    bool contains(int32_t col, int32_t row) const {
        return col >= -kMargin && row >= -kMargin && col < width - kMargin && row < height - kMargin;
    }
    size_t index(int32_t col, int32_t row) const {
        return static_cast<size_t>(col + kMargin) + static_cast<size_t>(row + kMargin) * static_cast<size_t>(width);
    }
};

}  // namespace

void WarshipArt::buildHull(const TileMap& map) {
    builtSeed = map.seed;
    builtWidth = map.width;
    builtHeight = map.height;
    const int32_t w = map.width;
    const int32_t h = map.height;
    const PaddedGrid grid{w + 2 * kMargin, h + 2 * kMargin};
    const size_t cells = static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height);
    std::vector<uint8_t> cover(cells, 0);
    std::vector<uint8_t> solid(cells, 0);

    // Dilation: every level cell is solid and covers a disc of radius 4 around it.
    for (int32_t row = 0; row < h; ++row) {
        for (int32_t col = 0; col < w; ++col) {
            if (map.tileAt(col, row) == TileVoid) continue;
            solid[grid.index(col, row)] = 1;
            for (int32_t l = -kDiscRadius; l <= kDiscRadius; ++l)
                for (int32_t m = -kDiscRadius; m <= kDiscRadius; ++m)
                    if (l * l + m * m <= kDiscRadius * kDiscRadius && grid.contains(col + m, row + l))
                        cover[grid.index(col + m, row + l)] = 1;
        }
    }
    // Closing: a covered cell whose whole disc is covered becomes solid. Only cover is read, so the
    // scan order does not matter.
    for (int32_t row = -kMargin; row < h + kMargin; ++row) {
        for (int32_t col = -kMargin; col < w + kMargin; ++col) {
            const size_t at = grid.index(col, row);
            if (cover[at] == 0 || solid[at] != 0) continue;
            bool full = true;
            for (int32_t l = -kDiscRadius; l <= kDiscRadius && full; ++l)
                for (int32_t m = -kDiscRadius; m <= kDiscRadius && full; ++m)
                    if (l * l + m * m <= kDiscRadius * kDiscRadius)
                        full = grid.contains(col + m, row + l) && cover[grid.index(col + m, row + l)] != 0;
            if (full) solid[at] = 2;
        }
    }

    fieldWidth = w + 2 * kMargin + 1;
    fieldHeight = h + 2 * kMargin + 1;
    computeHullField(solid);

    // Flood of the open sea from the border; cover 2 marks what it reaches. An explicit stack: a
    // level's sea is far too large for recursion.
    std::vector<int32_t> stack;
    stack.reserve(2 * static_cast<size_t>(grid.width + grid.height));
    auto visit = [&](int32_t col, int32_t row) {
        if (!grid.contains(col, row)) return;
        const size_t at = grid.index(col, row);
        if (cover[at] == 2 || !isOpenCell(col, row)) return;
        cover[at] = 2;
        stack.push_back(static_cast<int32_t>(at));
    };
    for (int32_t col = -kMargin; col < w + kMargin; ++col) {
        visit(col, -kMargin);
        visit(col, h + kMargin - 1);
    }
    for (int32_t row = -kMargin; row < h + kMargin; ++row) {
        visit(-kMargin, row);
        visit(w + kMargin - 1, row);
    }
    while (!stack.empty()) {
        const int32_t at = stack.back();
        stack.pop_back();
        const int32_t col = at % grid.width - kMargin;
        const int32_t row = at / grid.width - kMargin;
        visit(col + 1, row);
        visit(col - 1, row);
        visit(col, row + 1);
        visit(col, row - 1);
    }

    // Water the flood did not reach lies inside the ship.
    bool changed = false;
    for (int32_t row = -kMargin; row < h + kMargin; ++row) {
        for (int32_t col = -kMargin; col < w + kMargin; ++col) {
            const size_t at = grid.index(col, row);
            if (cover[at] != 2 && solid[at] == 0 && isOpenCell(col, row)) {
                solid[at] = 2;
                changed = true;
            }
        }
    }
    if (changed) computeHullField(solid);

    // The ambient life of the old hull would sail through the new one; the generator, the ids and
    // the timers run on.
    ships.clear();
    shellImpacts.clear();
    splashes.clear();
    smokePuffs.clear();
    flashes.clear();
    tracers.clear();
    flights.clear();
    birds.clear();
}

void WarshipArt::computeHullField(const std::vector<uint8_t>& solid) {
    const int32_t w = builtWidth;
    const int32_t h = builtHeight;
    const PaddedGrid grid{w + 2 * kMargin, h + 2 * kMargin};
    hullField.assign(static_cast<size_t>(fieldWidth) * static_cast<size_t>(fieldHeight), kFarSea);
    auto corner = [&](int32_t c, int32_t r) -> float& {
        return hullField[static_cast<size_t>(c + kMargin) + static_cast<size_t>(r + kMargin) * static_cast<size_t>(fieldWidth)];
    };
    auto solidAt = [&](int32_t col, int32_t row) { return grid.contains(col, row) && solid[grid.index(col, row)] != 0; };
    // Distances to a cell's square only take these values: the per-axis gaps run from 0 to 6.
    float gap[kReach + 1][kReach + 1];
    for (int32_t dy = 0; dy <= kReach; ++dy)
        for (int32_t dx = 0; dx <= kReach; ++dx) gap[dy][dx] = std::sqrt(static_cast<float>(dx * dx + dy * dy));

    for (int32_t row = -kMargin; row < h + kMargin; ++row) {
        for (int32_t col = -kMargin; col < w + kMargin; ++col) {
            if (solid[grid.index(col, row)] == 0) continue;
            corner(col, row) = 0.0f;
            corner(col + 1, row) = 0.0f;
            corner(col + 1, row + 1) = 0.0f;
            corner(col, row + 1) = 0.0f;
            // An inner cell adds nothing its neighbours do not.
            if (solidAt(col - 1, row) && solidAt(col + 1, row) && solidAt(col, row - 1) && solidAt(col, row + 1)) continue;
            for (int32_t r = row - kReach; r <= row + kReach + 1; ++r) {
                if (r + kMargin < 0 || r + kMargin >= fieldHeight) continue;
                const int32_t dy = std::max({0, row - r, r - row - 1});
                for (int32_t c = col - kReach; c <= col + kReach + 1; ++c) {
                    if (c + kMargin < 0 || c + kMargin >= fieldWidth) continue;
                    const int32_t dx = std::max({0, col - c, c - col - 1});
                    float& v = corner(c, r);
                    v = std::min(v, gap[dy][dx]);
                }
            }
        }
    }
}

float WarshipArt::hullCornerAt(int32_t c, int32_t r) const {
    const int64_t i = static_cast<int64_t>(c) + kMargin;
    const int64_t j = static_cast<int64_t>(r) + kMargin;
    if (i < 0 || j < 0 || i >= fieldWidth || j >= fieldHeight) return kFarSea;
    return hullField[static_cast<size_t>(i + j * fieldWidth)];
}

float WarshipArt::hullDistanceAt(Vec2 p) const {
    const float fx = p.x / 40.0f;
    const float fy = p.y / 40.0f;
    // Far beyond any field (or not a number): open sea, without converting the coordinate.
    if (!(std::fabs(fx) < 1.0e6f && std::fabs(fy) < 1.0e6f)) return kFarSea;
    const float cf = std::floor(fx);
    const float rf = std::floor(fy);
    const int32_t c = static_cast<int32_t>(cf);
    const int32_t r = static_cast<int32_t>(rf);
    const float tx = fx - cf;
    const float ty = fy - rf;
    const float tl = hullCornerAt(c, r);
    const float tr = hullCornerAt(c + 1, r);
    const float bl = hullCornerAt(c, r + 1);
    const float br = hullCornerAt(c + 1, r + 1);
    return (tl + (tr - tl) * tx) * (1.0f - ty) + (bl + (br - bl) * tx) * ty;
}

bool WarshipArt::isOpenCell(int32_t col, int32_t row) const {
    return hullCornerAt(col, row) + hullCornerAt(col + 1, row) + hullCornerAt(col + 1, row + 1) + hullCornerAt(col, row + 1) > 7.4f;
}

uint8_t WarshipArt::fittingKindAt(int32_t col, int32_t row, uint32_t seed) {
    const int32_t k = static_cast<int32_t>(seed ^ 0xf17u);
    const uint32_t h = hash3(col, row, k) % 100u;
    uint8_t kind = 0;
    if (h <= 3) kind = 1;          // gun turret
    else if (h <= 7) kind = 2;     // flak gun
    else if (h <= 10) kind = 3;
    else if (h <= 13) kind = 4;
    else if (h <= 16) kind = 5;
    else if (h <= 18) kind = 6;
    else if (h <= 21) kind = 7;
    else if (h <= 23) kind = 8;
    else if (h <= 28) kind = 9;
    // No two fittings side by side: the neighbours to the left and above win, deck cells or not.
    if (kind != 0 && (hash3(col - 1, row, k) % 100u < 29u || hash3(col, row - 1, k) % 100u < 29u)) kind = 0;
    return kind;
}

float WarshipArt::turretAim(Vec2 position, Vec2 normal, uint32_t hash, float clock, const Ship** target) const {
    const Ship* best = nullptr;
    float bestSquared = 3240000.0f;  // 1800 units
    Vec2 bestOffset;
    for (const Ship& ship : ships) {
        const Vec2 d{ship.x - position.x, ship.y - position.y};
        const float squared = d.x * d.x + d.y * d.y;
        if (squared >= bestSquared || ship.leaving) continue;
        // Within about 72.5 degrees of the normal: the gun does not fire across its own deck.
        if (d.x * normal.x + d.y * normal.y > 0.3f * std::sqrt(squared)) {
            best = &ship;
            bestSquared = squared;
            bestOffset = d;
        }
    }
    if (target) *target = best;
    if (best) return std::atan2(bestOffset.y, bestOffset.x);
    return std::atan2(normal.y, normal.x) + 0.4f * std::sin(static_cast<float>(hash % 13u) + 0.21f * clock);
}

}  // namespace art
