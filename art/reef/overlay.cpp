// Over the entities: the sea life (turtle, ray, school fish, sharks, jellyfish, darting fish),
// bubbles rising from burrows and reef rock, and drifting marine snow in two layers.
#include <algorithm>
#include <cmath>

#include "art/reef/reef_art_class.h"
#include "world/art_noise.h"

namespace art {

using namespace reef;

namespace {

// Culls the whole school on its leader's position, with a 200-unit margin, then draws every fish
// at its own position.
void drawSchool(const ArtView& view, const ReefSchool& school) {
    const ReefSwimmer& leader = school.leader;
    // The leader is never drawn: it only leads.
    if (!leader.alive || !insideView(view, leader.x, leader.y, 200.0f)) return;
    const float t = view.clock;
    for (int32_t i = 0; i < ReefSchool::kFish; ++i) {
        const ReefSchoolFish& f = school.fish[static_cast<size_t>(i)];
        // Fish heading near 2.5 radians catch the light.
        const float glint = std::pow(std::max(std::cos(f.heading - 2.5f), 0.0f), 6.0f);
        // The leader's fade scales both the alpha and the highlight, so the school fades as one.
        const Color c = withAlpha(lerpColor(school.colour, kWhite, 0.25f * glint), leader.fade);
        // Each fish wags its heading by ±0.12 rad, fast and out of step with the others.
        ReefArt::drawFish(Vec2{f.x, f.y}, f.heading + 0.12f * std::sin(1.3f * static_cast<float>(i) + 11.0f * t), f.size, c,
                          0.5f * glint * leader.fade);
    }
}

// Scatters the shoal's fish over a box 34 units along its heading and 22 across it. The offsets
// come from the fixed seed, so the layout holds from frame to frame. Each fish sways up to 2 units
// sideways along (−dirY, dirX).
void drawDarterShoal(const ArtView& view, const ReefDarterShoal& s) {
    const float t = view.clock;
    const float a = std::atan2(s.dirY, s.dirX);
    const Vec2 f = dir(a);
    const uint32_t e = static_cast<uint32_t>(s.seed);
    for (int32_t i = 0; i < s.count; ++i) {
        const float alongBody = 34.0f * (hashUnit(e, i) - 0.5f);
        const float across = 22.0f * (hashUnit(e, i + 8) - 0.5f);
        const float w = std::sin(1.9f * static_cast<float>(i) + 9.0f * t);
        const Vec2 p{s.x + alongBody * f.x - across * f.y + 2.0f * w * -s.dirY,
                     s.y + alongBody * f.y + across * f.x + 2.0f * w * s.dirX};
        // Each fish is tested alone, so a shoal at a dark room's edge shows only the fish outside
        // it.
        if (inDarkRoom(view, p.x, p.y)) continue;
        ReefArt::drawFish(p, a + 0.2f * w, 7.0f, s.colour, 0.0f);
    }
}

// Four bubbles of one source, each rising and fading over its own cycle.
void drawBubbleSource(Vec2 source, uint32_t h, float t) {
    // Each bubble's phase g runs from 0 to 1 at 0.3 to 0.55 cycles a second. The four bubbles are
    // a quarter cycle apart.
    for (int32_t k = 0; k < 4; ++k) {
        const float fk = static_cast<float>(k);
        const float g = std::fmod((0.3f + 0.25f * hashUnit(h, 3)) * t + 0.25f * fk + hashUnit(h, 4), 1.0f);
        const Vec2 out = dir(kTwoPi * hashUnit(h, k + 5));
        const float wobble = 2.0f * fk + 9.0f * g;
        // The offset grows from 2 to 11 units along a hashed direction. It adds a drift of (17.5,
        // 7.5)·g and a wobble of up to 2.5·g.
        const Vec2 p{source.x + (9.0f * g + 2.0f) * out.x + 2.5f * g * 7.0f + 2.5f * g * std::sin(wobble),
                     source.y + (9.0f * g + 2.0f) * out.y + 2.5f * g * 3.0f + 2.5f * g * std::cos(0.8f * wobble)};
        // In over the first tenth of its life, out over the last quarter.
        const float z = (1.0f - smooth01((g - 0.75f) * 4.0f)) * smooth01(g / 0.1f);
        // Radius grows from 1.3 to between 3.5 and 5.6 units over a cycle.
        const float r = (0.6f + 0.6f * hashUnit(h, k + 9)) * 3.6f * g + 1.3f;
        // A body, a smaller dark disc offset down-right, and a highlight up-left no smaller than
        // 0.6 units.
        fillCircle(p, r, withAlpha(0xFFFFEBBCu, 0.4f * z));
        fillCircle(Vec2{p.x + 0.3f, p.y + 0.3f}, 0.62f * r, withAlpha(0xFF866A2Au, 0.22f * z));
        fillCircle(Vec2{p.x - 0.35f * r, p.y - 0.35f * r}, std::max(0.28f * r, 0.6f), white(0.7f * z));
    }
}

// Floor cells with decor 6 outside dark rooms get a source 10 to 29 units into the cell, placed by
// hash bits. Wall cells get one when their hash is divisible by 9, unless the cell above or below
// lies in a dark room.
void drawBubbles(const ArtView& view) {
    const TileMap& map = *view.map;
    const VisibleArea& v = view.area;
    const float t = view.clock;
    const int32_t c0 = std::max(v.col0, 0);
    const int32_t c1 = std::min(v.col1, map.width - 1);
    const int32_t r0 = std::max(v.row0, 0);
    // One row more below the view than above: bubbles drift down the screen as they spread.
    const int32_t r1 = std::min(v.row1 + 1, map.height - 1);
    for (int32_t row = r0; row <= r1; ++row) {
        for (int32_t col = c0; col <= c1; ++col) {
            const TileKind kind = map.tileAt(col, row);
            const float x = tileX(col);
            const float y = tileX(row);
            if (kind == TileFloor) {
                if (ReefArt::floorDecorAt(view, col, row) != 6 || inDarkRoom(view, x, y)) continue;
                const uint32_t h = cellHash(col, row, map.seed, 0xDEC0u);
                drawBubbleSource(Vec2{x + 10.0f + static_cast<float>((h >> 14) % 20u), y + 10.0f + static_cast<float>((h >> 19) % 20u)},
                                 h, t);
            } else if (kind == TileWall) {
                const uint32_t h = cellHash(col, row, map.seed, 0xB0B1u);
                if (h % 9u != 0) continue;
                if (inDarkRoom(view, x, y + 40.0f) || inDarkRoom(view, x, y - 40.0f)) continue;
                drawBubbleSource(Vec2{x + 10.0f + 20.0f * hashUnit(h, 1), y + 8.0f + 12.0f * hashUnit(h, 2)}, h, t);
            }
        }
    }
}

// Draws two hashed grids of motes, each scrolling with time. Neither layer keeps state; every
// frame recomputes every mote from its cell hash.
void drawMarineSnow(const ArtView& view) {
    const VisibleArea& v = view.area;
    const float t = view.clock;
    const Vec2 camera = view.cameraPosition;
    constexpr Color kSnow = 0xFFF2EFDCu;
    // The near layer: small motes on a grid of 110-unit cells drifting with (7, 3) units a second.
    {
        const float sx = 7.0f * t;
        const float sy = 3.0f * t;
        // The view range is shifted by the drift before dividing, so the grid moves as a whole.
        // One spare cell each side covers motes that wander up to 6 units out of their cell.
        const int32_t c0 = floorToInt((v.x0 - sx) / 110.0f) - 1;
        const int32_t c1 = floorToInt((v.x1 - sx) / 110.0f) + 1;
        const int32_t r0 = floorToInt((v.y0 - sy) / 110.0f) - 1;
        const int32_t r1 = floorToInt((v.y1 - sy) / 110.0f) + 1;
        for (int32_t i = r0; i <= r1; ++i) {
            for (int32_t j = c0; j <= c1; ++j) {
                const uint32_t h = hash3(j, i, 0x5A0D);
                // Two motes: the first takes the even hash indices, the second the odd ones.
                for (int32_t m = 0; m < 2; ++m) {
                    const Vec2 p{(static_cast<float>(j) + hashUnit(h, 0 + m)) * 110.0f + sx +
                                     6.0f * std::sin(0.5f * t + 6.0f * hashUnit(h, 4 + m)),
                                 (static_cast<float>(i) + hashUnit(h, 2 + m)) * 110.0f + sy +
                                     5.0f * std::cos(0.4f * t + 6.0f * hashUnit(h, 6 + m))};
                    if (inDarkRoom(view, p.x, p.y)) continue;
                    // Radius 0.9 to 1.8, alpha 0.18 to 0.40.
                    fillCircle(p, 0.9f + 0.9f * hashUnit(h, 8 + m), withAlpha(kSnow, 0.18f + 0.22f * hashUnit(h, 10 + m)));
                }
            }
        }
    }
    // The front layer: big soft motes seen 1.3 times larger about the camera, nearer the eye.
    {
        const float sx = 11.2f * t;
        const float sy = 4.8f * t;
        // Maps each view edge back through the 1.3 scale about the camera to find the layer's
        // cells. With the camera at x = 1000 and the view edge at 350, the layer edge is 500.
        const int32_t c0 = floorToInt(((v.x0 - camera.x) / 1.3f + camera.x - sx) / 260.0f) - 1;
        const int32_t c1 = floorToInt(((v.x1 - camera.x) / 1.3f + camera.x - sx) / 260.0f) + 1;
        const int32_t r0 = floorToInt(((v.y0 - camera.y) / 1.3f + camera.y - sy) / 260.0f) - 1;
        const int32_t r1 = floorToInt(((v.y1 - camera.y) / 1.3f + camera.y - sy) / 260.0f) + 1;
        for (int32_t j = r0; j <= r1; ++j) {
            for (int32_t k = c0; k <= c1; ++k) {
                const uint32_t h = hash3(k, j, 0x5A0E);
                // The forward map of the same scale: a grid point is placed in layer space, then
                // pushed 1.3 times as far from the camera.
                const Vec2 p{((static_cast<float>(k) + hashUnit(h, 0)) * 260.0f + sx - camera.x) * 1.3f + camera.x,
                             ((static_cast<float>(j) + hashUnit(h, 1)) * 260.0f + sy - camera.y) * 1.3f + camera.y};
                if (inDarkRoom(view, p.x, p.y)) continue;
                // Larger (2.2 to 3.8) and fainter (alpha 0.07 to 0.12) than the near layer.
                fillCircle(p, 2.2f + 1.6f * hashUnit(h, 2), withAlpha(kSnow, 0.07f + 0.05f * hashUnit(h, 3)));
            }
        }
    }
}

}  // namespace

// Draws in a fixed order, each layer over the last: turtle (slot 4), ray (slot 3), schools, the
// sharks in slots 0 to 2, jellyfish with additive blending, darter shoals, bubbles, then marine
// snow on top.
void ReefArt::drawOverlay(const ArtView& view) {
    const ReefSwimmer& turtle = swimmers[4];
    if (turtle.alive && insideView(view, turtle.x, turtle.y, 120.0f)) drawTurtle(turtle);
    const ReefSwimmer& ray = swimmers[3];
    if (ray.alive && insideView(view, ray.x, ray.y, 160.0f)) drawRay(ray);
    for (const ReefSchool& school : schools) drawSchool(view, school);
    for (size_t i = 0; i < 3; ++i) {
        const ReefSwimmer& shark = swimmers[i];
        if (shark.alive && insideView(view, shark.x, shark.y, 140.0f)) drawShark(shark);
    }
    setBlendMode(BlendMode::Additive);
    for (const ReefDrifter& d : drifters)
        if (d.alive && d.fade > 0.02f && insideView(view, d.x, d.y, 60.0f)) drawJellyfish(d, view.clock);
    resetBlendMode();
    for (const ReefDarterShoal& s : darters)
        if (s.alive && s.count > 0) drawDarterShoal(view, s);
    drawBubbles(view);
    drawMarineSnow(view);
}

}  // namespace art
