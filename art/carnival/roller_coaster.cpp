// The roller coaster: a figure-eight track with three hills, a station and a five-car train.
// Seen from above, height shows as shadows thrown away from the track and as size: the high
// parts are drawn last and larger.
#include "art/carnival/carnival_internal.h"

namespace art::carnival {

namespace {

constexpr Color kTrackColour = 0xff54323au;
constexpr Color kRailColour = 0xffc08a9au;

// d wrapped into [-pi, pi).
float wrapAngle(float d) {
    // For negative d, fmod returns a negative remainder, hence the correction. For example, d = -4
    // gives -0.858, then 5.425 after adding 2π, and finally 2.283.
    float w = std::fmod(d + kPi, kTwoPi);
    if (w < 0.0f) w += kTwoPi;
    return w - kPi;
}

// A hill centred at angle 0 of the given width.
float hill(float d, float width) {
    // Wrapping keeps each hill continuous across q = 0 and 2π. The value is 1 at the centre and
    // e⁻¹ ≈ 0.37 at one width away.
    const float x = wrapAngle(d) / width;
    return std::exp(-(x * x));
}

// tangent is a unit vector in the train's direction of travel, and height comes from coasterHeight
// at the car's q.
struct Car {
    Vec2 position;
    Vec2 tangent;
    float height;
};

// The segment runs from point j to point j + 1. The modulo links the last point back to point 0,
// closing the loop.
void drawTrackSegment(const CoasterTrack& track, CarnivalLights& lights, int32_t j, float time) {
    const int32_t next = (j + 1) % kTrackPoints;
    const Vec2 a = track.point[j];
    const Vec2 b = track.point[next];
    const float z = (track.height[j] + track.height[next]) / 2.0f;
    // Everything is scaled by the mean height of the two points. For example, z = 90 gives s =
    // 1.1, so high track is drawn wider.
    const float s = z / 900.0f + 1.0f;
    const Vec2 na = mul(track.halfWidth[j], s);
    const Vec2 nb = mul(track.halfWidth[next], s);
    drawLine(a, b, 3.0f * s, scaleColor(kTrackColour, 0.7f));
    // Each segment draws one cross tie at its start point, reaching 1.4 half-widths to each side.
    drawLine(along(a, na, 1.4f), along(a, na, -1.4f), 1.6f, kTrackColour);
    // The rails brighten from 70% of their colour at height 0 to full colour at z = 150 and above.
    // The second rail is kept 20% darker.
    const Color rail = lerpColor(scaleColor(kRailColour, 0.7f), kRailColour, clamp01(z / 150.0f));
    drawLine(add(a, na), add(b, nb), 2.2f * s, rail);
    drawLine(sub(a, na), sub(b, nb), 2.2f * s, scaleColor(rail, 0.8f));
    // Only every third point carries a lamp.
    if (j % 3 != 0) return;
    // Track lamps chase along the ride at five steps a second.
    const Vec2 lamp = along(a, na, 1.6f);
    const Color colour = kBulbPalette[(j / 3) % 5];
    // A lamp is lit when j / 3 minus the step count gives 0 mod 3. One lamp in three is bright,
    // and the pattern moves on by one lamp per step. Unlit lamps keep a fixed size instead of
    // scaling with s.
    if (wrapIndex(j / 3 - static_cast<int64_t>(floorToInt(5.0f * time)), 3) == 0) {
        lights.bulb(lamp, 2.4f * s, colour);
        lights.glow(lamp, 14.0f, withAlpha(colour, 0.45f));
    } else {
        lights.bulb(lamp, 1.8f, scaleColor(colour, 0.3f));
    }
}

void drawCoasterCar(CarnivalLights& lights, const Car& car, int32_t i) {
    // The car is scaled like the track, by 1 + height / 900.
    const float s = car.height / 900.0f + 1.0f;
    const Vec2 p = car.position;
    const Vec2 t = car.tangent;
    const float angle = std::atan2(t.y, t.x);
    fillRotatedRect(p, 20.0f * s, 12.0f * s, angle, 0xff20105au);
    fillRotatedRect(p, 18.0f * s, 10.0f * s, angle, i == 0 ? 0xff5a44e8u : 0xff4834c8u);
    // Two dark seat bars sit 4 scaled units ahead of and behind the centre.
    fillRotatedRect(along(p, t, -4.0f * s), 4.0f * s, 7.5f * s, angle, 0xff18101au);
    fillRotatedRect(along(p, t, 4.0f * s), 4.0f * s, 7.5f * s, angle, 0xff18101au);
    // The front car (i = 0) gets a different body colour, a bulb 9.5 units ahead and a glow 22
    // units ahead. The last car (i = 4) gets a tail bulb.
    if (i == 0) {
        lights.bulb(along(p, t, 9.5f * s), 2.2f, kBulbColour);
        lights.glow(along(p, t, 22.0f * s), 34.0f, withAlpha(kBulbColour, 0.4f));
    }
    if (i == 4) lights.bulb(along(p, t, -9.5f * s), 1.8f, 0xff3d4affu);
}

}  // namespace

// x follows sin q and y follows sin 2q, which traces a figure eight that crosses the centre at q =
// 0 and q = π. mirror = -1 flips it left to right.
Vec2 coasterPosition(Vec2 centre, float mirror, float q) {
    return Vec2{centre.x + 205.0f * mirror * std::sin(q), centre.y + 150.0f * std::sin(2.0f * q)};
}

float coasterHeight(float q) {
    // The height starts from a base of 22, with hills of 130, 55 and 40 centred at q = 0.1, 2.0
    // and 4.3. At q = 0.1 the other two terms are nearly zero, so the peak is about 152.
    return 22.0f + 130.0f * hill(q - 0.1f, 0.6f) + 55.0f * hill(q - 2.0f, 0.4f) + 40.0f * hill(q - 4.3f, 0.35f);
}

void buildCoasterTrack(Vec2 centre, float mirror, CoasterTrack& out) {
    for (int32_t j = 0; j < kTrackPoints; ++j) {
        const float q = kTwoPi * static_cast<float>(j) / static_cast<float>(kTrackPoints);
        out.point[j] = coasterPosition(centre, mirror, q);
        out.height[j] = coasterHeight(q);
        // The tangent comes from a central difference, q ± 0.01. halfWidth is that tangent turned
        // a quarter turn and scaled to 5, so the rails sit 5 units to each side before height
        // scaling.
        const Vec2 t = normalizeVec2(sub(coasterPosition(centre, mirror, q + 0.01f), coasterPosition(centre, mirror, q - 0.01f)));
        out.halfWidth[j] = Vec2{-t.y * 5.0f, t.x * 5.0f};
    }
}

void drawRollerCoaster(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t h) {
    const float time = view.clock;
    const Vec2 centre{anchor.x + 239.0f, anchor.y + 234.0f};
    // h bit 0 mirrors the track and h bit 1 reverses the train's direction (v = -1).
    const float mirror = (h & 1u) ? -1.0f : 1.0f;
    const float v = (h & 2u) ? -1.0f : 1.0f;
    CoasterTrack track;
    buildCoasterTrack(centre, mirror, track);

    // The train surges a little as it runs.
    const float u = v * (0.42f * time + 0.12f * std::sin(0.42f * time) + static_cast<float>(h % 60u));
    Car cars[5];
    for (int32_t i = 0; i < 5; ++i) {
        // Each car trails the one ahead by 0.07 in q against the direction of travel. fmod can
        // return a negative value when v is -1, so the next line wraps it back into [0, 2π).
        float q = std::fmod(u - 0.07f * v * static_cast<float>(i) + 50.265484f, kTwoPi);
        if (q < 0.0f) q += kTwoPi;
        const Vec2 p = coasterPosition(centre, mirror, q);
        // The car's tangent is a forward difference taken in the direction of travel, so reversed
        // trains face the other way.
        cars[i] = Car{p, normalizeVec2(sub(coasterPosition(centre, mirror, q + 0.02f * v), p)), coasterHeight(q)};
    }
    const Vec2 station = coasterPosition(centre, mirror, 2.7f);
    const Vec2 stationAhead = sub(coasterPosition(centre, mirror, 2.72f), station);
    const float stationAngle = std::atan2(stationAhead.y, stationAhead.x);

    drawGlow(Vec2{centre.x + 25.2f, centre.y + 31.2f}, 300.0f, withAlpha(kRailColour, 0.06f));

    // Each point's shadow is pushed along kShadowSlope by its height, so high track throws its
    // shadow further from the rails.
    auto shadowOf = [&](int32_t j) { return along(track.point[j], kShadowSlope, track.height[j]); };
    for (int32_t j = 0; j < kTrackPoints; ++j) {
        const int32_t next = (j + 1) % kTrackPoints;
        const Vec2 p0 = shadowOf(j);
        const Vec2 p1 = shadowOf(next);
        fillQuad(add(p0, track.halfWidth[j]), add(p1, track.halfWidth[next]), sub(p1, track.halfWidth[next]),
                 sub(p0, track.halfWidth[j]), kShadowColour);
        // Supports are drawn only at every third point and only where the height is over 30. The
        // same test places the support tops below.
        if (j % 3 == 0 && track.height[j] > 30.0f)
            for (const float k : {-1.0f, 1.0f})
                drawLine(along(track.point[j], track.halfWidth[j], 1.7f * k), along(p0, track.halfWidth[j], k), 1.4f, kShadowColour);
    }
    for (const Car& car : cars)
        fillRotatedRect(along(car.position, kShadowSlope, car.height), 20.0f, 12.0f, std::atan2(car.tangent.y, car.tangent.x),
                        kShadowColour);
    fillRotatedRect(Vec2{station.x + 10.92f, station.y + 13.52f}, 96.0f, 38.0f, stationAngle, kShadowColour);

    // The tops of the supports, turned with the track.
    for (int32_t j = 0; j < kTrackPoints; j += 3) {
        if (track.height[j] <= 30.0f) continue;
        // halfWidth is (-5tₓ... written out, it is (-5·t.y, 5·t.x), so -halfWidth.x = 5·t.y and
        // halfWidth.y = 5·t.x. The angle is therefore the track's own direction.
        const float angle = std::atan2(-track.halfWidth[j].x, track.halfWidth[j].y);
        for (const float k : {-1.0f, 1.0f})
            fillRotatedRect(along(track.point[j], track.halfWidth[j], 1.7f * k), 3.5f, 3.5f, angle, kTrackColour);
    }

    // Low track, low cars, the station, high track, high cars.
    for (int32_t j = 0; j < kTrackPoints; ++j)
        if (track.height[j] + track.height[(j + 1) % kTrackPoints] < 160.0f) drawTrackSegment(track, lights, j, time);
    for (int32_t i = 0; i < 5; ++i)
        if (cars[i].height < 80.0f) drawCoasterCar(lights, cars[i], i);
    // across is the unit vector a quarter turn from the station's direction, and it sets the
    // platform's offsets.
    const Vec2 across{std::cos(stationAngle + kPi / 2.0f), std::sin(stationAngle + kPi / 2.0f)};
    fillRotatedRect(station, 96.0f, 38.0f, stationAngle, 0xff2a1e2au);
    fillRotatedRect(along(station, across, -7.0f), 92.0f, 14.0f, stationAngle, 0xff30206au);
    // The platform's far edge, catching the light.
    fillRotatedRect(along(station, across, -18.0f), 96.0f, 2.0f, stationAngle, withAlpha(kWhite, 0.12f));
    lights.glow(station, 60.0f, withAlpha(kBulbColour, 0.22f));
    for (int32_t j = 0; j < kTrackPoints; ++j)
        if (track.height[j] + track.height[(j + 1) % kTrackPoints] >= 160.0f) drawTrackSegment(track, lights, j, time);
    for (int32_t i = 0; i < 5; ++i)
        if (cars[i].height >= 80.0f) drawCoasterCar(lights, cars[i], i);
}

}  // namespace art::carnival
