// The fairground under and around the level, drawn before the tiles: a shaded lawn, lit paths on
// a 600-unit grid with lamp posts and strings of bulbs, a drifting purple haze, one big attraction
// in every grid cell clear of the level and small scenery in the cells beside it, then a dark veil
// with the queued lights, the drifting balloons and the fireworks on top.
#include <algorithm>

#include "art/carnival/carnival_internal.h"

namespace art {

using namespace carnival;

namespace {

// At most 192 corner colours per row are held on the stack, so one row of lawn spans at most 191
// columns.
constexpr int32_t kMaxLawnCorners = 192;
// This is 520 / 3, so three sub-cells fill the inner square.
constexpr float kSubCell = 173.33333f;  // a third of the inner square

// Culling rule of the world frame: the point lies within m of the visible rectangle.
bool withinView(const VisibleArea& a, Vec2 p, float m) {
    return a.x0 - m < p.x && p.x < a.x1 + m && a.y0 - m < p.y && p.y < a.y1 + m;
}

// The 320-unit noise blends the two base colours: n1 of 0.35 or less gives the first, and about
// 0.80 (0.35 + 1 / 2.2) or more gives the second. The 130-unit noise then scales brightness by
// 0.85 + 0.3 n2. Each noise takes its own salt of the seed.
Color lawnCorner(float x, float y, uint32_t seed) {
    const float n1 = valueNoise(x, y, 320.0f, seed ^ 0x61u);
    const float n2 = valueNoise(x, y, 130.0f, seed ^ 0x62u);
    return scaleColor(lerpColor(0xff12150eu, 0xff1c1218u, clamp01(2.2f * (n1 - 0.35f))), 0.85f + 0.3f * n2);
}

// Shades each void cell with two gradient triangles. Colours are taken at cell corners, so
// neighbouring cells agree on every shared corner and show no seams.
void drawLawn(const ArtView& view) {
    const TileMap& map = *view.map;
    const VisibleArea& a = view.area;
    if (a.col1 < a.col0 || a.row1 < a.row0) return;
    // There is one more corner than columns. The difference is taken in 64 bits so extreme column
    // bounds cannot overflow.
    const int32_t corners = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(a.col1) - a.col0 + 2, kMaxLawnCorners));
    // Two rows of corner colours at a time: the top and the bottom of the current tile row.
    Color rows[2][kMaxLawnCorners];
    Color* top = rows[0];
    Color* bottom = rows[1];
    for (int32_t i = 0; i < corners; ++i)
        top[i] = lawnCorner(40.0f * static_cast<float>(a.col0 + i), 40.0f * static_cast<float>(a.row0), map.seed);
    for (int32_t row = a.row0; row <= a.row1; ++row) {
        const float y = 40.0f * static_cast<float>(row);
        // The bottom row is filled even when every cell of the row is skipped, because the swap
        // below makes it the next row's top.
        for (int32_t i = 0; i < corners; ++i)
            bottom[i] = lawnCorner(40.0f * static_cast<float>(a.col0 + i), y + 40.0f, map.seed);
        for (int32_t i = 0; i + 1 < corners; ++i) {
            const int32_t col = a.col0 + i;
            // The level's own tiles cover these cells.
            if (map.tileAt(col, row) != TileVoid) continue;
            const float x = 40.0f * static_cast<float>(col);
            const Vec2 tl{x, y}, tr{x + 40.0f, y}, br{x + 40.0f, y + 40.0f}, bl{x, y + 40.0f};
            fillTriangleGradient(tl, top[i], tr, top[i + 1], br, bottom[i + 1]);
            fillTriangleGradient(tl, top[i], br, bottom[i + 1], bl, bottom[i]);
            // Here w % 100 below 7 (7 cells in 100) gives three short strokes, and 7 or 8 (2 in
            // 100) gives a faint tilted rectangle in a balloon colour.
            const uint32_t w = cellHash(col, row, map.seed ^ 0x6a55u);
            if (w % 100u < 7u) {
                for (uint32_t l = 0; l < 3; ++l) {
                    // Bits of w place each stroke 8 to 31 units across and 14 to 33 down. Its top
                    // leans by l - 1, that is -1, 0 or 1.
                    const Vec2 p{x + 8.0f + static_cast<float>((w >> (4 * l)) % 24u), y + 14.0f + static_cast<float>((w >> (3 * l + 2)) % 20u)};
                    drawLine(p, Vec2{p.x + static_cast<float>(l) - 1.0f, p.y - 5.0f}, 1.4f, 0xff1e2a1cu);
                }
            } else if (w % 100u < 9u) {
                fillRotatedRect(Vec2{x + 20.0f, y + 20.0f}, 8.0f, 6.0f, 0.4f * static_cast<float>(w % 9u),
                                withAlpha(balloonPalette((w >> 8) % 5u), 0.25f));
            }
        }
        std::swap(top, bottom);
    }
}

// Soft glows sit on a 420-unit lattice that slides right at 9 units a second. The column range is
// shifted by the drift b, so a lattice index, and with it the hash jitter of up to 199 units,
// stays with its glow as it moves. The extra 300 units on each side take in glows centred outside
// the view.
void drawHaze(const ArtView& view) {
    const VisibleArea& a = view.area;
    const float time = view.clock;
    const float b = 9.0f * time;
    const int32_t j0 = floorToInt((a.x0 - b - 300.0f) / 420.0f);
    const int32_t j1 = floorToInt((a.x1 - b + 300.0f) / 420.0f);
    const int32_t i0 = floorToInt((a.y0 - 300.0f) / 420.0f);
    const int32_t i1 = floorToInt((a.y1 + 300.0f) / 420.0f);
    const uint32_t salt = view.map->seed ^ 0xf06u;
    for (int64_t i = i0; i <= i1; ++i) {
        for (int64_t j = j0; j <= j1; ++j) {
            const uint32_t l = cellHash(static_cast<int32_t>(j), static_cast<int32_t>(i), salt);
            const float fj = static_cast<float>(j);
            drawGlow(Vec2{420.0f * fj + b + static_cast<float>(l % 200u),
                          420.0f * static_cast<float>(i) + static_cast<float>((l >> 8) % 200u) + 20.0f * std::sin(0.2f * time + fj)},
                     200.0f + static_cast<float>((l >> 16) % 90u), withAlpha(0xff502e3au, 0.16f));
        }
    }
}

// A sagging wire between two lamp posts with nine bulbs, one in eleven of them dead.
void drawLightString(const ArtView& view, CarnivalLights& lights, Vec2 a, Vec2 b, int32_t n) {
    const Vec2 m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    // Only the middle of the span is tested here; the callers test both posts.
    if (!isAreaClearOfTiles(*view.map, m.x - 10.0f, m.y - 10.0f, m.x + 10.0f, m.y + 10.0f)) return;
    const Vec2 d = normalizeVec2(sub(b, a));
    // The sag point c lies across the wire from the midpoint by s. It swings up to 6 units with a
    // phase taken from n, so neighbouring strings sway out of step.
    const float s = 6.0f * std::sin(1.7f * static_cast<float>(n) + 0.5f * view.clock);
    const Vec2 c{m.x - d.y * s, m.y + d.x * s};
    drawCurve(a, c, b, 10, 1.2f, 0xff24181eu);
    for (int32_t j = 0; j < 9; ++j) {
        // t runs (j + 0.5) / 9, from about 0.056 to 0.944, so no bulb sits on a post.
        const Vec2 p = curvePoint(a, c, b, (static_cast<float>(j) + 0.5f) / 9.0f);
        const uint32_t k = cellHash(n, j, view.map->seed ^ 0xb1bu);
        if (k % 11u == 0) {
            lights.bulb(p, 2.2f, 0xff36323au);
            continue;
        }
        // Colours step through the palette from n along the string. q flickers between 0.4 and 1
        // with a phase taken from the hash.
        const Color colour = bulbPalette(static_cast<int64_t>(n) + j);
        const float q = 0.7f + 0.3f * std::sin(static_cast<float>(k & 63u) + 2.0f * view.clock);
        lights.bulb(p, 2.4f, scaleColor(colour, q));
        lights.glow(p, 14.0f, withAlpha(colour, 0.3f * q));
    }
}

// A post stands when a 20-unit square around it, plus the one-cell margin that isAreaClearOfTiles
// adds, holds no level tile.
bool postStands(const TileMap& map, Vec2 p) {
    return isAreaClearOfTiles(map, p.x - 10.0f, p.y - 10.0f, p.x + 10.0f, p.y + 10.0f);
}

void drawLampPost(const ArtView& view, CarnivalLights& lights, Vec2 p) {
    if (!withinView(view.area, p, 120.0f)) return;
    // The shadow ends at kShadowSlope times the 64-unit height: 0.42 * 64 = 26.88 and 0.52 * 64 =
    // 33.28.
    drawLine(p, Vec2{p.x + 26.88f, p.y + 33.28f}, 3.0f, kShadowColour);
    fillCircle(p, 5.0f, 0xff32222au);
    fillCircle(p, 3.6f, 0xff46303au);
    lights.bulb(p, 2.6f, kBulbColour);
    lights.glow(p, 36.0f, withAlpha(kBulbColour, 0.3f));
    lights.glow(p, 90.0f, withAlpha(kBulbColour, 0.08f));
}

// Lamp posts 64 units tall every 300 units along both sides of the paths, with strings of bulbs
// between neighbours that both stand clear of the level.
void drawPathLights(const ArtView& view, CarnivalLights& lights, int64_t gx0, int64_t gx1, int64_t gy0, int64_t gy1) {
    // Each cell gets two posts 40 units below its horizontal grid line, at 0 and 300 across, and
    // two 40 units right of its vertical line, at 0 and 300 down. This puts them just past the
    // 38-unit half width of the paths. Columns run one cell past the view on each side so that
    // strings reaching in are drawn. The string number mixes i, x and y with different factors, so
    // horizontal and vertical strings differ in sway and colour.
    const TileMap& map = *view.map;
    for (int64_t gy = gy0; gy <= gy1; ++gy) {
        for (int64_t gx = gx0 - 1; gx <= gx1 + 1; ++gx) {
            for (int32_t i = 0; i < 2; ++i) {
                const float fi = 300.0f * static_cast<float>(i);
                const float bx = kGroundCell * static_cast<float>(gx);
                const float by = kGroundCell * static_cast<float>(gy);
                const Vec2 p{bx + fi, by + 40.0f};
                const Vec2 pNext{p.x + 300.0f, p.y};
                const Vec2 q{bx + 40.0f, by + fi};
                const Vec2 qNext{q.x, q.y + 300.0f};
                const bool pStands = postStands(map, p);
                const bool qStands = postStands(map, q);
                if (pStands) drawLampPost(view, lights, p);
                if (qStands) drawLampPost(view, lights, q);
                const int32_t x = static_cast<int32_t>(gx);
                const int32_t y = static_cast<int32_t>(gy);
                if (pStands && withinView(view.area, Vec2{p.x + 150.0f, p.y}, 300.0f) && postStands(map, pNext))
                    drawLightString(view, lights, p, pNext, i + 13 * y + 7 * x);
                if (qStands && withinView(view.area, Vec2{q.x, q.y + 150.0f}, 300.0f) && postStands(map, qNext))
                    drawLightString(view, lights, q, qNext, 11 * y + 5 * x + i + 3);
            }
        }
    }
}

// Grid cells are only ever a handful across; the clamp keeps a far-off view's indices (and the
// multiplications by 600) well inside the integer and float ranges.
int64_t gridIndex(float v) { return std::clamp<int64_t>(floorToInt(v / kGroundCell), -(1 << 20), 1 << 20); }

// The inner square starts 60 units in from the cell corner and is skipped when it lies more than
// 120 units outside the view. If the square and one cell around it hold no level tile, it gets one
// attraction from its hash. Otherwise each clear sub-cell may get small scenery.
void drawGroundCell(const ArtView& view, CarnivalLights& lights, int64_t gx, int64_t gy) {
    const VisibleArea& a = view.area;
    const TileMap& map = *view.map;
    const float cx = kGroundCell * static_cast<float>(gx) + kGroundMargin;
    const float cy = kGroundCell * static_cast<float>(gy) + kGroundMargin;
    if (cx > a.x1 + 120.0f || cy > a.y1 + 120.0f || cx + kGroundInner < a.x0 - 120.0f || cy + kGroundInner < a.y0 - 120.0f)
        return;
    const uint32_t h = cellHash(static_cast<int32_t>(gx), static_cast<int32_t>(gy), map.seed ^ 0xfa1bu);
    const Vec2 anchor{cx, cy};
    if (isAreaClearOfTiles(map, cx, cy, cx + kGroundInner, cy + kGroundInner)) {
        switch (attractionOf(h)) {
        case Attraction::FerrisWheel:
            drawFerrisWheel(view, lights, anchor, h);
            break;
        case Attraction::BigTop:
            drawBigTop(view, lights, anchor, h);
            break;
        case Attraction::Carousel:
            drawCarousel(view, lights, anchor, h);
            break;
        case Attraction::RollerCoaster:
            drawRollerCoaster(view, lights, anchor, h);
            break;
        case Attraction::BoothRow:
            drawBoothRow(view, lights, anchor, h);
            break;
        }
        return;
    }
    // A cell beside the level: small scenery in the clear ones of its nine sub-cells.
    for (int32_t s = 0; s < 9; ++s) {
        // Sub-cell s sits in column s % 3 and row s / 3.
        const float sx = cx + kSubCell * static_cast<float>(s % 3);
        const float sy = cy + kSubCell * static_cast<float>(s / 3);
        if (!isAreaClearOfTiles(map, sx, sy, sx + kSubCell, sy + kSubCell)) continue;
        const uint32_t k = cellHash(s, static_cast<int32_t>(h & 0xfffu), map.seed ^ 0x5b5u);
        // Scenery stands 71.7 to 100.7 units across the sub-cell and 78 units down. kind takes 20
        // values: 6 to 8 give a wagon, 9 to 11 a stall, 12 to 14 a kiosk, 15 and 16 crates, and 17
        // the watcher; the other eight leave the sub-cell empty. For example, kind 10 draws a
        // stall.
        const Vec2 p{sx + 71.666664f + static_cast<float>(k % 30u), sy + 78.0f};
        const uint32_t kind = (k >> 6) % 20u;
        if (kind >= 6 && kind <= 8)
            drawWagon(view, lights, p, k);
        else if (kind >= 9 && kind <= 11)
            drawStall(view, lights, p, k);
        else if (kind >= 12 && kind <= 14)
            drawKiosk(view, lights, p, k);
        else if (kind == 15 || kind == 16)
            drawCrateStack(view, lights, p, k);
        else if (kind == 17)
            drawWatcher(view, lights, p, k);
    }
}

}  // namespace

namespace carnival {

// Shares of (h >> 4) % 100: below 24 gives a ferris wheel, 24 to 45 the big top, 46 to 65 a
// carousel, 66 to 83 a roller coaster, and 84 to 99 a booth row. For example, pick 50 gives a
// carousel.
Attraction attractionOf(uint32_t cellHash) {
    const uint32_t pick = (cellHash >> 4) % 100u;
    if (pick < 24) return Attraction::FerrisWheel;
    if (pick < 46) return Attraction::BigTop;
    if (pick < 66) return Attraction::Carousel;
    if (pick < 84) return Attraction::RollerCoaster;
    return Attraction::BoothRow;
}

}  // namespace carnival

void CarnivalArt::drawUnderlay(const ArtView& view) {
    const VisibleArea& a = view.area;
    // The lights are cleared first because every drawer below queues into them. They are emptied
    // onto the screen only after the veil.
    lights.clear();
    drawLawn(view);

    const int64_t gx0 = gridIndex(a.x0);
    const int64_t gx1 = gridIndex(a.x1);
    const int64_t gy0 = gridIndex(a.y0);
    const int64_t gy1 = gridIndex(a.y1);
    const float height = a.y1 - a.y0;
    const float width = a.x1 - a.x0;
    // There is one vertical path per grid line from gx0 to gx1 + 1, which spans both edges of the
    // view. Each path is a 76-unit dark band, a 72-unit band and a 28-unit centre strip.
    for (int64_t gx = gx0; gx <= gx1 + 1; ++gx) {
        const float x = kGroundCell * static_cast<float>(gx);
        fillRect(x - 38.0f, a.y0, 76.0f, height, 0xff140e12u);
        fillRect(x - 36.0f, a.y0, 72.0f, height, 0xff20161cu);
        fillRect(x - 14.0f, a.y0, 28.0f, height, 0xff241b22u);
    }
    for (int64_t gy = gy0; gy <= gy1 + 1; ++gy) {
        const float y = kGroundCell * static_cast<float>(gy);
        fillRect(a.x0, y - 38.0f, width, 76.0f, 0xff140e12u);
        fillRect(a.x0, y - 36.0f, width, 72.0f, 0xff20161cu);
        fillRect(a.x0, y - 14.0f, width, 28.0f, 0xff241b22u);
    }
    drawHaze(view);
    for (int64_t gy = gy0; gy <= gy1 + 1; ++gy)
        for (int64_t gx = gx0; gx <= gx1; ++gx) drawGroundCell(view, lights, gx, gy);
    drawPathLights(view, lights, gx0, gx1, gy0, gy1 + 1);

    // The veil darkens the scenery but none of the lights drawn after it.
    fillRect(a.x0 - 10.0f, a.y0 - 10.0f, a.x1 - a.x0 + 20.0f, a.y1 - a.y0 + 20.0f, withAlpha(0xff14060bu, 0.28f));
    drawDriftingBalloons();
    // Bulbs use the normal blend; the glows and fireworks then add light in additive mode until
    // resetBlendMode.
    for (const CarnivalLight& l : lights.bulbs) fillCircle(l.position, l.radius, l.colour);
    setBlendMode(BlendMode::Additive);
    for (const CarnivalLight& l : lights.glows) drawGlow(l.position, l.radius, l.colour);
    for (const Firework& f : fireworks) drawFirework(f);
    resetBlendMode();
}

}  // namespace art
