// The warship's object: construction, the per-frame update, the sea colours and deck guns of the
// view, the random draws and the pools the soak checks.
#include "art/warship/warship_art.h"

#include <algorithm>
#include <cmath>

#include "art/warship/warship_art_class.h"

namespace art {

std::unique_ptr<ThemeArt> makeWarshipArt() {
    // make_unique frees the memory itself when the constructor throws; the exception reaches the
    // caller, which then draws the level in the built-in look.
    return std::make_unique<WarshipArt>();
}

WarshipArt::WarshipArt() {
    // Reserved once so the lists never reallocate in steady state.
    ships.reserve(4);
    shellImpacts.reserve(kMaxShellImpacts);
    splashes.reserve(kMaxSplashes);
    smokePuffs.reserve(kMaxSmokePuffs);
    flashes.reserve(kMaxFlashes);
    tracers.reserve(kMaxTracers);
    flights.reserve(2);
    birds.reserve(kMaxBirds);
    turrets.reserve(kMaxGuns);
    flakGuns.reserve(kMaxGuns);
    seaColors.reserve(kMaxSeaColors);
}

WarshipArt::~WarshipArt() = default;

// One xorshift step with shifts 13, 17 and 5. The low 24 bits are scaled by 2^-24, so the result
// is in [0, 1) and is exact as a float.
float WarshipArt::nextUnit() {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return static_cast<float>(rng & 0xFFFFFFu) * (1.0f / 16777216.0f);
}

// The result lies in [a, b) and takes exactly one draw.
float WarshipArt::uniform(float a, float b) {
    const float u = nextUnit();
    return a + u * (b - a);
}

void WarshipArt::update(const ArtView& view) {
    const TileMap& map = *view.map;
    // The hull field is built again when it is missing or when the map's seed or size changes; the
    // rest of the update reads it through hullDistanceAt.
    if (hullField.empty() || map.seed != builtSeed || map.width != builtWidth || map.height != builtHeight) buildHull(map);
    // A negative (or NaN) step counts as none.
    const float dt = view.dt > 0.0f ? std::min(view.dt, 0.1f) : 0.0f;
    // The order is fixed because every stage draws from the same generator. The fittings are
    // rebuilt before updateGuns uses them. stepEffects ages the old records before this frame adds
    // new ones, so new records start at age zero.
    updateSeaColors(view);
    updateFittings(view);
    stepEffects(dt);
    updateShips(view, dt);
    updateGuns(view, dt);
    updateFlights(view, dt);
    updateBirds(view, dt);
}

void WarshipArt::updateSeaColors(const ArtView& view) {
    const VisibleArea& a = view.area;
    seaCol0 = a.col0;
    seaRow0 = a.row0;
    // 64-bit so that an absurd rectangle cannot overflow; an empty or inverted one has no grid.
    int64_t cols = static_cast<int64_t>(a.col1) - a.col0 + 2;
    int64_t rows = static_cast<int64_t>(a.row1) - a.row0 + 2;
    if (cols <= 0 || rows <= 0) cols = rows = 0;
    cols = std::min<int64_t>(cols, static_cast<int64_t>(kMaxSeaColors));
    // Rows are cut to what fits after the columns, so cols × rows never exceeds kMaxSeaColors and
    // the resize stays within the reserved space.
    if (cols > 0) rows = std::min<int64_t>(rows, static_cast<int64_t>(kMaxSeaColors) / cols);
    seaCols = static_cast<int32_t>(cols);
    seaRows = static_cast<int32_t>(rows);
    seaColors.resize(static_cast<size_t>(cols * rows));

    const float t = view.clock;
    const uint32_t s = view.map->seed;
    for (int32_t j = 0; j < seaRows; ++j) {
        for (int32_t i = 0; i < seaCols; ++i) {
            // Cell coordinates are taken at 40 units per cell. Both noise layers drift with the
            // clock at different rates, so the pattern moves and changes shape over time.
            const float x = static_cast<float>((seaCol0 + i) * 40) + 16.0f * t;
            const float y = static_cast<float>((seaRow0 + j) * 40) - 3.0f * t;
            const float big = valueNoise(x, y, 300.0f, s ^ 0x5eu);
            const float fine = valueNoise(x + 11.0f * t, y - 4.0f * t, 110.0f, s ^ 0x5fu);
            const float v = warship::clamp01(big * 0.62f + 0.12f + (fine - 0.5f) * 0.4f);
            seaColors[static_cast<size_t>(i + j * seaCols)] = lerpColor(kDeepSea, kLightSea, v);
        }
    }
}

Color WarshipArt::seaColorAt(int32_t c, int32_t r) const {
    // 64-bit so that subtracting far-apart cells cannot overflow; a cell outside the grid gets
    // kDeepSea.
    const int64_t i = static_cast<int64_t>(c) - seaCol0;
    const int64_t j = static_cast<int64_t>(r) - seaRow0;
    if (i < 0 || j < 0 || i >= seaCols || j >= seaRows) return kDeepSea;
    return seaColors[static_cast<size_t>(i + j * seaCols)];
}

void WarshipArt::updateFittings(const ArtView& view) {
    // Both gun lists are rebuilt every frame from the visible cells only.
    turrets.clear();
    flakGuns.clear();
    const TileMap& map = *view.map;
    const VisibleArea& a = view.area;
    for (int32_t row = a.row0; row <= a.row1; ++row) {
        for (int32_t col = a.col0; col <= a.col1; ++col) {
            if (map.tileAt(col, row) != TileVoid) continue;
            const float tl = hullCornerAt(col, row);
            const float tr = hullCornerAt(col + 1, row);
            const float br = hullCornerAt(col + 1, row + 1);
            const float bl = hullCornerAt(col, row + 1);
            // A void cell this deep inside the hull is open deck outside the rooms and corridors.
            if (!(tl < 1.3f && tr < 1.3f && br < 1.3f && bl < 1.3f)) continue;
            const uint32_t h = warship::saltedHash(col, row, map.seed, 0xf17u);
            const uint8_t kind = fittingKindAt(col, row, map.seed);
            // Kind 1 is a turret and kind 2 a flak gun; any other kind adds nothing. Once a list
            // holds kMaxGuns, further guns of that kind are skipped.
            std::vector<Fitting>* list = kind == 1 ? &turrets : kind == 2 ? &flakGuns : nullptr;
            if (!list || list->size() >= kMaxGuns) continue;
            // The gradient of the four corner hull distances (right minus left, bottom minus top)
            // points the way the distance grows. When it is near zero the Fitting keeps its
            // default normal.
            const float gx = (tr + br) - (tl + bl);
            const float gy = (bl + br) - (tl + tr);
            const float length = std::sqrt(gx * gx + gy * gy);
            Fitting f;
            // Placed at the cell centre.
            f.x = static_cast<float>(col * 40 + 20);
            f.y = static_cast<float>(row * 40 + 20);
            if (length > 1e-6f) {
                f.normalX = gx / length;
                f.normalY = gy / length;
            }
            f.hash = h;
            list->push_back(f);
        }
    }
}

void WarshipArt::listPools(std::vector<ArtPool>& out) const {
    // Each entry reports a list's current size against its cap, in this fixed order.
    out.push_back({"ships", ships.size(), kMaxShips});
    out.push_back({"shell impacts", shellImpacts.size(), kMaxShellImpacts});
    out.push_back({"splashes", splashes.size(), kMaxSplashes});
    out.push_back({"smoke puffs", smokePuffs.size(), kMaxSmokePuffs});
    out.push_back({"flashes", flashes.size(), kMaxFlashes});
    out.push_back({"tracers", tracers.size(), kMaxTracers});
    out.push_back({"flights", flights.size(), kMaxFlights});
    out.push_back({"birds", birds.size(), kMaxBirds});
    out.push_back({"turrets", turrets.size(), kMaxGuns});
    out.push_back({"flak guns", flakGuns.size(), kMaxGuns});
    out.push_back({"sea colours", seaColors.size(), kMaxSeaColors});
}

}  // namespace art
