// The lab's ambient creatures: rats that run along the walls and flee from anyone near, and one
// small floor-cleaning robot (the rover) that drives about, turns at obstacles and now and then
// spins on the spot. All their randomness comes from the object's own xorshift state, one draw
// per use, in a fixed order, so the same frame steps give the same creatures.
#include <cmath>

#include "art/lab/lab_art_class.h"

namespace art {

namespace {

// Rats look this far ahead before moving, and never move further than that between two looks.
constexpr float kRatLookAhead = 9.0f;
// A player or enemy counts as a threat only when it is nearer than 120 units.
constexpr float kRatThreatSquared = 120.0f * 120.0f;
// A rat never spawns within 160 units of a player.
constexpr float kRatSpawnClearSquared = 160.0f * 160.0f;
// A rat more than 240 units outside the visible area on any side is culled.
constexpr float kRatEscapeMargin = 240.0f;
// The rover is dropped when it is farther than 1800 units from the centre of the view.
constexpr float kRoverRangeSquared = 1800.0f * 1800.0f;
// A player or enemy within 28 units of the bumper point blocks the rover.
constexpr float kRoverBumpSquared = 28.0f * 28.0f;

// Zero counts as negative, so a threat at the rat's exact position sends it toward −1.
float signOf(float v) { return v > 0.0f ? 1.0f : -1.0f; }

}  // namespace

// Each active rat ages and may be culled, then reacts to a threat, waits out a pause, and then
// moves or turns. After the loop at most one rat spawns. Every nextUnit call happens in a fixed
// order, so the same frames give the same rats.
void LabArt::updateRats(const ArtView& view, float dt) {
    const TileMap& map = *view.map;
    const VisibleArea& area = view.area;
    const vxm::PlayerView& pv = *view.playerView;
    for (Rat& rat : rats) {
        if (!rat.active) continue;
        rat.life -= dt;
        if (rat.life <= 0.0f || rat.x <= area.x0 - kRatEscapeMargin || rat.x >= area.x1 + kRatEscapeMargin ||
            rat.y <= area.y0 - kRatEscapeMargin || rat.y >= area.y1 + kRatEscapeMargin) {
            rat.active = 0;
            continue;
        }
        const Vec2 pos{rat.x, rat.y};

        // The nearest player, then enemy, within reach; a tie keeps the one listed first.
        float nearest = kRatThreatSquared;
        const Vec2* threat = nullptr;
        for (const vxm::ViewPlayer& p : pv.players) {
            const float d = squaredDistance(pos, p.position);
            if (d < nearest) {
                nearest = d;
                threat = &p.position;
            }
        }
        for (const vxm::ViewEnemy& e : pv.enemies) {
            const float d = squaredDistance(pos, e.position);
            if (d < nearest) {
                nearest = d;
                threat = &e.position;
            }
        }
        if (threat) {
            const float dx = rat.x - threat->x;
            const float dy = rat.y - threat->y;
            // The rat flees along the threat's dominant axis. When |dx| equals |dy|, it flees
            // vertically; at zero offset it flees toward (0, −1).
            const Vec2 flee = std::fabs(dx) > std::fabs(dy) ? Vec2{signOf(dx), 0.0f} : Vec2{0.0f, signOf(dy)};
            // With axis-aligned headings the dot product is 1, 0 or −1, so the rat turns unless it
            // already faces the flee direction, as long as 12 units that way is clear floor.
            // Whether or not it turns, it runs at 250 and any pause is cancelled.
            if (flee.x * rat.dirX + flee.y * rat.dirY < 0.5f && isClearFloor(map, add(pos, mul(flee, 12.0f)))) {
                rat.dirX = flee.x;
                rat.dirY = flee.y;
            }
            rat.speed = 250.0f;
            rat.pause = 0.0f;
        }

        // A scared rat never waits here, because a threat has already cleared its pause.
        if (rat.pause > 0.0f) {
            rat.pause -= dt;
            continue;
        }
        const Vec2 dir{rat.dirX, rat.dirY};
        if (isClearFloor(map, add(pos, mul(dir, kRatLookAhead)))) {
            // A long frame step is walked in pieces no longer than the look-ahead, each after a
            // fresh look, so a running rat stops at the edge of a pit or pool instead of jumping
            // into it. At ordinary frame rates this is the one piece the look above allowed.
            float travel = rat.speed * dt;
            // At 250 units per second and dt 0.1, travel is 25 units, walked as 9, 9 and 7. A
            // fresh look happens before the second and third pieces.
            while (travel > 0.0f) {
                const float step = std::fmin(travel, kRatLookAhead);
                rat.x += dir.x * step;
                rat.y += dir.y * step;
                travel -= step;
                if (travel > 0.0f && !isClearFloor(map, Vec2{rat.x + dir.x * kRatLookAhead, rat.y + dir.y * kRatLookAhead}))
                    break;
            }
            // A rat pauses with a chance of 0.9·dt per frame, about 0.9 per second. Two more draws
            // are taken only when it pauses; it then waits 0.2 to 1 s and resumes at 110 to 170.
            if (nextUnit() < 0.9f * dt) {
                rat.pause = 0.2f + 0.8f * nextUnit();
                rat.speed = 110.0f + 60.0f * nextUnit();
            }
        } else {
            // When its path is blocked, the rat picks its right or left side at random, tries that
            // side and then the other at 12 units, and otherwise reverses. It then pauses 0.05 to
            // 0.3 s.
            const Vec2 right{dir.y, -dir.x};
            const Vec2 left{-dir.y, dir.x};
            const bool rightFirst = nextUnit() < 0.5f;
            const Vec2 first = rightFirst ? right : left;
            const Vec2 second = rightFirst ? left : right;
            Vec2 turned{-dir.x, -dir.y};  // a dead end: back the way it came
            if (isClearFloor(map, add(pos, mul(first, 12.0f))))
                turned = first;
            else if (isClearFloor(map, add(pos, mul(second, 12.0f))))
                turned = second;
            rat.dirX = turned.x;
            rat.dirY = turned.y;
            rat.pause = 0.05f + 0.25f * nextUnit();
        }
    }

    ratSpawnTimer -= dt;
    if (ratSpawnTimer > 0.0f) return;
    // The timer restarts at 1.5 to 4.5 s even when no slot is free or no spot is found.
    ratSpawnTimer = 1.5f + 3.0f * nextUnit();
    Rat* slot = nullptr;
    for (Rat& rat : rats) {
        if (!rat.active) {
            slot = &rat;
            break;
        }
    }
    if (!slot) return;
    // Neighbours in the order the wall is looked for: above, below, left, right.
    constexpr int32_t kSide[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    // Sixteen tries at a random visible cell. The cell must be clear floor next to a wall or void,
    // taking the first found in the listed order, and lie at least 160 units from every player.
    // The rat is placed 13 units from the cell centre toward that wall.
    for (int32_t attempt = 0; attempt < 16; ++attempt) {
        const int32_t col = area.col0 + truncToInt(nextUnit() * static_cast<float>(area.col1 - area.col0 + 1));
        const int32_t row = area.row0 + truncToInt(nextUnit() * static_cast<float>(area.row1 - area.row0 + 1));
        const Vec2 c = cellCentre(col, row);
        if (!isClearFloor(map, c)) continue;
        int32_t wall = -1;
        for (int32_t k = 0; k < 4 && wall < 0; ++k) {
            const TileKind t = map.tileAt(col + kSide[k][0], row + kSide[k][1]);
            if (t == TileWall || t == TileVoid) wall = k;
        }
        if (wall < 0) continue;
        bool watched = false;
        for (const vxm::ViewPlayer& p : pv.players) watched = watched || squaredDistance(c, p.position) < kRatSpawnClearSquared;
        if (watched) continue;

        Rat& rat = *slot;
        rat.x = c.x + 13.0f * static_cast<float>(kSide[wall][0]);
        rat.y = c.y + 13.0f * static_cast<float>(kSide[wall][1]);
        const float s = nextUnit() < 0.5f ? 1.0f : -1.0f;
        // Along the wall: a wall above sends it right for s = +1, and the other walls follow round.
        const Vec2 along = wall == 0 ? Vec2{s, 0.0f} : wall == 1 ? Vec2{-s, 0.0f} : wall == 2 ? Vec2{0.0f, -s} : Vec2{0.0f, s};
        rat.dirX = along.x;
        rat.dirY = along.y;
        rat.speed = 120.0f + 50.0f * nextUnit();
        rat.pause = 0.0f;
        // A spawned rat lives 6 to 12 s, runs at 120 to 170 and gets a phase from 0 to 6.
        rat.life = 6.0f + 6.0f * nextUnit();
        rat.active = 1;
        rat.phase = 6.0f * nextUnit();
        return;
    }
}

void LabArt::updateRover(const ArtView& view, float dt) {
    const TileMap& map = *view.map;
    const VisibleArea& area = view.area;
    const Vec2 centre{(area.x0 + area.x1) * 0.5f, (area.y0 + area.y1) * 0.5f};
    // The test is written as a negated <=, so a NaN position also counts as out of range and drops
    // the rover. It respawns the same frame.
    if (rover.active && !(squaredDistance(Vec2{rover.x, rover.y}, centre) <= kRoverRangeSquared)) rover.active = 0;
    if (!rover.active) {
        spawnRover(view);
        return;
    }
    // While turning or spinning, the rover only rotates at turnRate and does not move.
    if (rover.timer > 0.0f) {
        rover.timer -= dt;
        rover.heading += dt * rover.turnRate;
        return;
    }
    const Vec2 p{rover.x, rover.y};
    const Vec2 d{std::cos(rover.heading), std::sin(rover.heading)};
    const Vec2 n{-d.y, d.x};
    // Three probes check clear floor: 15 units straight ahead, and 11 ahead at 9 units to each
    // side. If any probe fails, or the bumper 12 units ahead is near a player or enemy, the rover
    // is blocked.
    bool blocked = !isClearFloor(map, frame(p, d, 15.0f, n, 0.0f)) || !isClearFloor(map, frame(p, d, 11.0f, n, 9.0f)) ||
                   !isClearFloor(map, frame(p, d, 11.0f, n, -9.0f));
    const Vec2 bumper = frame(p, d, 12.0f, n, 0.0f);
    for (const vxm::ViewPlayer& pl : view.playerView->players) blocked = blocked || squaredDistance(bumper, pl.position) < kRoverBumpSquared;
    for (const vxm::ViewEnemy& e : view.playerView->enemies) blocked = blocked || squaredDistance(bumper, e.position) < kRoverBumpSquared;

    if (blocked) {
        // A blocked rover turns for 0.3 to 0.9 s at 2.5 to 4 rad/s in a random direction, for
        // example 0.6 s at 3 rad/s is 1.8 rad. Mode 0 keeps the lamp from flashing.
        rover.timer = 0.3f + 0.6f * nextUnit();
        const float sign = nextUnit() < 0.5f ? -1.0f : 1.0f;
        rover.mode = 0;
        rover.turnRate = (2.5f + 1.5f * nextUnit()) * sign;
        return;
    }
    // The rover drives at 30 units per second. Both draws are taken on every moving frame. With a
    // chance of 0.07·dt it spins for 1.2 to 2.4 s at −9 to 9 rad/s in mode 1; otherwise, with a
    // chance of 0.25·dt, its heading is nudged by up to ±0.6 rad.
    rover.x += d.x * 30.0f * dt;
    rover.y += d.y * 30.0f * dt;
    const float u1 = nextUnit();
    const float u2 = nextUnit();
    if (u1 < 0.07f * dt) {
        rover.timer = 1.2f + 1.2f * u2;
        rover.mode = 1;
        rover.turnRate = 18.0f * nextUnit() - 9.0f;
    } else if (u2 < 0.25f * dt) {
        rover.heading += 1.2f * nextUnit() - 0.6f;
    }
}

void LabArt::spawnRover(const ArtView& view) {
    const TileMap& map = *view.map;
    const VisibleArea& area = view.area;
    for (int32_t attempt = 0; attempt < 12; ++attempt) {
        // Columns range from col0 − 4 to col1 + 4, because there are col1 − col0 + 9 of them; rows
        // range the same way.
        const int32_t col = area.col0 - 4 + truncToInt(static_cast<float>(area.col1 - area.col0 + 9) * nextUnit());
        const int32_t row = area.row0 - 4 + truncToInt(static_cast<float>(area.row1 - area.row0 + 9) * nextUnit());
        const Vec2 c = cellCentre(col, row);
        // After the first moments it appears only out of sight. The drawing clock reads small again
        // after every wrap of its period; this object's own lifetime does not, so the window opens once.
        const bool firstMoments = view.clock <= 1.5f && lifetime <= 1.5f;
        if (!firstMoments && area.x0 - 20.0f < c.x && c.x < area.x1 + 20.0f && area.y0 - 20.0f < c.y &&
            c.y < area.y1 + 20.0f)
            continue;
        // The cell must belong to a room, and it and the four points 40 units away along each axis
        // must be clear floor. If all twelve tries fail, the rover stays inactive and tries again
        // next frame.
        if (view.roomAt(col, row) < 0) continue;
        if (!isClearFloor(map, c) || !isClearFloor(map, Vec2{c.x + 40.0f, c.y}) || !isClearFloor(map, Vec2{c.x - 40.0f, c.y}) ||
            !isClearFloor(map, Vec2{c.x, c.y + 40.0f}) || !isClearFloor(map, Vec2{c.x, c.y - 40.0f}))
            continue;
        // Resetting to Rover{} clears any leftover timer, turn rate and mode.
        rover = Rover{};
        rover.x = c.x;
        rover.y = c.y;
        rover.active = 1;
        rover.heading = kTwoPi * nextUnit();
        return;
    }
}

// Everything is placed in the rat's own frame: d is forward and n is across. The body wobble stops
// while the rat pauses. The tail's two segments sway at 9 rad/s, 1.4 rad apart in phase, and
// rat.phase keeps rats out of step with each other.
void LabArt::drawRat(const Rat& rat, float time) {
    const Vec2 p{rat.x, rat.y};
    const Vec2 d{rat.dirX, rat.dirY};
    const Vec2 n{-rat.dirY, rat.dirX};
    const float wobble = rat.pause > 0.0f ? 0.0f : 0.6f * std::sin(38.0f * time + rat.phase);
    fillCircle(Vec2{p.x + 1.5f, p.y + 2.0f}, 5.0f, withAlpha(kBlack, 0.3f));

    constexpr Color kTail = 0xff626a8au;
    const Vec2 base = frame(p, d, -6.0f, n, 0.0f);
    const float s1 = 2.5f * std::sin(9.0f * time + rat.phase);
    const float s2 = 3.0f * std::sin(9.0f * time + rat.phase + 1.4f);
    const Vec2 mid = frame(base, d, -5.0f, n, s1);
    const Vec2 tip = frame(mid, d, -5.0f, n, s2);
    drawLine(base, mid, 1.4f, kTail);
    drawLine(mid, tip, 1.0f, kTail);

    constexpr Color kBody = 0xff40464eu;
    fillCircle(frame(p, d, -3.0f, n, wobble), 4.0f, kBody);
    fillCircle(frame(p, d, 1.0f, n, 0.0f), 3.4f, kBody);
    fillCircle(frame(p, d, 4.0f, n, 0.0f), 2.5f, kBody);
    fillTriangle(frame(p, d, 5.5f, n, 1.8f), frame(p, d, 5.5f, n, -1.8f), frame(p, d, 8.5f, n, 0.0f), kBody);

    fillCircle(frame(p, d, 8.3f, n, 0.0f), 0.8f, 0xff8a8ac0u);
    fillCircle(frame(p, d, 3.0f, n, 2.3f), 1.3f, 0xff565a7au);
    fillCircle(frame(p, d, 3.0f, n, -2.3f), 1.3f, 0xff565a7au);
    const Vec2 back = frame(p, d, -4.0f, n, 0.0f);
    fillCircle(Vec2{back.x - 1.0f, back.y - 1.5f}, 1.6f, scaleColor(kBody, 1.25f));
}

// Layers the rover from back to front: two faint boxes trailing 20 and 12 units behind, the
// shadow, a brush turning at 16 rad/s, four wheels, the shell parts and the front lights. Every
// box shares the heading a through fillRotatedRect.
void LabArt::drawRover(const ArtView& view, const Rover& rover) {
    const float a = rover.heading;
    const Vec2 p{rover.x, rover.y};
    const Vec2 d{std::cos(a), std::sin(a)};
    const Vec2 n{-d.y, d.x};
    const float time = view.clock;
    const auto box = [&](Vec2 centre, float along, float across, Color c) { fillRotatedRect(centre, along, across, a, c); };

    box(frame(p, d, -20.0f, n, 0.0f), 22.0f, 14.0f, withAlpha(0xffe0d89fu, 0.07f));
    box(frame(p, d, -12.0f, n, 0.0f), 8.0f, 16.0f, withAlpha(0xffe0d89fu, 0.1f));
    box(Vec2{p.x + 2.0f, p.y + 3.0f}, 24.0f, 20.0f, withAlpha(kBlack, 0.35f));

    const Vec2 brush = frame(p, d, 10.0f, n, 6.0f);
    fillCircle(brush, 5.0f, withAlpha(0xff304a5au, 0.6f));
    for (int32_t i = 0; i < 4; ++i) {
        const float e = static_cast<float>(i) * kPi * 0.5f + 16.0f * time;
        drawLine(brush, Vec2{brush.x + 5.5f * std::cos(e), brush.y + 5.5f * std::sin(e)}, 1.0f, 0xff527a8au);
    }

    constexpr Color kWheel = 0xff121414u;
    box(frame(p, d, 6.0f, n, 11.0f), 7.0f, 3.5f, kWheel);
    box(frame(p, d, 6.0f, n, -11.0f), 7.0f, 3.5f, kWheel);
    box(frame(p, d, -7.0f, n, 11.0f), 7.0f, 3.5f, kWheel);
    box(frame(p, d, -7.0f, n, -11.0f), 7.0f, 3.5f, kWheel);

    constexpr Color kShell = 0xff2e8aa8u;
    const Vec2 q = frame(p, d, -3.5f, n, 1.5f);
    box(p, 24.0f, 20.0f, 0xff1a1e1eu);
    box(frame(p, d, -1.0f, n, 0.0f), 20.0f, 17.0f, kShell);
    box(q, 10.0f, 11.0f, 0xff2a2c2au);
    box(frame(p, d, 10.0f, n, 0.0f), 4.0f, 21.0f, 0xff2a2c2au);
    box(frame(p, d, -2.5f, n, -6.0f), 9.0f, 3.0f, scaleColor(kShell, 1.25f));
    fillCircle(frame(p, d, 4.0f, n, -6.0f), 2.0f, scaleColor(kShell, 0.7f));
    drawLine(frame(p, d, -8.0f, n, 2.0f), frame(p, d, -3.0f, n, 7.0f), 1.0f, withAlpha(kBlack, 0.4f));

    fillCircle(frame(p, d, 7.0f, n, 4.5f), 1.6f, 0xfffff08fu);
    fillCircle(frame(p, d, 7.0f, n, -4.5f), 1.6f, 0xfffff08fu);

    const bool spinning = rover.timer > 0.0f && rover.mode == 1;
    const Color lamp = spinning ? 0xff2e3affu : 0xff2eb0ffu;
    // While spinning, the lamp flashes at 8 cycles per second with a half duty. Otherwise it is
    // lit for 30% of each 1.2-per-second cycle. At time 0.1, 8·0.1 = 0.8 gives unlit, while
    // 1.2·0.1 = 0.12 gives lit.
    const bool lit = spinning ? std::fmod(8.0f * time, 1.0f) < 0.5f : std::fmod(1.2f * time, 1.0f) < 0.3f;
    fillCircle(q, 2.6f, lit ? lamp : scaleColor(lamp, 0.3f));
    // The glow is added only while the lamp is lit, and a spark spot is added on every frame the
    // rover spins.
    if (lit) view.addGlow(q, 18.0f, withAlpha(lamp, 0.45f));
    if (spinning) view.addSparkSpot(p);
}

}  // namespace art
