// Room markings on the floor, under the walls: a stencilled name in every room but the secret
// one, the reactor's ring, trefoil and chasing lamps in the last room, and a slowly turning
// violet hexagram in the secret room.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/station/station_art_class.h"
#include "render/font.h"
#include "world/art_noise.h"

namespace art {

using namespace station;

namespace {

constexpr const char* kLabelPrefixes[5] = {"HAB", "CARGO", "SCI", "ENG", "CREW"};
constexpr Color kLabel = 0xFFE8D6C9u;
constexpr Color kReactorRed = 0xFF3D4AFFu;
constexpr Color kReactorAmber = 0xFF47B5FFu;
constexpr Color kReactorMark = 0xFF2FB5E5u;
constexpr Color kHexagram = 0xFFFF6CB5u;
constexpr float kLabelSize = 13.0f;
constexpr int32_t kChaseLamps = 16;
constexpr float kHexagramRadius = 210.0f;

}  // namespace

namespace station {

RoomLabel roomLabel(const TileMap& map, const Room& room, int32_t roomIndex) {
    RoomLabel label;
    switch (room.kind) {
    case RoomStart:
        std::snprintf(label.text, sizeof label.text, "DOCK %d", map.level);
        break;
    case RoomSide:
        std::snprintf(label.text, sizeof label.text, "STORES %02d", roomIndex);
        break;
    case RoomSecret:
        break;
    case RoomLast:
        std::snprintf(label.text, sizeof label.text, "REACTOR");
        break;
    default:
        std::snprintf(label.text, sizeof label.text, "%s-%02d", kLabelPrefixes[room.templateIndex % 5u], roomIndex);
        break;
    }
    return label;
}

int32_t labelColumn(const TileMap& map, const Room& room, int32_t cells) {
    const int32_t r = room.y + room.h - 1;
    for (int32_t t = room.x; t + cells <= room.x + room.w; ++t) {
        bool fits = true;
        for (int32_t i = 0; i < cells && fits; ++i)
            fits = map.inside(t + i, r) && map.propAt(t + i, r) < 0 && map.tileAt(t + i, r) == TileFloor;
        if (fits) return t;
    }
    return -1;
}

float reactorRadius(const Room& room) {
    return std::min(40.0f * static_cast<float>(std::min(room.w, room.h)) * 0.4f, 230.0f);
}

float chaseLampLevel(int32_t k, float t) {
    // The bright spot runs round the ring at nine lamps a second; lamps within three places of
    // it light up the more the closer they are.
    const float f = std::fmod(9.0f * t, static_cast<float>(kChaseLamps));
    const float d = std::fabs(static_cast<float>(k) - f);
    const float e = std::min(static_cast<float>(kChaseLamps) - d, d);
    return 0.25f + 0.75f * std::max(0.0f, 1.0f - e / 3.0f);
}

}  // namespace station

void StationArt::drawRoom(const ArtView& view, const Room& room, int32_t roomIndex) {
    const TileMap& map = *view.map;
    // Halves kept: a room of odd size has its centre in the middle of a cell.
    const Vec2 centre{40.0f * (static_cast<float>(room.x) + static_cast<float>(room.w) / 2.0f),
                      40.0f * (static_cast<float>(room.y) + static_cast<float>(room.h) / 2.0f)};
    const RoomLabel label = roomLabel(map, room, roomIndex);
    if (label.text[0] != '\0') {
        const int32_t cells = 1 + truncToInt(textWidth(label.text, kLabelSize) / 40.0f);
        const int32_t t = labelColumn(map, room, cells);
        if (t >= 0)
            drawText(label.text, 40.0f * static_cast<float>(t) + 8.0f,
                     40.0f * static_cast<float>(room.y + room.h - 1) + 15.0f, kLabelSize, withAlpha(kLabel, 0.16f));
    }
    if (room.kind == RoomLast)
        drawReactor(view, centre, room);
    else if (room.kind == RoomSecret)
        drawHexagram(view, centre, roomIndex);
}

void StationArt::drawReactor(const ArtView& view, Vec2 centre, const Room& room) {
    const float r = reactorRadius(room);
    strokeCircle(centre, r, 3.0f, withAlpha(kReactorRed, 0.2f));
    strokeCircle(centre, 0.6f * r, 2.0f, withAlpha(kReactorRed, 0.14f));
    // Twelve 15-degree dashes with 15-degree gaps.
    for (int32_t i = 0; i <= 22; i += 2) {
        const float a = 15.0f * static_cast<float>(i);
        fillArc(centre, r + 6.0f, r + 13.0f, a, a + 15.0f, withAlpha(kReactorMark, 0.16f));
    }
    // Three blades centred on 270 (up), 30 and 150 degrees.
    for (int32_t j = 0; j < 3; ++j) {
        const float a = 240.0f + 120.0f * static_cast<float>(j);
        fillArc(centre, 0.12f * r, 0.45f * r, a, a + 60.0f, withAlpha(kReactorMark, 0.1f));
    }
    fillCircle(centre, 0.08f * r, withAlpha(kReactorMark, 0.12f));
    for (int32_t k = 0; k < kChaseLamps; ++k) {
        // Lamp 0 at the top, numbered clockwise on screen.
        const float a = kTwoPi * static_cast<float>(k) / 16.0f - kPi / 2.0f;
        const Vec2 p{centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
        const float level = chaseLampLevel(k, view.clock);
        const Color c = (k & 1) == 0 ? kReactorRed : kReactorAmber;
        fillRect(p.x - 6.0f, p.y - 6.0f, 12.0f, 12.0f, 0xFF1E1815u);
        fillRect(p.x - 4.5f, p.y - 4.5f, 9.0f, 9.0f, lerpColor(scaleColor(c, 0.3f), c, level));
        fillRect(p.x - 4.5f, p.y - 4.5f, 9.0f, 2.0f, withAlpha(kWhite, 0.25f * level));
        view.addGlow(p, 36.0f, withAlpha(c, 0.12f + 0.45f * level * level));
    }
}

void StationArt::drawHexagram(const ArtView& view, Vec2 centre, int32_t roomIndex) {
    const float t = view.clock;
    // Dim about 7 % of the time, re-decided twelve times a second.
    const float flick = u16(hash3(truncToInt(12.0f * t), roomIndex, 9)) > 0.93f ? 0.4f : 1.0f;
    const float m = (0.22f + 0.06f * std::sin(2.0f * t)) * flick;
    const float turn = 0.12f * t;
    constexpr float r = kHexagramRadius;
    // The inner outline and the star are 0.82 and 0.6 of the plate's radius.
    fillPolygon(centre, 6, r, turn, withAlpha(kHexagram, 0.04f * flick));
    strokePolygon(centre, 6, r, turn, 3.0f, withAlpha(kHexagram, m));
    strokePolygon(centre, 6, 172.2f, -0.7f * turn, 1.5f, withAlpha(kHexagram, 0.6f * m));
    strokePolygon(centre, 3, 126.0f, -1.3f * turn, 2.0f, withAlpha(kHexagram, 0.8f * m));
    strokePolygon(centre, 3, 126.0f, kPi - 1.3f * turn, 2.0f, withAlpha(kHexagram, 0.8f * m));
    for (int32_t i = 0; i < 6; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / 6.0f + turn;
        const Vec2 p{centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
        fillCircle(p, 3.5f, withAlpha(kHexagram, 0.8f * flick));
        view.addGlow(p, 26.0f, withAlpha(kHexagram, 0.3f * flick));
    }
    // A line sweeping up and down through the hexagon, shorter toward its ends.
    const float s = 172.2f * std::sin(0.9f * t);
    const float half = 0.92f * (r - std::fabs(s) / std::sqrt(3.0f));
    fillRect(centre.x - half, centre.y + s, 2.0f * half, 1.5f, withAlpha(kHexagram, 0.3f * flick));
}

}  // namespace art
