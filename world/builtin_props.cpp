// The props the prop pass draws itself: the explosive barrel and canisters in every theme, and
// the other kinds in the built-in looks.
#include <cmath>

#include "game/content.h"
#include "world/builtin_look.h"

namespace {

struct Cell {
    float x, y, cx, cy;
};

Cell cellOf(const Prop& prop) {
    const float x = static_cast<float>(prop.col) * kTileSizeF;
    const float y = static_cast<float>(prop.row) * kTileSizeF;
    return Cell{x, y, x + 20.0f, y + 20.0f};
}

}  // namespace

void drawBarrel(const TileView& view, const Prop& prop, uint32_t h) {
    const Cell c = cellOf(prop);
    const Vec2 centre{c.cx, c.cy};
    const float o = 0.5f + 0.5f * std::sin(static_cast<float>(h % 6u) + 3.0f * view.clock);
    fillCircle(centre, 16.0f, 0xFF1A1A5Au);
    fillCircle(centre, 14.0f, 0xFF313AC4u);
    strokeCircle(centre, 9.0f, 3.0f, 0xFF3DD2FFu);
    fillCircle(centre, 4.0f, lerpColor(0xFF1A1A5Au, 0xFF3D8AFFu, o));
    fillCircle(Vec2{c.cx - 5.0f, c.cy - 5.0f}, 3.0f, withAlpha(kWhite, 0.25f));
}

void drawCanister(const TileView& view, const Prop& prop, uint32_t h) {
    const Cell c = cellOf(prop);
    const float x = c.x;
    const float y = c.y;
    const bool fire = prop.kind == kFireCanister;
    const Color d = fire ? 0xFF2B43D9u : 0xFF3AB55Fu;
    const Color e = fire ? 0xFF3DD2FFu : 0xFF5CF2E8u;
    const Color k = scaleColor(d, 0.4f);
    const float r = 0.5f + 0.5f * std::sin(static_cast<float>(h % 7u) + 4.0f * view.clock);
    fillEllipse(c.cx, y + 34.0f, 13.0f, 5.0f, withAlpha(kBlack, 0.4f));
    fillRoundedRect(Rect{x + 8.0f, y - 4.0f, 24.0f, 38.0f}, 0.5f, 6, k);
    fillRoundedRect(Rect{x + 10.0f, y - 2.0f, 20.0f, 34.0f}, 0.5f, 6, d);
    fillRect(x + 10.0f, y + 10.0f, 20.0f, 7.0f, e);
    for (int32_t i = 0; i < 4; ++i) {
        const float fi = 5.0f * static_cast<float>(i);
        fillTriangle(Vec2{x + 10.0f + fi, y + 17.0f}, Vec2{x + 13.5f + fi, y + 10.0f}, Vec2{x + 15.0f + fi, y + 17.0f}, k);
    }
    fillRect(x + 13.0f, y, 4.0f, 26.0f, withAlpha(kWhite, 0.25f));
    fillRect(x + 16.0f, y - 9.0f, 8.0f, 7.0f, 0xFFA6938Au);
    fillRect(x + 13.0f, y - 11.0f, 14.0f, 3.0f, 0xFFDED3C9u);
    if (fire) {
        fillTriangle(Vec2{x + 20.0f, y + 20.0f}, Vec2{x + 15.0f, y + 30.0f}, Vec2{x + 25.0f, y + 30.0f}, e);
        fillCircle(Vec2{x + 20.0f, y + 29.0f}, 5.0f, e);
    } else {
        fillCircle(Vec2{x + 20.0f, y + 25.0f}, 5.0f, e);
        fillRect(x + 17.0f, y + 28.0f, 6.0f, 4.0f, e);
        fillCircle(Vec2{x + 18.0f, y + 25.0f}, 1.4f, k);
        fillCircle(Vec2{x + 22.0f, y + 25.0f}, 1.4f, k);
    }
    view.addGlow(Vec2{c.cx, c.cy}, 30.0f, withAlpha(d, 0.18f + 0.14f * r));
}
