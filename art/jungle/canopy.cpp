// The forest around the level, drawn under the tiles: a dark floor and three layers of tree crowns
// with monkeys and toucans perched in the top one. The crowns have no parallax of their own; depth
// comes from the order, the colours and the sizes.
#include <algorithm>
#include <cmath>

#include "art/jungle/jungle_internal.h"

namespace art::jungle {

namespace {

// Each grid cell of a layer holds at most one crown, placed and sized by that cell's hash.
struct CrownLayer {
    float cell;        // grid spacing
    float baseRadius;  // radius = base + h(2) * spread
    float spread;
};

// The layers are drawn from first to last, so the large, sparse crowns of layer 0 end up beneath
// the smaller, denser ones.
constexpr CrownLayer kLayers[3] = {{185.0f, 68.0f, 26.0f}, {145.0f, 50.0f, 18.0f}, {120.0f, 36.0f, 14.0f}};

// A point is on the level when the cell containing it is not void.
bool onLevel(const TileMap& map, Vec2 p) { return map.tileAt(floorCell(p.x), floorCell(p.y)) != TileVoid; }

// No cell of the level lies within the square of half-size r around p.
bool clearOfLevel(const TileMap& map, Vec2 p, float r) {
    // The square is clamped to the map, so parts outside it count as clear. A square wholly off
    // the map yields empty ranges and returns true.
    const int32_t c0 = std::max(floorCell(p.x - r), 0);
    const int32_t c1 = std::min(floorCell(p.x + r), map.width - 1);
    const int32_t r0 = std::max(floorCell(p.y - r), 0);
    const int32_t r1 = std::min(floorCell(p.y + r), map.height - 1);
    for (int32_t row = r0; row <= r1; ++row) {
        for (int32_t col = c0; col <= c1; ++col) {
            if (map.tileAt(col, row) != TileVoid) return false;
        }
    }
    return true;
}

// The nearest player of the view, the first of equally near ones; false when there is none.
bool nearestPlayer(const ArtView& view, Vec2 from, Vec2& out) {
    // Without a player view the caller keeps its default pose.
    if (!view.playerView) return false;
    bool found = false;
    float best = 0.0f;
    for (const vxm::ViewPlayer& p : view.playerView->players) {
        const float d = squaredDistance(from, p.position);
        // The found flag avoids a sentinel distance, and the strict comparison keeps the first of
        // equally near players.
        if (!found || d < best) {
            found = true;
            best = d;
            out = p.position;
        }
    }
    return found;
}

void drawPerchedMonkey(const ArtView& view, Vec2 c, uint32_t s) {
    // One seed fixes this monkey. Bit 3 picks the fur, h(5) the facing, h(6) the branch tilt, bit
    // 9 the tail's curl side, h(1) the wag phase and h(2) the scratch timing.
    const HashDraw h{s};
    const float t = view.clock;
    const Color fur = (s & 8u) ? 0xFF2A303Au : 0xFF223B5Au;
    const Color light = lerpColor(fur, 0xFFC8F0E8u, 0.25f);
    const float facing = h(5) * kTwoPi;
    float look = facing;
    Vec2 player;
    if (nearestPlayer(view, c, player)) {
        // The head follows the nearest player, as far as a neck turns.
        float turn = std::atan2(player.y - c.y, player.x - c.x) - facing;
        // Wrapping to the shortest turn makes the ±1.2 rad clamp act the right way round. A raw
        // turn of 5.8 rad becomes about −0.48.
        turn = std::remainder(turn, kTwoPi);
        look = facing + std::clamp(turn, -1.2f, 1.2f);
    }
    const Vec2 e = polar(facing);
    const Vec2 eSide{-e.y, e.x};
    const Vec2 gDir = polar(look);
    const Vec2 gSide{-gDir.y, gDir.x};

    // The branch lies across the body, at a right angle to the facing plus a hashed tilt.
    const Vec2 branch = polar(facing + kPi * 0.5f + (h(6) - 0.5f) * 0.8f);
    const Vec2 b0 = along(c, branch, -16.0f);
    const Vec2 b1 = along(c, branch, 16.0f);
    const Vec2 shadowOffset{2.7f, 3.6f};
    drawLine(add(b0, shadowOffset), add(b1, shadowOffset), 4.0f, black(0.3f));
    drawLine(b0, b1, 3.6f, 0xFF283A4Au);
    const Vec2 litOffset{-0.5f, -0.8f};
    drawLine(add(b0, litOffset), add(b1, litOffset), 1.2f, 0xFF48647Au);
    fillCircle(add(c, Vec2{4.05f, 5.4f}), 7.0f, black(0.3f));

    const float side = (s & 0x200u) ? -1.0f : 1.0f;
    const float wag = 0.35f * std::sin(1.3f * t + 6.0f * h(1));
    Vec2 at = along(c, e, -4.5f);
    // The five tail joints sweep 2.4 rad around the back while their distance grows from 7.1 to
    // 9.5, so the tail spirals out. Only the tip segment wags.
    for (int32_t j = 1; j <= 5; ++j) {
        const float fj = static_cast<float>(j) / 5.0f;
        const float a = (2.4f * fj + (j == 5 ? wag : 0.0f) * fj) * side + facing + kPi;
        const Vec2 next = along(c, polar(a), 3.0f * fj + 6.5f);
        drawLine(at, next, 2.1f - 0.5f * fj, fur);
        at = next;
    }
    fillCircle(at, 1.5f, fur);

    fillCircle(sub(c, Vec2{0.8f, 0.8f}), 6.0f, light);
    fillCircle(c, 6.0f, fur);
    fillCircle(along(c, e, -2.0f), 5.2f, scaleColor(fur, 1.08f));

    const Vec2 head = along(c, e, 5.5f);
    const Color paw = scaleColor(fur, 0.75f);
    const Vec2 pawBase = along(c, e, 4.0f);
    // For 12% of each cycle of about 4.3 s (1/0.23), one paw is raised to scratch the head and it
    // trembles at 20 rad/s.
    if (std::fmod(0.23f * t + h(2), 1.0f) < 0.12f) {
        fillCircle(along(pawBase, eSide, -4.2f), 1.9f, paw);
        drawLine(along(along(c, e, 2.0f), eSide, 4.5f), along(head, gSide, 3.5f + 0.6f * std::sin(20.0f * t)), 1.8f, fur);
    } else {
        fillCircle(along(pawBase, eSide, -4.2f), 1.9f, paw);
        fillCircle(along(pawBase, eSide, 4.2f), 1.9f, paw);
    }

    const Color ear = scaleColor(0xFF7AA0C9u, 0.8f);
    // Ears, muzzle and eyes are placed along the look direction, so they turn with the head while
    // the body keeps its facing.
    fillCircle(along(head, gSide, 4.0f), 1.8f, ear);
    fillCircle(along(head, gSide, -4.0f), 1.8f, ear);
    fillCircle(along(head, gDir, 2.4f), 2.8f, 0xFF7AA0C9u);
    fillCircle(sub(head, Vec2{0.6f, 0.6f}), 4.2f, light);
    fillCircle(head, 4.2f, fur);
    const Vec2 eyes = along(head, gDir, 3.6f);
    fillCircle(along(eyes, gSide, 1.2f), 0.7f, kBlack);
    fillCircle(along(eyes, gSide, -1.2f), 0.7f, kBlack);
}

void drawPerchedToucan(const ArtView& view, Vec2 c, uint32_t s) {
    const HashDraw h{s};
    const float facing = h(5) * kTwoPi;
    // It looks one way for half of a 1 / 0.15 s cycle and the other way for the rest.
    const float look = std::fmod(0.15f * view.clock + h(1), 1.0f) < 0.5f ? facing + 0.6f : facing - 0.6f;
    const Vec2 u = polar(facing);
    const Vec2 uSide{-u.y, u.x};
    const Vec2 v = polar(look);
    const Vec2 n{-v.y, v.x};

    // The bill's shadow follows the look direction, like the bill itself.
    const Vec2 shadow = add(c, Vec2{4.05f, 5.4f});
    fillCircle(shadow, 5.5f, black(0.3f));
    drawLine(shadow, along(shadow, v, 12.0f), 3.0f, black(0.24f));

    const Vec2 rump = along(c, u, -3.0f);
    fillTriangle(along(rump, uSide, 2.4f), along(rump, uSide, -2.4f), along(c, u, -12.0f), 0xFF161616u);
    fillCircle(along(c, u, 4.0f), 3.2f, 0xFFD0EAF2u);
    fillCircle(sub(c, Vec2{0.6f, 0.6f}), 4.4f, 0xFF32423Eu);
    fillCircle(c, 4.4f, 0xFF161616u);
    fillCircle(along(c, u, -2.5f), 3.6f, 0xFF161616u);
    const Vec2 k = along(c, u, 5.0f);
    fillCircle(k, 3.2f, 0xFF161616u);

    const Vec2 b = along(k, v, 1.8f);
    const Vec2 e = along(k, v, 9.0f);
    // The bill is a quad whose half-width narrows from 1.9 to 1.3 between 1.8 and 9 units out. A
    // darker triangle then tips it at 13.5.
    fillQuad(along(b, n, 1.9f), along(e, n, 1.3f), along(e, n, -1.3f), along(b, n, -1.9f), 0xFF1A9AFFu);
    fillTriangle(along(e, n, 1.3f), along(k, v, 13.5f), along(e, n, -1.3f), 0xFF1A70E8u);
    drawLine(along(k, v, 2.4f), along(k, v, 11.5f), 0.9f, 0xFF3DD2FFu);
    fillCircle(along(k, v, 12.6f), 0.7f, 0xFF1A28C0u);

    const Vec2 eyes = along(k, v, 0.4f);
    fillCircle(along(eyes, n, 2.7f), 0.8f, 0xFFE0A03Du);
    fillCircle(along(eyes, n, -2.7f), 0.8f, 0xFFE0A03Du);
}

}  // namespace

void drawTreeCrown(Vec2 centre, float radius, int32_t layer, uint32_t s, float clock) {
    static constexpr Color kGreens[12] = {
        0xFF1A3017u, 0xFF1A351Cu, 0xFF1F3016u, 0xFF1A3822u,  // bottom layer
        0xFF1F4524u, 0xFF224A2Bu, 0xFF264221u, 0xFF1F5034u,  // middle layer
        0xFF2A5831u, 0xFF26623Au, 0xFF30552Eu, 0xFF2A6746u,  // top layer
    };
    const HashDraw h{s};
    const float r = radius;
    // The layer, clamped to 0–2, picks a row of four greens; s & 3 picks the column. A hashed
    // factor then varies the brightness.
    const Color base = scaleColor(kGreens[(s & 3u) + 4u * static_cast<uint32_t>(std::clamp(layer, 0, 2))], h(3) * 0.18f + 0.9f);
    const float phase = h(4) * kTwoPi;
    // Higher layers sway more: 0.5, 1.1 and 1.7 units. The vertical sway is 0.7 of that, at a
    // different rate.
    const float sway = 0.6f * static_cast<float>(layer) + 0.5f;
    const Vec2 c{centre.x + sway * std::sin(0.5f * clock + phase), centre.y + 0.7f * sway * std::cos(0.43f * clock + phase)};
    fillCircle(add(c, Vec2{0.2f * r, 0.26f * r}), 1.02f * r, black(0.36f));

    // About one top-layer crown in nine is a palm of eight fronds. It returns early, so a palm has
    // no lobes or flowers. Monkeys need s % 9 == 4, so a palm never carries one.
    if (layer == 2 && s % 9u == 5u) {
        const Color palm = scaleColor(0xFF2A6A42u, h(5) * 0.25f + 0.85f);
        const Color rib = scaleColor(palm, 0.65f);
        for (int32_t i = 0; i < 8; ++i) {
            const float e = h(6) + static_cast<float>(i) * kTwoPi / 8.0f +
                            0.03f * std::sin(static_cast<float>(i) + 0.9f * clock + phase);
            const Vec2 d = polar(e);
            fillLeaf(along(c, d, 0.42f * r), 0.85f * r, 0.3f * r, e, scaleColor(palm, upperLeftLight(e) * 0.3f + 0.8f));
            drawLine(c, along(c, d, 0.8f * r), 1.2f, rib);
        }
        fillCircle(c, 0.14f * r, 0xFF20303Au);
        return;
    }

    for (int32_t i = 0; i < 6; ++i) {
        const float e = h(i + 10) * 0.6f + static_cast<float>(i) * kTwoPi / 6.0f;
        // Each lobe's centre sits r − v out with radius v, so every lobe's outer edge touches
        // radius r.
        const float v = (h(i + 16) * 0.12f + 0.4f) * r;
        fillCircle(along(c, polar(e), r - v), v, scaleColor(base, upperLeftLight(e) * 0.32f + 0.78f));
    }
    fillCircle(c, 0.66f * r, base);
    // The smaller circles are shifted up-left and brightened to light the crown from that side.
    fillCircle(sub(c, Vec2{0.2f * r, 0.24f * r}), 0.44f * r, scaleColor(base, 1.18f));
    fillCircle(sub(c, Vec2{0.3f * r, 0.36f * r}), 0.22f * r, scaleColor(base, 1.38f));
    for (int32_t k = 0; k < 4; ++k)
        fillCircle(along(c, polar(h(22 + k) * kTwoPi), h(26 + k) * 0.6f * r), 2.0f * h(30 + k) + 2.0f,
                   scaleColor(base, (k & 1) ? 1.3f : 0.78f));

    // About one crown in seven in the middle and top layers flowers. Taking the square root of the
    // hash spreads the 11 blossoms evenly over the disc, and every third blossom is brighter.
    if (layer >= 1 && s % 7u == 3u) {
        static constexpr Color kFlowers[5] = {0xFF7A50E0u, 0xFF2A8AF0u, 0xFF3AD0F2u, 0xFF3A38D0u, 0xFFE070C8u};
        const Color flower = kFlowers[(s >> 8) % 5u];
        for (int32_t i = 0; i < 11; ++i)
            fillCircle(along(c, polar(h(i + 40) * kTwoPi), std::sqrt(h(i + 52)) * 0.78f * r), h(i + 64) * 1.3f + 2.2f,
                       i % 3 == 0 ? scaleColor(flower, 1.2f) : flower);
    }
}

void JungleArt::drawUnderlay(const ArtView& view) {
    const TileMap& map = *view.map;
    const ViewBox rect = viewBox(view);
    // The dark floor reaches 80 units past the view on each side.
    fillRect(rect.x0 - 80.0f, rect.y0 - 80.0f, rect.x1 - rect.x0 + 160.0f, rect.y1 - rect.y0 + 160.0f, 0xFF071107u);
    for (int32_t layer = 0; layer < 3; ++layer) {
        const CrownLayer& l = kLayers[layer];
        // A 110-unit margin keeps crowns whose centres lie just outside the view from popping in
        // and out at the edges.
        const int32_t c0 = floorToInt((rect.x0 - 110.0f) / l.cell);
        const int32_t c1 = floorToInt((rect.x1 + 110.0f) / l.cell);
        const int32_t r0 = floorToInt((rect.y0 - 110.0f) / l.cell);
        const int32_t r1 = floorToInt((rect.y1 + 110.0f) / l.cell);
        for (int32_t r = r0; r <= r1; ++r) {
            for (int32_t c = c0; c <= c1; ++c) {
                // The seed depends only on cell, layer and map seed, so a crown looks the same on
                // every frame.
                const uint32_t s = hash3(c, r, static_cast<int32_t>((192u + static_cast<uint32_t>(layer)) ^ map.seed));
                // The top layer keeps 42 of every 100 cells.
                if (layer == 2 && s % 100u >= 42u) continue;
                const HashDraw h{s};
                // Each centre falls in the middle 70% of its cell.
                const Vec2 centre{(static_cast<float>(c) + 0.15f + 0.7f * h(0)) * l.cell,
                                  (static_cast<float>(r) + 0.15f + 0.7f * h(1)) * l.cell};
                const float radius = h(2) * l.spread + l.baseRadius;
                // A crown wholly over the level would only be painted over by the tiles.
                const float probe = 0.7f * radius;
                // Five probes, at the centre and 0.7·radius to each of the four compass points,
                // stand in for coverage. A crown is skipped only if all five are on the level.
                if (onLevel(map, centre) && onLevel(map, Vec2{centre.x + probe, centre.y}) &&
                    onLevel(map, Vec2{centre.x - probe, centre.y}) && onLevel(map, Vec2{centre.x, centre.y + probe}) &&
                    onLevel(map, Vec2{centre.x, centre.y - probe}))
                    continue;
                drawTreeCrown(centre, radius, layer, s, view.clock);
                if (layer != 2) continue;
                // Monkeys take precedence over toucans. Both need the square of half-size radius +
                // 20 around the crown to be clear of the level, so they never perch over tiles.
                if (s % 9u == 4u && clearOfLevel(map, centre, radius + 20.0f)) {
                    drawPerchedMonkey(view, sub(centre, Vec2{0.2f * radius, 0.25f * radius}), s);
                } else if (s % 13u == 7u && clearOfLevel(map, centre, radius + 20.0f)) {
                    drawPerchedToucan(view, sub(centre, Vec2{0.1f * radius, 0.3f * radius}), s);
                }
            }
        }
    }
}

}  // namespace art::jungle
