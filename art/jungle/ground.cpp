// The ground of the jungle: mossy earth with leaf litter and the worn trails of the level scan,
// swamp water for slow ground, and pits with earth walls and hanging roots. Each cell is a pure
// function of the level seed, the cell and the clock.
#include <algorithm>
#include <cmath>

#include "art/jungle/jungle_internal.h"

namespace art::jungle {

namespace {

// A colour to blend into the floor and how much of it. The default amount of 0 leaves the floor
// unchanged.
struct Tint {
    Color colour = 0;
    float amount = 0.0f;
};

// Cells outside any room, or in a room of an unlisted kind, get no tint.
Tint roomTint(const ArtView& view, int32_t col, int32_t row) {
    const int32_t room = view.roomAt(col, row);
    if (room < 0) return {};
    switch (view.map->rooms[static_cast<size_t>(room)].kind) {
    case RoomStart:
        return {0xFF243A3Au, 0.25f};
    case RoomSide:
        return {0xFF20404Au, 0.35f};
    case RoomSecret:
        return {0xFF36222Cu, 0.5f};
    case RoomLast:
        return {0xFF1C223Au, 0.35f};
    default:
        return {};
    }
}

// The colour depends only on the grid corner (i, j), the seed and the trail there. Neighbouring
// cells therefore compute identical colours for shared corners, and the gradients meet without
// seams.
Color floorCornerColor(const JungleArt& art, uint32_t seed, int32_t i, int32_t j, Tint tint) {
    const float x = cellEdge(i);
    const float y = cellEdge(j);
    const float moss = valueNoise(x, y, 170.0f, seed ^ 0x30u);
    const float clay = valueNoise(x, y, 310.0f, seed ^ 0x51u);
    // Moss shades in from value 0.35 and is full by about 0.77.
    Color c = lerpColor(0xFF18232Au, 0xFF1C3626u, std::clamp((moss - 0.35f) * 2.4f, 0.0f, 1.0f));
    // Clay starts at 0.58 and is capped at a 0.7 blend. For example, clay 0.8 gives (0.22)·2.6 =
    // 0.57.
    c = lerpColor(c, 0xFF27454Au, std::clamp((clay - 0.58f) * 2.6f, 0.0f, 0.7f));
    // Trails take up to 90% of the worn earth colour.
    c = lerpColor(c, 0xFF2B3D4Au, 0.9f * art.trailAt(i, j));
    return lerpColor(c, tint.colour, tint.amount);
}

// The cell as two triangles shaded by its four corner colours.
void fillShadedCell(float x, float y, Color topLeft, Color topRight, Color bottomLeft, Color bottomRight) {
    // Cells are 40 units square, split along the top-left to bottom-right diagonal.
    fillTriangleGradient(Vec2{x, y}, topLeft, Vec2{x + 40.0f, y}, topRight, Vec2{x + 40.0f, y + 40.0f}, bottomRight);
    fillTriangleGradient(Vec2{x, y}, topLeft, Vec2{x + 40.0f, y + 40.0f}, bottomRight, Vec2{x, y + 40.0f}, bottomLeft);
}

// A root is three segments of len/3 each, bending by up to ±0.45 rad at every joint. Widths narrow
// 4.6, 3.3, 2.0. Each segment gets a thin offset highlight line, and a joint circle hides the
// seams.
void drawRoot(Vec2 start, Vec2 direction, float len, uint32_t s, Color colour) {
    const HashDraw h{s};
    const Color c = scaleColor(colour, h(1) * 0.2f + 0.9f);
    const Color lit = scaleColor(c, 1.4f);
    float angle = std::atan2(direction.y, direction.x);
    Vec2 at = start;
    const Vec2 litOffset{-0.5f, -0.8f};
    for (int32_t i = 0; i < 3; ++i) {
        angle += (h(i + 2) - 0.5f) * 0.9f;
        const Vec2 end = along(at, polar(angle), len / 3.0f);
        const float width = 4.6f - 1.3f * static_cast<float>(i);
        drawLine(at, end, width, c);
        drawLine(add(at, litOffset), add(end, litOffset), 0.35f * width, lit);
        fillCircle(end, width * 0.5f, c);
        at = end;
    }
}

// One hash per cell (0..99) picks at most one decoration. On a trail (trail > 0.5) there is an 8%
// chance of footprints and a 4% chance of a puddle, and nothing else. Off the trail the chances
// are ferns 4, mushrooms 2, moss 4, pebbles 2, twig 2, petals 2 and berries 1 in 100. The rest
// stay bare.
void drawGroundDetail(const ArtView& view, int32_t col, int32_t row, float x, float y, float trail) {
    const uint32_t seed = view.map->seed;
    const uint32_t n = hash3(col, row, static_cast<int32_t>(seed ^ 0xDEC0u));
    const HashDraw h{n};
    const uint32_t pick = n % 100u;
    // The spot stays within the middle 20×20 of the cell.
    const Vec2 spot{x + 10.0f + h(1) * 20.0f, y + 10.0f + h(2) * 20.0f};
    if (trail > 0.5f) {
        if (pick < 8u) {
            // Footprints run along the trail's direction through this cell.
            const Vec2 d = trailRunsAcross(*view.map, col, row) ? Vec2{1.0f, 0.0f} : Vec2{0.0f, 1.0f};
            const Vec2 e{-d.y, d.x};
            const float turn = std::atan2(d.y, d.x);
            for (int32_t i = 0; i < 3; ++i) {
                // Three prints at -10, 0 and +10 along the trail, stepping to alternating sides.
                const Vec2 print = along(along(spot, d, 10.0f * static_cast<float>(i) - 10.0f), e, i == 1 ? 3.0f : -3.0f);
                fillRotatedRect(print, 6.0f, 3.2f, turn, black(0.22f));
            }
        } else if (pick < 12u) {
            // The puddle is a dark ellipse with a faint light glint up-left.
            fillEllipse(spot.x, spot.y, 11.0f, 6.0f, withAlpha(0xFF10181Cu, 0.55f));
            fillEllipse(spot.x - 2.0f, spot.y - 1.5f, 6.0f, 2.0f, withAlpha(0xFF7A9A8Cu, 0.18f));
        }
        return;
    }
    if (pick < 4u) {
        drawFern(spot, h(3) * 5.0f + 10.0f, n, view.clock);
    } else if (pick < 6u) {
        drawMushrooms(view, spot, n);
    } else if (pick < 10u) {
        for (int32_t k = 0; k < 3; ++k)
            fillCircle(Vec2{spot.x + (h(k + 4) - 0.5f) * 12.0f, spot.y + (h(k + 7) - 0.5f) * 8.0f}, h(k + 10) * 3.0f + 4.0f,
                       withAlpha(0xFF2E7A4Eu, 0.35f));
    } else if (pick < 12u) {
        fillCircle(Vec2{spot.x - 4.0f, spot.y + 3.0f}, 4.5f, 0xFF424E4Au);
        fillCircle(Vec2{spot.x - 5.0f, spot.y + 2.0f}, 2.2f, 0xFF5A6C66u);
        fillCircle(Vec2{spot.x + 5.0f, spot.y - 2.0f}, 3.2f, 0xFF3A4541u);
        fillCircle(Vec2{spot.x - 4.0f, spot.y + 0.5f}, 2.0f, withAlpha(0xFF2E7A4Eu, 0.6f));
    } else if (pick < 14u) {
        // The twig is a stick at a random angle with one short fork branching 3 units ahead of its
        // middle.
        const float a = h(5) * kPi;
        const Vec2 d = polar(a);
        drawLine(along(spot, d, -11.0f), along(spot, d, 11.0f), 1.8f, 0xFF283B4Eu);
        const Vec2 fork = along(spot, d, 3.0f);
        drawLine(fork, along(fork, polar(a + 0.7f), 6.0f), 1.2f, 0xFF283B4Eu);
    } else if (pick < 16u) {
        static constexpr Color kPetals[3] = {0xFF7A50C8u, 0xFF3A7AE0u, 0xFFE0D8E8u};
        // Bits 8 and up of the hash choose the petal colour, independent of pick.
        const Color petal = withAlpha(kPetals[(n >> 8) % 3u], 0.6f);
        for (int32_t k = 0; k < 5; ++k)
            fillLeaf(Vec2{spot.x + (h(k + 4) - 0.5f) * 16.0f, spot.y + (h(k + 9) - 0.5f) * 12.0f}, 3.5f, 2.2f,
                     h(k + 14) * kPi, petal);
    } else if (pick == 16u) {
        for (int32_t k = 0; k < 3; ++k)
            fillCircle(Vec2{spot.x - 4.0f + 4.0f * static_cast<float>(k), spot.y + (h(k + 4) - 0.5f) * 5.0f}, 2.4f,
                       k == 1 ? 0xFF5A3A7Au : 0xFF2A70B0u);
    }
}

void drawLilyPad(Vec2 centre, float r, float angle, uint32_t s) {
    const HashDraw h{s};
    const Color c = scaleColor(0xFF337A3Fu, h(1) * 0.3f + 0.85f);
    fillCircle(add(centre, Vec2{1.0f, 1.5f}), r, black(0.22f));
    // fillPie works in degrees.
    const float deg = angle * (180.0f / kPi);
    // The notch of a lily pad is the missing wedge.
    fillPie(centre, r, deg + 20.0f, deg + 340.0f, 14, c);
    fillPie(centre, 0.62f * r, deg + 30.0f, deg + 330.0f, 10, scaleColor(c, 1.12f));
    const Color vein = scaleColor(c, 0.75f);
    drawLine(centre, along(centre, polar(angle + 2.2f), 0.8f * r), 0.8f, vein);
    drawLine(centre, along(centre, polar(angle - 2.2f), 0.8f * r), 0.8f, vein);
    // A quarter of the seeds (low two bits zero) carry a five-petal flower. Bit 4 picks its
    // colour.
    if ((s & 3u) == 0u) {
        const Color petal = (s & 0x10u) ? 0xFFE6F0F4u : 0xFFD0B8F3u;
        for (int32_t i = 0; i < 5; ++i) {
            const float b = static_cast<float>(i) * kTwoPi / 5.0f;
            fillLeaf(along(centre, polar(b), 2.6f), 4.5f, 2.6f, b, petal);
        }
        fillCircle(centre, 1.4f, 0xFF4AD0F5u);
    }
}

}  // namespace

void drawFern(Vec2 centre, float size, uint32_t s, float clock) {
    const HashDraw h{s};
    // Five to seven fronds.
    const int32_t fronds = static_cast<int32_t>(s % 3u) + 5;
    const float sway = 0.07f * std::sin(h(1) * 6.0f + 1.3f * clock);
    const Color c = scaleColor(0xFF2A6A3Du, h(2) * 0.3f + 0.8f);
    const Color rib = scaleColor(c, 0.7f);
    const Color light = scaleColor(c, 1.18f);
    for (int32_t i = 0; i < fronds; ++i) {
        // Fronds are evenly spaced and rotated as a whole by the seed, each jittered up to ±0.2
        // rad. All of them share a sway of at most ±0.07 rad driven by the clock.
        const float a = static_cast<float>(i) * kTwoPi / static_cast<float>(fronds) + 2.0f * h(3) +
                        (h(i + 4) - 0.5f) * 0.4f + sway;
        const float g = (h(i + 12) * 0.35f + 0.75f) * size;
        const Vec2 d = polar(a);
        // Frond length is 0.75–1.1 × size. The leaf is centred at 0.55 of that length, so it
        // starts near the centre.
        fillLeaf(along(centre, d, 0.55f * g), g, 0.34f * g, a, (i & 1) ? light : c);
        drawLine(centre, along(centre, d, g), 0.9f, rib);
    }
}

void drawMushrooms(const ArtView& view, Vec2 centre, uint32_t s) {
    static constexpr Color kCaps[3] = {0xFF2A32B8u, 0xFF527A9Au, 0xFFDAE8BFu};
    const HashDraw h{s};
    // Two to four mushrooms per cluster, all with the same cap colour.
    const int32_t count = static_cast<int32_t>((s >> 3) % 3u) + 2;
    const uint32_t capIndex = s % 3u;
    const Color cap = kCaps[capIndex];
    for (int32_t i = 0; i < count; ++i) {
        const Vec2 c{centre.x + (h(i) - 0.5f) * 14.0f, centre.y + (h(i + 5) - 0.5f) * 10.0f};
        const float f = h(i + 10) * 2.6f + 2.2f;
        // Stem first, then the cap over its top, then a lighter highlight on the cap.
        fillRect(c.x - 0.3f * f, c.y, 0.6f * f, 1.1f * f, 0xFFAAC9D5u);
        fillEllipse(c.x, c.y, f, 0.72f * f, cap);
        fillCircle(Vec2{c.x - 0.35f * f, c.y - 0.28f * f}, 0.32f * f, scaleColor(cap, 1.3f));
        // Cap kind 0 gets two pale spots. Cap kind 2 adds a glow through view.addGlow.
        if (capIndex == 0u) {
            fillCircle(Vec2{c.x + 0.3f * f, c.y - 0.1f * f}, 0.7f, 0xFFD8E8F2u);
            fillCircle(Vec2{c.x - 0.1f * f, c.y + 0.25f * f}, 0.6f, 0xFFD8E8F2u);
        } else if (capIndex == 2u) {
            view.addGlow(c, 5.0f * f, withAlpha(0xFFD0FF7Fu, 0.2f));
        }
    }
}

// Layers are drawn in order: the shaded base, litter, a dark patch, roots from walls, one ground
// detail, sun glow, and finally the wall shadow over everything.
void JungleArt::drawFloor(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const uint32_t seed = map.seed;
    const float x = cellEdge(col);
    const float y = cellEdge(row);
    const float t = view.clock;
    const Tint tint = roomTint(view, col, row);

    const Color c00 = floorCornerColor(*this, seed, col, row, tint);
    const Color c10 = floorCornerColor(*this, seed, col + 1, row, tint);
    const Color c01 = floorCornerColor(*this, seed, col, row + 1, tint);
    const Color c11 = floorCornerColor(*this, seed, col + 1, row + 1, tint);
    fillShadedCell(x, y, c00, c10, c01, c11);

    // Leaf litter, thinned out on the trails.
    const float trail =
        (trailAt(col, row) + trailAt(col + 1, row) + trailAt(col, row + 1) + trailAt(col + 1, row + 1)) * 0.25f;
    const uint32_t litterSeed = hash3(col, row, static_cast<int32_t>(seed ^ 0x1EAFu));
    const HashDraw h{litterSeed};
    // For example, noise 0.7 gives 3.7 leaves before thinning, so 3 leaves off the trail. On a
    // full trail the count becomes 3.7 × 0.2 = 0.74, so no leaves.
    const int32_t litter = truncToInt((valueNoise(x, y, 95.0f, seed ^ 0x77u) * 6.0f - 0.5f) * (1.0f - 0.8f * trail));
    static constexpr Color kLitter[6] = {0xFF29445Cu, 0xFF30526Eu, 0xFF29524Au, 0xFF1C2B3Au, 0xFF305E7Au, 0xFF2E6055u};
    for (int32_t i = 0; i < litter; ++i) {
        const Vec2 p{x + 3.0f + h(i) * 34.0f, y + 3.0f + h(i + 8) * 34.0f};
        const float z = h(i + 24) * 5.0f + 4.5f;
        const float a = h(i + 16) * kPi;
        // Each leaf takes its colour from its own 3-bit slice of litterSeed. Alpha is 0.5–0.7.
        fillLeaf(p, z, z * 0.5f, a, withAlpha(kLitter[(litterSeed >> (3 * i)) % 6u], h(i + 32) * 0.2f + 0.5f));
        // Leaf sizes are 4.5–9.5. Only those over 7.5 get a dark midrib.
        if (z > 7.5f) {
            const Vec2 d = polar(a);
            drawLine(along(p, d, -0.45f * z), along(p, d, 0.45f * z), 0.7f, black(0.2f));
        }
    }
    // About one cell in seven gets a faint dark patch.
    if ((litterSeed >> 26) % 7u == 0u)
        fillEllipse(x + 10.0f + h(36) * 20.0f, y + 10.0f + h(37) * 20.0f, h(38) * 6.0f + 10.0f, h(39) * 3.0f + 4.0f,
                    withAlpha(0xFF080E12u, 0.12f));

    // Roots reaching out from the foliage beside the cell.
    const Color root = 0xFF2A3647u;
    // Roots grow into the cell from a wall above (1 in 3), on the left (bits 22–23 zero, 1 in 4)
    // or on the right (bits 24–25 zero, 1 in 4). The shifted seeds keep their bends different.
    if (map.tileAt(col, row - 1) == TileWall && (litterSeed >> 20) % 3u == 0u)
        drawRoot(Vec2{x + 6.0f + h(40) * 28.0f, y - 1.0f}, Vec2{h(41) - 0.5f, 1.0f}, h(42) * 14.0f + 20.0f, litterSeed, root);
    if (map.tileAt(col - 1, row) == TileWall && (litterSeed & 0xC00000u) == 0u)
        drawRoot(Vec2{x - 1.0f, y + 8.0f + h(43) * 24.0f}, Vec2{1.0f, h(44) - 0.5f}, h(45) * 12.0f + 16.0f, litterSeed >> 1,
                 root);
    if (map.tileAt(col + 1, row) == TileWall && (litterSeed & 0x3000000u) == 0u)
        drawRoot(Vec2{x + 41.0f, y + 8.0f + h(46) * 24.0f}, Vec2{-1.0f, h(47) - 0.5f}, h(48) * 12.0f + 16.0f,
                 litterSeed >> 2, root);

    // Cells holding a live prop get no ground detail, so the detail does not draw under the prop.
    if (!livePropAt(map, col, row)) drawGroundDetail(view, col, row, x, y, trail);

    // Sun through the canopy, never in a room whose lights are out.
    if (!inDarkRoom(view, col, row)) {
        // Uses the clay field's scale and seed, sampled at the cell centre.
        const float open = valueNoise(x + 20.0f, y + 20.0f, 310.0f, seed ^ 0x51u) - 0.45f;
        // The chance in percent is 6 plus 70 × the clamped openness. For example, open 0.3 gives
        // 27%.
        if (static_cast<int32_t>((litterSeed >> 9) % 100u) < truncToInt(std::max(open, 0.0f) * 70.0f) + 6) {
            const float phase = h(30) * kTwoPi;
            // The glow centre drifts a few units around its spot. Its alpha of 0.05–0.1 pulses
            // between 0.3× and 1.0×.
            const Vec2 centre{x + 8.0f + h(31) * 24.0f + 4.0f * std::sin(0.35f * t + phase),
                              y + 8.0f + h(32) * 24.0f + 3.0f * std::cos(0.3f * t + phase)};
            view.addGlow(centre, h(34) * 16.0f + 18.0f,
                         withAlpha(0xFFB5EFFFu, (h(33) * 0.05f + 0.05f) * (0.35f * std::sin(0.8f * t + phase) + 0.65f)));
        }
    }
    // The wall shadow is drawn last so it lies over every detail of the cell.
    view.drawWallShadow(col, row);
}

void JungleArt::drawSlowGround(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = cellEdge(col);
    const float y = cellEdge(row);
    const float t = view.clock;
    auto slow = [&](int32_t c, int32_t r) { return map.tileAt(c, r) == TileSlow; };
    // Water darkens away from its banks.
    auto corner = [&](int32_t i, int32_t j) {
        // Counts slow tiles among the four cells around the corner. Every corner of this cell
        // touches it, so wet is 1–4 for a slow cell. That maps a bank-edge corner to 0 and a fully
        // surrounded corner to 1.
        const int32_t wet = slow(i - 1, j - 1) + slow(i, j - 1) + slow(i - 1, j) + slow(i, j);
        return lerpColor(0xFF36544Eu, 0xFF3E4A28u, static_cast<float>(wet - 1) / 3.0f);
    };
    fillShadedCell(x, y, corner(col, row), corner(col + 1, row), corner(col, row + 1), corner(col + 1, row + 1));

    const uint32_t g = hash3(col, row, static_cast<int32_t>(map.seed ^ 0x11Fu));
    const HashDraw h{g};
    // A third of the cells are still water. They get a dark patch and an occasional ripple.
    const bool still = g % 3u == 0u;
    if (still)
        fillEllipse(x + 10.0f + h(1) * 20.0f, y + 10.0f + h(2) * 20.0f, h(10) * 9.0f + 9.0f, h(11) * 5.0f + 5.0f,
                    withAlpha(0xFF18200Eu, 0.3f));

    const float j = 0.9f * t + h(3) * 6.28f;
    for (int32_t i = 0; i < 2; ++i) {
        const float fi = static_cast<float>(i);
        // Two light streaks drift right at 7 units per second, wrapping every 26 units. Their
        // alpha flickers between 0.06 and 0.26.
        fillRect(x + 3.0f + std::fmod(7.0f * t + h(i + 4) * 40.0f, 26.0f),
                 y + 6.0f + 16.0f * fi + h(i + 12) * 10.0f + 2.0f * std::sin(fi + j), h(i + 14) * 8.0f + 6.0f, 1.5f,
                 withAlpha(0xFFA8DCC4u, 0.1f * std::sin(1.3f * j + fi) + 0.16f));
    }
    if (still) {
        // A ripple comes every 4–9 seconds and lasts 1.6 s. Its radius grows from 2 to about 16
        // while its alpha fades from 0.35 to 0.
        const float period = h(6) * 5.0f + 4.0f;
        const float a = std::fmod(h(7) * 10.0f + t, period);
        if (a < 1.6f)
            strokeCircle(Vec2{x + 10.0f + h(8) * 20.0f, y + 10.0f + h(9) * 20.0f}, 9.0f * a + 2.0f, 1.0f,
                         withAlpha(0xFFC0E8D6u, (1.0f - a / 1.6f) * 0.35f));
    }

    const Color bank = 0xFF1E2E3Au;
    const Color edge = withAlpha(0xFF60968Au, 0.45f);
    const bool above = slow(col, row - 1);
    const bool left = slow(col - 1, row);
    const bool right = slow(col + 1, row);
    // Each side whose neighbour is not slow ground gets a dark bank strip with a lighter water
    // edge inside it.
    if (!above) {
        fillRect(x, y, 40.0f, 4.0f, bank);
        fillRect(x, y + 4.0f, 40.0f, 1.2f, edge);
    }
    if (!slow(col, row + 1)) {
        fillRect(x, y + 37.0f, 40.0f, 3.0f, bank);
        fillRect(x, y + 35.8f, 40.0f, 1.2f, edge);
    }
    if (!left) {
        fillRect(x, y, 3.0f, 40.0f, bank);
        fillRect(x + 3.0f, y, 1.2f, 40.0f, edge);
    }
    if (!right) {
        fillRect(x + 37.0f, y, 3.0f, 40.0f, bank);
        fillRect(x + 35.8f, y, 1.2f, 40.0f, edge);
    }

    // 42% of cells have lily pads, two when bit 7 is set. Each pad bobs and turns slightly with
    // the clock and draws with its own seed, g >> 5k.
    if (g % 100u < 42u) {
        const int32_t pads = (g & 0x80u) ? 2 : 1;
        for (int32_t k = 0; k < pads; ++k) {
            const float w = std::sin(0.7f * t + h(k + 10) * 6.0f);
            drawLilyPad(Vec2{x + 9.0f + h(k + 12) * 22.0f + 0.8f * w, y + 9.0f + h(k + 14) * 22.0f}, h(k + 16) * 3.5f + 5.5f,
                        h(k + 18) * kTwoPi + 0.08f * w, g >> (5 * k));
        }
    }

    // There are no reeds when water lies above, left and right, leaving only the bottom bank. One
    // cell in three also skips reeds.
    if ((above && left && right) || (g >> 11) % 3u == 0u) return;
    const int32_t reeds = static_cast<int32_t>((g >> 13) % 3u) + 3;
    for (int32_t i = 0; i < reeds; ++i) {
        const int32_t r = 26 + i;
        const float fi = static_cast<float>(i);
        Vec2 base;
        // With water above, the reeds line the left bank, or the right bank when the left side is
        // also water. Otherwise they line the top bank.
        if (above) {
            base = Vec2{left ? x + 32.0f + h(r) * 4.0f : x + 5.0f + h(r) * 4.0f, y + 6.0f + h(r - 6) * 30.0f};
        } else {
            base = Vec2{x + 4.0f + h(r - 6) * 32.0f, y + 6.0f + h(r) * 4.0f};
        }
        const Vec2 top = add(base, Vec2{(h(i + 32) - 0.5f) * 4.0f + 1.5f * std::sin(1.4f * t + fi + h(i + 30) * 5.0f),
                                        -13.0f - h(i + 34) * 7.0f});
        drawLine(base, top, 1.3f, 0xFF347A5Eu);
        // Odd reeds carry a leaf and even reeds a dark seed head.
        if (i & 1) {
            fillLeaf(add(midpoint(base, top), Vec2{2.0f, 0.0f}), 10.0f, 1.8f, -1.2f, 0xFF3A8A6Eu);
        } else {
            fillEllipse(top.x, top.y + 3.5f, 1.6f, 3.5f, 0xFF223A5Au);
        }
    }
}

void JungleArt::drawPit(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = cellEdge(col);
    const float y = cellEdge(row);
    const float t = view.clock;
    const uint32_t d = hash3(col, row, static_cast<int32_t>(map.seed ^ 0x9177u));
    const HashDraw h{d};
    // The pit floor is near black. Walls are added only on sides that border something other than
    // a pit.
    fillRect(x, y, 40.0f, 40.0f, 0xFF030504u);

    // The back wall is drawn only in the topmost pit row, fading from earth to black with two
    // strata lines.
    if (map.tileAt(col, row - 1) != TilePit) {
        // The earth wall at the back of the pit, with roots hanging into the dark.
        fillRectGradientV(x, y, 40.0f, 28.0f, 0xFF1E2F3Eu, 0xFF030504u);
        fillRect(x, y + 8.0f, 40.0f, 1.5f, withAlpha(0xFF0E161Eu, 0.7f));
        fillRect(x, y + 15.0f, 40.0f, 1.0f, withAlpha(0xFF090F15u, 0.6f));
        for (int32_t i = 0; i < 3; ++i) {
            // Each root slot is skipped when (d >> i) % 3 == 0, so zero to three roots hang.
            if ((d >> i) % 3u == 0u) continue;
            const float fi = static_cast<float>(i);
            const float r = x + 5.0f + 12.0f * fi + h(i) * 6.0f;
            const float len = h(i + 4) * 22.0f + 14.0f;
            const float sway = 1.3f * std::sin(0.8f * t + fi + h(i + 9) * 6.0f);
            // Each root bends at a knee just past half its length. Below the knee it sways up to
            // 1.3 units and fades, and a short twig sticks out from the knee.
            const Vec2 knee{r + 0.5f * sway + (h(i + 12) - 0.5f) * 4.0f, y + 0.55f * len};
            drawLine(Vec2{r, y}, knee, 2.2f, 0xFF30445Au);
            drawLine(knee, Vec2{r + sway, y + len}, 1.4f, withAlpha(0xFF26364Au, 0.6f));
            drawLine(knee, add(knee, Vec2{3.5f, 5.0f}), 0.8f, withAlpha(0xFF26364Au, 0.5f));
        }
        // Four grass tufts hang over the top edge from the ground above.
        for (int32_t k = 0; k < 4; ++k) {
            const float u = x + 3.0f + h(20 + k) * 34.0f;
            fillTriangle(Vec2{u - 2.5f, y - 1.0f}, Vec2{u + 2.5f, y - 1.0f}, Vec2{u + 0.5f, y + 4.0f + h(24 + k) * 3.0f},
                         0xFF28643Eu);
        }
    }
    // The front lip at the bottom carries a lighter edge and three pebbles.
    if (map.tileAt(col, row + 1) != TilePit) {
        fillRect(x, y + 36.0f, 40.0f, 4.0f, 0xFF1C2C3Au);
        fillRect(x, y + 36.0f, 40.0f, 1.5f, 0xFF30465Au);
        for (int32_t k = 30; k <= 32; ++k) fillCircle(Vec2{x + 6.0f + h(k) * 28.0f, y + 35.5f}, 1.5f, 0xFF344A5Eu);
    }
    if (map.tileAt(col - 1, row) != TilePit) {
        fillRect(x, y, 3.0f, 40.0f, 0xFF1A2733u);
        fillRect(x + 3.0f, y, 2.0f, 40.0f, withAlpha(0xFF1A2733u, 0.5f));
    }
    if (map.tileAt(col + 1, row) != TilePit) fillRect(x + 37.0f, y, 3.0f, 40.0f, 0xFF16202Au);
}

}  // namespace art::jungle
