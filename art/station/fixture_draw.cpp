// The hull fixtures as drawn: trusses, dish antennas, radiator masts, solar arrays and docking
// arms with a shuttle that docks and leaves on a cycle, each with its blinking light.
#include <cmath>

#include "art/station/station_art_class.h"

namespace art {

using namespace station;

namespace {

// Draws each hull fixture in a frame built from its wall position and outward normal. It picks the
// shape helper by kind and adds blinking lights through drawFixtureLight, which paints the lamp
// and hands its glow to view.addGlow. A docking arm also asks dockingState where its shuttle is in
// the cycle, a function of only the fixture hash and the clock, and draws it with drawShuttle. The
// hash also sets each light's phase, so fixtures of one kind blink out of step.
constexpr Color kRed = 0xFF3D4AFFu;
constexpr Color kGreen = 0xFF9AFF5Bu;
constexpr Color kAmber = 0xFF47B5FFu;
constexpr Color kStrut = 0xFF68584Eu;

constexpr float kDockedDistance = 94.0f;  // the shuttle's nose against the collar
constexpr float kDockingRun = 420.0f;     // how far out it goes while leaving or arriving
// A cycle is 24 seconds docked, 8 leaving and 8 arriving. With periods of 44 to 55 seconds, the
// shuttle is gone for 4 to 15 seconds.
constexpr float kDockedTime = 24.0f;
constexpr float kManoeuvreTime = 8.0f;

// Two rails out to 62, six diagonals between them, and three crossbars at 18, 34 and 50 with
// half-widths 12, 10 and 8.
void drawTrussFixture(const BodyFrame& s) {
    s.box(0.0f, 62.0f, -2.5f, -1.5f, kStrut);
    s.box(0.0f, 62.0f, 1.5f, 2.5f, kStrut);
    for (int32_t i = 0; i < 6; ++i) {
        const float u = 10.0f * static_cast<float>(i);
        s.line(u, -2.0f, u + 10.0f, 2.0f, 1.0f, kStrut);
    }
    for (int32_t j = 0; j < 3; ++j) {
        const float fj = static_cast<float>(j);
        const float half = 12.0f - 2.0f * fj;
        s.box(16.0f * fj + 18.0f, 16.0f * fj + 19.5f, -half, half, 0xFF87766Bu);
    }
}

// Returns the tip where its light goes.
Vec2 drawDish(const BodyFrame& s, float nx, float ny, float clock, float phase) {
    s.box(0.0f, 44.0f, -3.0f, 3.0f, kStrut);
    const Vec2 dish = s.at(48.0f, 0.0f);
    // The dish sweeps slowly around its outward direction.
    const float aim = std::atan2(ny, nx) + 0.5f * std::sin(0.2f * clock + 6.0f * phase);
    const Vec2 dir{std::cos(aim), std::sin(aim)};
    fillEllipse(dish.x, dish.y, 17.0f, 17.0f, 0xFF3B302Au);
    fillCircle(dish, 15.0f, 0xFFC8BEB8u);
    fillCircle(vadd(dish, Vec2{2.0f, 2.0f}), 11.0f, 0xFFA2968Eu);
    const Vec2 feed = vadd(dish, vscale(dir, 18.0f));
    drawLine(dish, feed, 1.6f, kStrut);
    fillCircle(feed, 2.5f, 0xFF77655Au);
    // Two units past the feed, which sits at 18.
    return vadd(dish, vscale(dir, 20.0f));
}

// Four panel pairs, 14 long, at 18, 42, 66 and 90 along the mast, each with three ribs and an edge
// strip. The additive glow between the wings fades from 0.25 to 0.10 going outward.
void drawRadiatorMast(const BodyFrame& s) {
    s.box(0.0f, 104.0f, -3.0f, 3.0f, kStrut);
    for (int32_t i = 0; i < 4; ++i) {
        const float z = 24.0f * static_cast<float>(i) + 18.0f;
        s.box(z, z + 14.0f, -44.0f, -5.0f, 0xFF81756Eu);
        s.box(z, z + 14.0f, 5.0f, 44.0f, 0xFF70645Eu);
        for (int32_t j = 1; j <= 3; ++j) {
            const float u = z + 3.5f * static_cast<float>(j);
            s.box(u - 0.5f, u + 0.5f, -44.0f, 44.0f, 0xFF5B504Au);
        }
        s.box(z, z + 14.0f, -44.0f, -42.0f, 0xFFA2968Eu);
        setBlendMode(BlendMode::Additive);
        s.box(z, z + 16.0f, -5.0f, 5.0f, withAlpha(0xFF3D7AFFu, 0.25f - 0.05f * static_cast<float>(i)));
        resetBlendMode();
    }
}

// Three pairs of 44-long panels start at 34, 86 and 138 and span 6 to 62 out, mirrored across the
// boom by g. Each gets cell lines at 20, 34 and 48, a cross line at its middle, a sheen triangle
// and an outer edge bar.
void drawSolarArray(const BodyFrame& s) {
    s.box(0.0f, 186.0f, -3.0f, 3.0f, kStrut);
    constexpr Color kCellLine = 0xFF80482Eu;
    constexpr Color kSheen = 0xFFFFC39Fu;
    for (int32_t i = 0; i < 3; ++i) {
        const float z = 52.0f * static_cast<float>(i) + 34.0f;
        for (const float g : {-1.0f, 1.0f}) {
            s.box(z, z + 44.0f, 6.0f * g, 62.0f * g, 0xFF4A2415u);
            // Lines 1.2 units wide, centred on their offsets, as the cross line is.
            for (int32_t j = 1; j <= 3; ++j) {
                const float v = (6.0f + 14.0f * static_cast<float>(j)) * g;
                s.box(z, z + 44.0f, v - 0.6f, v + 0.6f, kCellLine);
            }
            s.box(z + 21.4f, z + 22.6f, 6.0f * g, 62.0f * g, kCellLine);
            fillTriangleGradient(s.at(z, 6.0f * g), withAlpha(kSheen, 0.0f), s.at(z + 44.0f, 6.0f * g),
                                 withAlpha(kSheen, 0.12f), s.at(z + 44.0f, 62.0f * g), withAlpha(kSheen, 0.0f));
            s.box(z - 1.0f, z + 45.0f, 60.5f * g, 62.0f * g, 0xFFA6938Au);
        }
    }
}

// Both lights are green on a slow 3-second cycle while docked and amber on 0.8 seconds otherwise,
// 0.4 s apart. The shuttle is drawn only when present, at the cycle's distance along the arm,
// heading along the fixture normal.
void drawDockingArm(const ArtView& view, const BodyFrame& s, const StationArt::Fixture& f, float phase) {
    s.box(0.0f, 64.0f, -10.0f, 10.0f, 0xFF56473Eu);
    s.box(0.0f, 64.0f, -10.0f, -7.0f, 0xFF79695Eu);
    for (int32_t i = 0; i < 4; ++i) {
        const float u = 16.0f * static_cast<float>(i);
        s.box(u + 6.0f, u + 9.0f, -11.0f, 11.0f, 0xFF77655Au);
    }
    s.box(62.0f, 72.0f, -17.0f, 17.0f, 0xFF87766Bu);
    s.box(70.0f, 72.0f, -17.0f, 17.0f, 0xFF3B302Au);
    const DockingState dock = dockingState(f.hash, view.clock);
    const Color signal = dock.docked ? kGreen : kAmber;
    const float period = dock.docked ? 3.0f : 0.8f;
    StationArt::drawFixtureLight(view, s.at(67.0f, -17.0f), signal, period, phase);
    StationArt::drawFixtureLight(view, s.at(67.0f, 17.0f), signal, period, phase + 0.4f);
    if (dock.present)
        StationArt::drawShuttle(s.at(dock.distance, 0.0f), Vec2{f.nx, f.ny}, dock.scale, f.hash, view.clock, dock.thrust,
                                dock.retro);
}

}  // namespace

namespace station {

// With hash 0 the period is 44 and the offset 0. At clock 30, o is 30, so t is 0.75, the distance
// is 94 + 420 × 0.5625 ≈ 330, thrust is 1 and scale 0.625. The distance grows with t squared, so
// the shuttle moves slowly near the collar. From 32 up to period - 8 no branch runs, and d is
// returned as constructed.
DockingState dockingState(uint32_t fixtureHash, float clock) {
    const float period = static_cast<float>(fixtureHash % 12u) + 44.0f;
    const float o = std::fmod(static_cast<float>(fixtureHash % 1000u) * 0.1f + clock, period);
    DockingState d;
    if (o < kDockedTime) {
        d.present = true;
        d.docked = true;
        d.distance = kDockedDistance;
    } else if (o < kDockedTime + kManoeuvreTime) {
        const float t = (o - kDockedTime) / kManoeuvreTime;
        d.present = true;
        d.distance = kDockedDistance + kDockingRun * t * t;
        d.thrust = std::fmin(4.0f * t, 1.0f);
        d.scale = 1.0f - 0.5f * t;
    } else if (o > period - kManoeuvreTime) {
        const float t = (period - o) / kManoeuvreTime;
        d.present = true;
        d.distance = kDockedDistance + kDockingRun * t * t;
        // Braking: the retro jets come up as it nears and go out for the last moments.
        d.retro = t > 0.05f ? std::fmin(3.0f * (1.0f - t), 1.0f) : 0.0f;
        d.scale = 1.0f - 0.5f * t;
    }
    return d;
}

}  // namespace station

// On for a fifth of each period, shifted by the phase; when off, the lamp is dimmed to a quarter.
// A lit lamp's 20-unit glow goes to view.addGlow instead of being drawn here.
void StationArt::drawFixtureLight(const ArtView& view, Vec2 point, Color color, float period, float phase) {
    const bool lit = std::fmod(phase + view.clock, period) < 0.2f * period;
    fillCircle(point, 2.2f, lit ? color : scaleColor(color, 0.25f));
    if (lit) view.addGlow(point, 20.0f, withAlpha(color, 0.5f));
}

void StationArt::drawFixture(const ArtView& view, const Fixture& fixture) {
    // u runs outward along the normal, v along the wall.
    const BodyFrame s{Vec2{fixture.x, fixture.y}, Vec2{fixture.nx, fixture.ny}, Vec2{-fixture.ny, fixture.nx}, 1.0f};
    const uint32_t h = fixture.hash;
    // 0 to 0.99 seconds, from h mod 100.
    const float phase = static_cast<float>(h % 100u) * 0.01f;
    switch (fixture.kind) {
    case Truss:
        drawTrussFixture(s);
        drawFixtureLight(view, s.at(64.0f, 0.0f), kRed, 1.2f, phase);
        break;
    case DishAntenna: {
        const Vec2 tip = drawDish(s, fixture.nx, fixture.ny, view.clock, phase);
        drawFixtureLight(view, tip, kRed, 2.0f, phase);
        break;
    }
    case RadiatorMast:
        drawRadiatorMast(s);
        drawFixtureLight(view, s.at(106.0f, 0.0f), kRed, 1.7f, phase);
        break;
    case SolarArray:
        drawSolarArray(s);
        drawFixtureLight(view, s.at(188.0f, 0.0f), kRed, 1.5f, phase);
        break;
    case DockingArm:
        drawDockingArm(view, s, fixture, phase);
        break;
    // Other kinds draw nothing.
    default:
        break;
    }
}

}  // namespace art
