// Room markings: the hull number in the start room, a landing circle in the last room, seven
// glowing hatches in the secret room, and a safety line with a frame label in the plated rooms.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/warship/warship_art_class.h"
#include "render/draw.h"
#include "render/font.h"

namespace art {

namespace {

constexpr Color kLandingRed = 0xff2e3accu;
constexpr Color kSecretGlow = 0xffff6cb5u;
constexpr Color kHatchMetal = 0xff6c5c5au;

void drawHatchCluster(const ArtView& view, Vec2 c) {
    const float t = view.clock;
    const float b = std::sin(2.0f * t);
    strokePolygon(c, 6, 98.0f, kPi / 6.0f, 2.0f, withAlpha(kSecretGlow, 0.2f + 0.06f * b));
    for (int32_t i = 0; i < 7; ++i) {
        const float fi = static_cast<float>(i);
        Vec2 p = c;
        if (i > 0) {
            const float e = fi * kTwoPi / 6.0f + kPi / 6.0f;
            p = Vec2{c.x + 96.0f * std::cos(e), c.y + 96.0f * std::sin(e)};
        }
        // The glow runs round the ring.
        const float l = 0.5f + 0.5f * std::sin(1.7f * t - 0.9f * fi);
        fillCircle(p, 21.0f, 0xff2e2424u);
        strokeCircle(p, 19.0f, 2.5f, withAlpha(kSecretGlow, 0.3f + 0.55f * l));
        fillCircle(p, 16.0f, 0xff4c3e3du);
        strokeCircle(p, 7.0f, 1.8f, kHatchMetal);
        drawLine(Vec2{p.x - 7.0f, p.y}, Vec2{p.x + 7.0f, p.y}, 1.5f, kHatchMetal);
        drawLine(Vec2{p.x, p.y - 7.0f}, Vec2{p.x, p.y + 7.0f}, 1.5f, kHatchMetal);
        for (int32_t j = 0; j < 4; ++j) {
            const float f = static_cast<float>(j) * kPi / 2.0f + kPi / 4.0f;
            fillRotatedRect(Vec2{p.x + 17.0f * std::cos(f), p.y + 17.0f * std::sin(f)}, 4.0f, 3.0f, f, 0xff352b2au);
        }
        view.addGlow(p, 46.0f, withAlpha(kSecretGlow, 0.06f + 0.12f * l));
    }
}

void drawLandingCircle(Vec2 c, float size) {
    const float r = std::clamp(0.4f * size, 100.0f, 230.0f);
    for (int32_t i = 0; i < 24; ++i) {
        const float start = 15.0f * static_cast<float>(i);
        fillArc(c, r - 10.0f, r, start, start + 15.0f,
                i % 2 == 1 ? withAlpha(WarshipArt::kRoomWhite, 0.32f) : withAlpha(kLandingRed, 0.6f));
    }
    strokeCircle(c, 0.76f * r, 3.0f, withAlpha(kLandingRed, 0.45f));
    const Color letter = withAlpha(WarshipArt::kRoomWhite, 0.2f);
    const float e = 0.4f * r;
    const float f = 0.1f * r;
    const float g = 0.3f * r;
    fillRect(c.x - g, c.y - e, f, 2.0f * e, letter);
    fillRect(c.x + g - f, c.y - e, f, 2.0f * e, letter);
    fillRect(c.x - g + f, c.y - f / 2.0f, 2.0f * g - 2.0f * f, f, letter);
    // Four arrowheads pointing at the centre.
    for (int32_t i = 0; i < 4; ++i) {
        const float v = static_cast<float>(i) * kPi / 2.0f + kPi / 4.0f;
        const Vec2 d{std::cos(v), std::sin(v)};
        const Vec2 e2{-std::sin(v), std::cos(v)};
        const Vec2 p = warship::along(c, d, r + 12.0f);
        const Vec2 tip = warship::along(p, d, 22.0f);
        fillTriangle(p, warship::along(tip, e2, 16.0f), warship::along(tip, e2, -16.0f), withAlpha(kLandingRed, 0.5f));
    }
}

}  // namespace

void WarshipArt::drawRoom(const ArtView& view, const Room& room, int32_t roomIndex) {
    const float x = static_cast<float>(room.x) * 40.0f;
    const float y = static_cast<float>(room.y) * 40.0f;
    const float w = static_cast<float>(room.w) * 40.0f;
    const float h = static_cast<float>(room.h) * 40.0f;
    const Vec2 c{x + w / 2.0f, y + h / 2.0f};
    if (room.kind == RoomSecret) {
        drawHatchCluster(view, c);
        return;
    }
    if (room.kind == RoomLast) {
        drawLandingCircle(c, std::min(w, h));
        return;
    }
    if (room.kind == RoomStart) {
        const float m = std::min(150.0f, 0.4f * h);
        drawTextCentered(std::to_string(view.map->seed % 89u + 10u), c.x, c.y - m / 2.0f, m, withAlpha(kRoomWhite, 0.1f));
    }
    if (roomDeckStyle(*view.map, roomIndex) == 1) return;  // a wooden deck carries no markings
    strokeRect(Rect{x + 24.0f, y + 24.0f, w - 48.0f, h - 48.0f}, 3.0f, withAlpha(kHazardYellow, 0.3f));
    // The frame number follows the room's index alone; a negative index counts from the end of
    // the 160 frames so it still lies in 20 to 179.
    const int32_t frame = ((roomIndex % 160) * 37 % 160 + 160) % 160 + 20;
    drawText("FR " + std::to_string(frame), x + 34.0f, y + 34.0f, 10.0f, withAlpha(kRoomWhite, 0.32f));
}

}  // namespace art
