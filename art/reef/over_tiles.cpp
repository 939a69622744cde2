// What lies over the tiles, rooms and walls and under the entities: sea grass swaying on the slow
// ground, a moving net of light caustics on the floors, and faint slanting light shafts over all.
#include <algorithm>
#include <array>
#include <cmath>

#include "art/reef/reef_art_class.h"
#include "world/art_noise.h"

namespace art {

using namespace reef;

namespace {

// One light colour shared by the caustic strokes and the light shafts; each use passes it through
// withAlpha, so the strength comes from the alpha worked out at the call.
constexpr Color kSunlight = 0xFFFFF6D8u;

// Draws five blades on a slow tile, each rooted at a hashed point in the inner 32 units of the
// cell (offsets 4 to 36). Each blade is four quads, each a quarter of its length, with the angle
// kinked at each step. The cell hash fixes root, length, width and colour, so only the wave and
// the lean move from frame to frame.
void drawSeaGrass(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float t = view.clock;
    const float x = tileX(col);
    const float y = tileX(row);
    const uint32_t h = cellHash(col, row, map.seed, 0x6E1Bu);
    // One noise sample, shifted down by 0.3, is added to the angle of all five blades, so the
    // cell's grass leans together.
    const float lean = valueNoise(x, y, 260.0f, map.seed ^ 0x6E2u) - 0.3f;
    for (int32_t i = 0; i < 5; ++i) {
        const float rx = x + 4.0f + 32.0f * hashUnit(h, 2 * i);
        const float ry = y + 4.0f + 32.0f * hashUnit(h, 2 * i + 1);
        // A wave that travels across the patch.
        const float w = std::sin(1.2f * t - 0.02f * (0.9f * rx + 0.4f * ry) + 1.2f * hashUnit(h, i + 9));
        // Start angle: a hashed offset within ±0.3 rad, plus up to ±0.25 rad of sway from the
        // wave, plus the shared lean.
        float a = 0.6f * (hashUnit(h, i + 12) - 0.5f) + 0.25f * w + lean;
        // Blade length runs from 26 to 40 units.
        float length = 26.0f + 14.0f * hashUnit(h, i + 15);
        // Blades stay short at the patch's edge.
        const int32_t tipCol = floorToInt((rx + length * std::cos(a)) / 40.0f);
        // The tip cell is found by dividing by the 40-unit tile size; for example a tip at x = 95
        // lands in column 2.
        const int32_t tipRow = floorToInt((ry + length * std::sin(a)) / 40.0f);
        const TileKind tip = map.tileAt(tipCol, tipRow);
        // A tip outside the map or over a tile that is neither slow nor floor keeps 40 % of the
        // length; for example a 40-unit blade drops to 16.
        if (!map.inside(tipCol, tipRow) || (tip != TileSlow && tip != TileFloor)) length = 0.4f * length;
        const float width = 3.0f + 1.6f * hashUnit(h, i + 20);
        // The colour lies between two greens; its brightness runs from 0.82 at the wave's trough
        // to 1.04 at its crest.
        const Color g = scaleColor(lerpColor(0xFF2A6A5Au, 0xFF2E7486u, hashUnit(h, i + 24)), 0.82f + 0.22f * (0.5f * w + 0.5f));
        Vec2 start{rx, ry};
        float r0 = 0.45f * width;
        // The kink alternates +0.18 and −0.18 rad, with 0.1·w more at each step, so the wave bends
        // a blade further towards its tip. The half-widths go from 0.45·width at the root to
        // width, width, 0.75·width and 0.3·width at the tip.
        for (int32_t j = 0; j < 4; ++j) {
            a += ((j & 1) == 0 ? 0.18f : -0.18f) + 0.1f * w;
            const Vec2 end = add(start, mul(dir(a), 0.25f * length));
            const float r1 = j < 2 ? width : (j == 2 ? 0.75f * width : 0.3f * width);
            // Unit normal to the current segment, used to offset both edges of the quad.
            const Vec2 n{-std::sin(a), std::cos(a)};
            fillQuad(add(start, mul(n, r0)), add(end, mul(n, r1)), sub(end, mul(n, r1)), sub(start, mul(n, r0)),
                     (j & 1) == 0 ? g : scaleColor(g, 1.08f));
            // A faint, lighter midrib over each segment.
            drawLine(start, end, 0.7f, withAlpha(scaleColor(g, 1.45f), 0.5f));
            start = end;
            r0 = r1;
        }
        // A dot covers the joint at the root.
        fillCircle(Vec2{rx, ry}, 2.0f, 0xFF3A7E8Eu);
    }
}

// On a floor cell, draws four curved strokes from the cell's caustic node to the crossing on each
// of its edges. The left and upper crossings belong to the neighbours' right and lower edges, so
// two adjacent floor cells meet at the same point.
void drawCaustics(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float t = view.clock;
    // A slow band of brightness that travels across the map, from 0 to 1 with a phase set by the
    // cell's position.
    const float wave = 0.5f + 0.5f * std::sin(static_cast<float>(32 * col + 40 * row) * 0.0055f - 0.5f * t);
    // Dimmer under a wall, the void or the map's edge.
    const float roof = isOpen(map, col, row - 1) ? 1.0f : 0.55f;
    // Alpha scale: 0.025 to 0.09 under open water, times 0.55 (0.014 to 0.05) when the cell above
    // is closed.
    const float k = (0.065f * wave * wave + 0.025f) * roof;
    // The cell's node and its four neighbours', each computed once for the four crossings.
    const Vec2 node = ReefArt::causticNode(col, row, t);
    const Vec2 right = ReefArt::causticNode(col + 1, row, t);
    const Vec2 left = ReefArt::causticNode(col - 1, row, t);
    const Vec2 below = ReefArt::causticNode(col, row + 1, t);
    const Vec2 above = ReefArt::causticNode(col, row - 1, t);
    // The second and fourth entries pass the neighbour's col or row, so they hash exactly as the
    // neighbour's own right or lower crossing does.
    const std::array<ReefCausticCrossing, 4> edges = {ReefArt::crossingBetween(node, right, col, row, 0, t),
                                                      ReefArt::crossingBetween(left, node, col - 1, row, 0, t),
                                                      ReefArt::crossingBetween(node, below, col, row, 1, t),
                                                      ReefArt::crossingBetween(above, node, col, row - 1, 1, t)};
    const float x = tileX(col);
    const float y = tileX(row);
    for (size_t i = 0; i < edges.size(); ++i) {
        const ReefCausticCrossing& e = edges[i];
        // Right and lower crossings come from a direction that points away from this node, so the
        // step back is against it. Left and upper ones point towards this node, so the step runs
        // with it.
        const float sign = (i & 1u) == 0 ? 1.0f : -1.0f;
        // Half the straight distance from the node to the crossing.
        const float half = 0.5f * std::sqrt(squaredDistance(e.point, node));
        const Vec2 back = sub(e.point, mul(e.direction, sign * half));
        // The control point weights the crossing 0.25, the stepped-back point 0.5 and the node
        // 0.25. It is clamped one unit inside the 40-unit tile so the bend cannot leave the cell.
        Vec2 bend{0.25f * e.point.x + 0.5f * back.x + 0.25f * node.x, 0.25f * e.point.y + 0.5f * back.y + 0.25f * node.y};
        bend.x = std::clamp(bend.x, x + 1.0f, x + 39.0f);
        bend.y = std::clamp(bend.y, y + 1.0f, y + 39.0f);
        // Stroke width runs from 0.91 to 1.9, since brightness runs from 0.3 to 1.
        const float w = 0.7f + 1.2f * e.brightness;
        // A soft wide stroke under a narrow bright one.
        const Color soft = withAlpha(kSunlight, 0.3f * e.brightness * k);
        const Color bright = withAlpha(kSunlight, e.brightness * k);
        // The two wide passes go down before the two narrow ones; under additive blending the
        // order only affects rounding.
        drawLine(node, bend, 3.0f * w, soft);
        drawLine(bend, e.point, 3.0f * w, soft);
        drawLine(node, bend, w, bright);
        drawLine(bend, e.point, w, bright);
    }
}

// Across and along coordinates of the shafts, which slant along (1, 2) normalised.
constexpr float kSlantA = 0.447214f;
constexpr float kSlantB = 0.894427f;
// acrossOf and alongOf rotate world coordinates into the shaft frame. fromShaft is their exact
// inverse, since kSlantA² + kSlantB² = 1.
inline float acrossOf(float x, float y) { return -kSlantB * x + kSlantA * y; }
inline float alongOf(float x, float y) { return kSlantA * x + kSlantB * y; }
inline Vec2 fromShaft(float a, float l) { return Vec2{-kSlantB * a + kSlantA * l, kSlantA * a + kSlantB * l}; }

// Finds the visible rectangle's range in the shaft frame from its four corners. It then walks
// slots of 360 units across (drifting 6 units a second) and 1500 along, with one spare slot each
// side. Each slot whose hash survives draws one shaft as a 3×3 gradient mesh. The mesh's outer
// rows and columns fade to zero, so a shaft has soft edges on all four sides.
void drawLightShafts(const ArtView& view) {
    setBlendMode(BlendMode::Additive);
    const float t = view.clock;
    const float drift = 6.0f * t;
    const VisibleArea& v = view.area;
    const std::array<float, 4> across = {acrossOf(v.x0, v.y0), acrossOf(v.x1, v.y0), acrossOf(v.x0, v.y1),
                                         acrossOf(v.x1, v.y1)};
    const std::array<float, 4> alongs = {alongOf(v.x0, v.y0), alongOf(v.x1, v.y0), alongOf(v.x0, v.y1),
                                         alongOf(v.x1, v.y1)};
    const auto [minA, maxA] = std::minmax_element(across.begin(), across.end());
    const auto [minL, maxL] = std::minmax_element(alongs.begin(), alongs.end());
    // Drift is subtracted before dividing, so a slot index stays with the same shaft while it
    // moves. For example, at t = 10 a view edge at across 400 gives floor(340/360) − 1 = −1.
    const int32_t j0 = floorToInt((*minA - drift) / 360.0f) - 1;
    const int32_t j1 = floorToInt((*maxA - drift) / 360.0f) + 1;
    const int32_t k0 = floorToInt(*minL / 1500.0f) - 1;
    const int32_t k1 = floorToInt(*maxL / 1500.0f) + 1;
    constexpr std::array<float, 4> kWeights = {0.0f, 1.0f, 1.0f, 0.0f};
    for (int32_t j = j0; j <= j1; ++j) {
        for (int32_t k = k0; k <= k1; ++k) {
            const uint32_t h = hash3(j, k, 0x6A7D);
            // Skips the quarter of slots whose low two hash bits are zero.
            if ((h & 3u) == 0) continue;
            // Peak alpha pulses between 0.006 and 0.05 at a rate set per shaft.
            const float q = 0.028f + 0.022f * std::sin((0.35f + 0.3f * hashUnit(h, 4)) * t + kTwoPi * hashUnit(h, 5));
            const float centre = 360.0f * static_cast<float>(j) + drift + 160.0f * hashUnit(h, 0);
            const float width = 40.0f + 110.0f * hashUnit(h, 1);
            // A shaft starts 0 to 400 units into its slot and runs 700 to 1300, so it can reach up
            // to 1700 and spill into the next slot. The spare slot below the view covers that.
            const float start = 1500.0f * static_cast<float>(k) + 400.0f * hashUnit(h, 2);
            const float length = 700.0f + 600.0f * hashUnit(h, 3);
            const std::array<float, 4> as = {centre - 0.5f * width, centre - 0.2f * width, centre + 0.2f * width,
                                             centre + 0.5f * width};
            const std::array<float, 4> ls = {start, start + 0.3f * length, start + 0.7f * length, start + length};
            // Alpha is q times both weights, so only the four inner mesh corners are lit.
            auto corner = [&](size_t i, size_t l) { return withAlpha(kSunlight, q * kWeights[i] * kWeights[l]); };
            for (size_t i = 0; i < 3; ++i) {
                for (size_t l = 0; l < 3; ++l) {
                    const Vec2 p00 = fromShaft(as[i], ls[l]);
                    const Vec2 p10 = fromShaft(as[i + 1], ls[l]);
                    const Vec2 p11 = fromShaft(as[i + 1], ls[l + 1]);
                    const Vec2 p01 = fromShaft(as[i], ls[l + 1]);
                    // Two gradient triangles split each mesh quad along the p00–p11 diagonal.
                    fillTriangleGradient(p00, corner(i, l), p10, corner(i + 1, l), p11, corner(i + 1, l + 1));
                    fillTriangleGradient(p00, corner(i, l), p11, corner(i + 1, l + 1), p01, corner(i, l + 1));
                }
            }
        }
    }
    resetBlendMode();
}

}  // namespace

// Places one node per cell: the cell centre, plus a fixed 8-unit offset in a hashed direction,
// plus a time-driven drift of up to 6 units on each axis. At col 0 and row 0 the centre is (20,
// 20).
Vec2 ReefArt::causticNode(int32_t col, int32_t row, float t) {
    // Each node wanders within 14 units of a point 8 units from its cell's centre.
    const uint32_t h = hash3(col, row, 0xCA0571);
    // Two hash bytes give two angles in 256 steps over a full turn. Bytes 0 and 255 both map to
    // the same direction.
    const float b = kTwoPi * static_cast<float>(h & 0xFFu) / 255.0f;
    const float g = kTwoPi * static_cast<float>((h >> 8) & 0xFFu) / 255.0f;
    return Vec2{(static_cast<float>(col) + 0.5f) * 40.0f + 8.0f * std::cos(b) + 6.0f * std::sin(g + 0.8f * t),
                (static_cast<float>(row) + 0.5f) * 40.0f + 8.0f * std::sin(b) + 6.0f * std::cos(0.65f * t + b)};
}

// Works out both nodes itself. drawCaustics instead reuses its five nodes and calls
// crossingBetween directly.
ReefCausticCrossing ReefArt::causticCrossing(int32_t col, int32_t row, int32_t vertical, float t) {
    const Vec2 p = causticNode(col, row, t);
    const Vec2 q = vertical == 0 ? causticNode(col + 1, row, t) : causticNode(col, row + 1, t);
    return crossingBetween(p, q, col, row, vertical, t);
}

ReefCausticCrossing ReefArt::crossingBetween(Vec2 p, Vec2 q, int32_t col, int32_t row, int32_t vertical, float t) {
    // The key vertical + 2·col keeps a cell's right and lower edges apart; column 3 gives 6 for
    // its right edge and 7 for its lower one.
    const uint32_t h = hash3(vertical + 2 * col, row, 0xCA0572);
    // Shifts the crossing up to 4 units along the edge over time.
    const float o = 4.0f * std::sin(kTwoPi * hashUnit(h, 3) + (0.4f * hashUnit(h, 2) + 0.4f) * t);
    ReefCausticCrossing c;
    // Brightness pulses between 0.3 and 1.0.
    c.brightness = 0.3f + 0.7f * (0.5f + 0.5f * std::sin(kTwoPi * hashUnit(h, 1) + (0.4f * hashUnit(h, 0) + 0.35f) * t));
    const Vec2 d = normalizeVec2(sub(q, p));
    // Turns the stroke's direction away from the line between the nodes by up to ±0.4 rad, which
    // shapes the bend in drawCaustics.
    const float turn = 0.4f * std::sin(kTwoPi * hashUnit(h, 4) + 0.5f * t);
    const float ct = std::cos(turn);
    const float st = std::sin(turn);
    c.direction = Vec2{d.x * ct - d.y * st, d.x * st + d.y * ct};
    // Both cells of the edge compute the same crossing, so the net is seamless. The nodes lie at
    // least 12 units apart across an edge, so neither division can be by zero.
    if (vertical == 0) {
        // The crossing is where the line through the two nodes meets the shared boundary x =
        // 40(col+1). For example, p = (20, 20) and q = (60, 30) meet x = 40 at y = 20 + 20·10/40 =
        // 25, then shifted by o.
        const float x = 40.0f * static_cast<float>(col + 1);
        c.point = Vec2{x, p.y + (x - p.x) * (q.y - p.y) / (q.x - p.x) + o};
    } else {
        const float y = 40.0f * static_cast<float>(row + 1);
        c.point = Vec2{p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y) + o, y};
    }
    return c;
}

// Clamps the visible cell range to the map and draws three layers in order. Grass comes first with
// normal blending. Caustics on floor cells follow with additive blending, so they brighten any
// blades that reach over floor. Shafts come last and set and reset their own additive mode.
void ReefArt::drawOverTiles(const ArtView& view) {
    const TileMap& map = *view.map;
    const VisibleArea& v = view.area;
    const int32_t c0 = std::max(v.col0, 0);
    const int32_t c1 = std::min(v.col1, map.width - 1);
    const int32_t r0 = std::max(v.row0, 0);
    const int32_t r1 = std::min(v.row1, map.height - 1);
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c)
            if (map.tileAt(c, r) == TileSlow) drawSeaGrass(view, c, r);
    setBlendMode(BlendMode::Additive);
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c)
            if (map.tileAt(c, r) == TileFloor) drawCaustics(view, c, r);
    resetBlendMode();
    drawLightShafts(view);
}

}  // namespace art
