// The naval battle around the ship, advanced once a frame: enemy ships that steer clear of the
// hull, smoke and fire salvos at it; shells that land as splashes; the deck's turrets and flak guns
// firing back; aircraft formations, random barrages and birds.
//
// Every draw is one step of the object's own generator, taken in a fixed order, so the same frame
// steps over the same view replay the same battle. A draw that feeds a flash or a smoke puff is
// taken before that list's cap is tested (a dropped record still consumes it); shells and tracers
// test their cap first and draw only for records they append.
#include <algorithm>
#include <cmath>

#include "art/warship/warship_art_class.h"

namespace art {

namespace {

using warship::add;
using warship::along;
using warship::insideView;
using warship::scale;
using warship::sub;

constexpr Color kFunnelSmoke = 0xff5c5855u;
constexpr Color kBurnSmoke = 0xff2e2b2bu;
constexpr Color kGunSmoke = 0xffd7dbd9u;
constexpr Color kFlakSmoke = 0xff272423u;
// The wind that carries the smoke, units/s.
constexpr float kWindX = -24.0f;
constexpr float kWindY = -6.0f;
// Splashes are looked for at the point and down the light direction, where the overlay casts the
// column's shadow; 60.000004 is the float that direction gives for a 100-unit column.
constexpr float kShadowDx = 45.0f;
constexpr float kShadowDy = 60.000004f;
// The gun positions of a ship along its length: two forward, two aft.
constexpr float kShipGuns[4] = {0.33f, 0.21f, -0.27f, -0.38f};

// Removes the records the predicate picks, keeping the order of the others (their drawing order).
template <typename T, typename Pred>
void compact(std::vector<T>& list, Pred dead) {
    list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
}

Vec2 centreOf(const WarshipArt::Ship& s) { return {s.x, s.y}; }
Vec2 headingOf(const WarshipArt::Ship& s) { return {s.dirX, s.dirY}; }

}  // namespace

// Each flash starts at age zero; once the list holds kMaxFlashes the request is dropped, but any
// draws the caller made for it have already been taken.
void WarshipArt::addFlash(Vec2 position, float size, float life) {
    if (flashes.size() >= kMaxFlashes) return;
    flashes.push_back(Flash{position.x, position.y, 0.0f, life, size});
}

// Same cap rule as addFlash, against kMaxSmokePuffs; the colour and starting alpha travel with the
// puff.
void WarshipArt::addSmoke(Vec2 position, Vec2 velocity, float life, float radius, Color color, float alpha) {
    if (smokePuffs.size() >= kMaxSmokePuffs) return;
    smokePuffs.push_back(SmokePuff{position.x, position.y, velocity.x, velocity.y, 0.0f, life, radius, alpha, color});
}

void WarshipArt::stepEffects(float dt) {
    // Per-frame velocity decay. With dt at most 0.1 (see update) it stays between 0.84 and 1; the
    // max() only matters for a step of 0.625 s or more. The wind is added to the motion but never
    // damped, so a puff's own push dies away and it ends up drifting at the wind speed.
    const float damping = std::max(1.0f - 1.6f * dt, 0.0f);
    for (SmokePuff& p : smokePuffs) {
        p.x += (p.velX + kWindX) * dt;
        p.y += (p.velY + kWindY) * dt;
        p.velX *= damping;
        p.velY *= damping;
        p.age += dt;
    }
    compact(smokePuffs, [](const SmokePuff& p) { return p.age >= p.life; });
    for (Flash& f : flashes) f.age += dt;
    compact(flashes, [](const Flash& f) { return f.age >= f.life; });
    for (Tracer& t : tracers) {
        t.x += t.velX * dt;
        t.y += t.velY * dt;
        t.age += dt;
    }
    compact(tracers, [](const Tracer& t) { return t.age >= t.life; });
    for (Splash& s : splashes) s.age += dt;
    // Splashes have no life field of their own; every one is removed 3.4 s after it lands.
    compact(splashes, [](const Splash& s) { return s.age >= 3.4f; });

    // An impact waits out its delay (the shell's flight time); on the frame it reaches zero it
    // either sets a ship burning or tries to leave a splash.
    for (ShellImpact& impact : shellImpacts) {
        impact.delay -= dt;
        if (impact.delay > 0.0f) continue;
        Ship* struck = nullptr;
        // Only a shell flagged as a hit looks for its ship by id; a ship removed since the shot
        // was fired is simply not found.
        if (!ships.empty() && impact.hit) {
            for (Ship& s : ships)
                if (s.id == impact.shipId) {
                    struck = &s;
                    break;
                }
        }
        if (struck) {
            // A new hit restarts the 30 s burn and moves the fire to a fresh point between 35% aft
            // and 30% forward of the centre, which updateShips also uses for the burn smoke.
            struck->burnTime = 30.0f;
            struck->hitAlong = uniform(-0.35f, 0.3f);
            const Vec2 at = along(centreOf(*struck), headingOf(*struck), struck->hitAlong * struck->length);
            addFlash(at, 2.0f, 0.35f);
            // Four burn-smoke puffs thrown out in random directions at 10 to 45 units/s; each
            // takes two draws even when the smoke cap drops it.
            for (int32_t i = 0; i < 4; ++i) {
                const float angle = uniform(0.0f, kTwoPi);
                const float speed = uniform(10.0f, 45.0f);
                addSmoke(at, Vec2{std::cos(angle) * speed, std::sin(angle) * speed}, 3.5f, 12.0f, kBurnSmoke, 0.55f);
            }
            continue;
        }
        // A shell whose ship is gone lands as any other; on or near the hull it leaves nothing.
        if (hullDistanceAt(Vec2{impact.x, impact.y}) >= 2.9f &&
            hullDistanceAt(Vec2{impact.x + kShadowDx, impact.y + kShadowDy}) >= 2.5f && splashes.size() < kMaxSplashes)
            splashes.push_back(Splash{impact.x, impact.y, 0.0f, impact.size});
    }
    // Every impact whose delay ran out is removed here, including a miss that found the splash
    // list full.
    compact(shellImpacts, [](const ShellImpact& i) { return i.delay <= 0.0f; });
}

void WarshipArt::updateShips(const ArtView& view, float dt) {
    const VisibleArea& area = view.area;
    for (Ship& ship : ships) {
        // A negative speed moves the ship backwards along its heading, so heading and speed
        // together give the motion.
        ship.x += ship.dirX * ship.speed * dt;
        ship.y += ship.dirY * ship.speed * dt;
        // A leaving ship loses 0.3 of fade per second (about 3.3 s from full), and compact drops
        // it at zero; otherwise it fades in at 0.35 per second up to 1.
        if (ship.leaving)
            ship.fade -= 0.3f * dt;
        else
            ship.fade = std::min(ship.fade + 0.35f * dt, 1.0f);
        ship.burnTime = std::max(ship.burnTime - dt, 0.0f);

        // The end that leads the motion: the stern when the ship sails backwards.
        const float m = ship.speed < 0.0f ? -1.0f : 1.0f;
        const Vec2 lead = along(centreOf(ship), headingOf(ship), 0.5f * ship.length * m);
        // Probes 170 units beyond the leading end. When that point is within 4 of the hull, two
        // more probes 0.6 rad to either side decide the turn: the heading swings at 0.12 rad/s
        // toward the side whose probe is farther from the hull.
        if (hullDistanceAt(along(lead, headingOf(ship), 170.0f * m)) < 4.0f) {
            float a = std::atan2(ship.dirY, ship.dirX);
            const float left = hullDistanceAt(along(lead, Vec2{std::cos(a - 0.6f), std::sin(a - 0.6f)}, 170.0f));
            const float right = hullDistanceAt(along(lead, Vec2{std::cos(a + 0.6f), std::sin(a + 0.6f)}, 170.0f));
            a += (left < right ? 0.12f : -0.12f) * dt;
            ship.dirX = std::cos(a);
            ship.dirY = std::sin(a);
        }
        // Nothing in this file clears leaving once it is set, so a ship that gets this close only
        // fades away and stops firing.
        if (hullDistanceAt(lead) < 3.0f || hullDistanceAt(centreOf(ship)) < 3.3f) ship.leaving = true;

        ship.smokeTimer -= dt;
        // Every 0.3 s: two funnel puffs, at the centre and a tenth of the length aft, moving with
        // the ship and dimmed by its fade.
        if (ship.smokeTimer <= 0.0f) {
            ship.smokeTimer = 0.3f;
            const Vec2 velocity = scale(headingOf(ship), ship.speed);
            for (const float f : {0.0f, -0.1f})
                addSmoke(along(centreOf(ship), headingOf(ship), ship.length * f), velocity, 4.5f, 8.0f, kFunnelSmoke,
                         0.45f * ship.fade);
            if (ship.burnTime > 0.0f) {
                // The fire sits at the hit point, pushed sideways by 1.3% of the length (about 4
                // units on a 300-unit ship).
                const Vec2 fire = along(along(centreOf(ship), headingOf(ship), ship.length * ship.hitAlong),
                                        Vec2{-ship.dirY, ship.dirX}, 0.013f * ship.length);
                addSmoke(fire, velocity, 5.0f, 12.0f, kBurnSmoke, 0.6f * ship.fade);
            }
        }

        // Only a ship near the view fires, so salvos are seen.
        if (!ship.leaving && insideView(area, ship.x, ship.y, 200.0f)) {
            ship.fireTimer -= dt;
            if (ship.fireTimer <= 0.0f) {
                ship.fireTimer = uniform(6.0f, 11.0f);
                fireSalvo(view, ship);
            }
        }
    }
    // Ships are dropped once fully faded or more than 1300 units outside the view.
    compact(ships, [&](const Ship& s) { return s.fade <= 0.0f || !insideView(area, s.x, s.y, 1300.0f); });

    if (ships.size() < kMaxShips) {
        shipTimer -= dt;
        if (shipTimer <= 0.0f) {
            shipTimer = uniform(3.0f, 7.0f);
            // Up to 16 placements are tried per spawn; each try takes its draws whether or not it
            // is kept, and the first clear one ends the loop.
            for (int32_t i = 0; i < 16; ++i) {
                // The last eight tries make smaller ships, which fit more water.
                const float length = i > 7 ? uniform(190.0f, 240.0f) : uniform(290.0f, 360.0f);
                const float u2 = nextUnit();
                const float u3 = nextUnit();
                // An even chance of sailing forward at 8 to 18 units/s or backward at 6 to 14
                // units/s.
                const float speed = u2 < 0.5f ? 8.0f + 10.0f * u3 : 8.0f * u3 - 14.0f;
                // The heading stays within 0.2 rad of the +x axis.
                const float a = uniform(-0.2f, 0.2f);
                const Vec2 dir{std::cos(a), std::sin(a)};
                const float x = uniform(area.x0 - 300.0f, area.x1 + 300.0f);
                const float y = uniform(area.y0 - 200.0f, area.y1 + 200.0f);
                const Vec2 centre{x, y};
                const float m = speed < 0.0f ? -1.0f : 1.0f;
                // The spot is clear only if the point 220 units past the leading end and five
                // points spread evenly from end to end all lie at least 3.4 from the hull.
                bool clear = hullDistanceAt(along(centre, dir, (0.5f * length + 220.0f) * m)) >= 3.4f;
                for (const float f : {-0.5f, -0.25f, 0.0f, 0.25f, 0.5f})
                    clear = clear && hullDistanceAt(along(centre, dir, length * f)) >= 3.4f;
                if (!clear) continue;
                Ship ship;
                ship.x = x;
                ship.y = y;
                ship.dirX = dir.x;
                ship.dirY = dir.y;
                ship.speed = speed;
                ship.length = length;
                ship.fireTimer = uniform(2.0f, 5.0f);
                // One that appears in view fades in; one out of sight is already mostly there.
                ship.fade = insideView(area, x, y, 0.0f) ? 0.0f : 0.6f;
                // Until its first salvo the ship aims at the view centre.
                const Vec2 aim = warship::viewCentre(area);
                ship.aimX = aim.x;
                ship.aimY = aim.y;
                ship.id = nextShipId++;
                ships.push_back(ship);
                break;
            }
        }
    }

    // Random shells falling into the water near the ship.
    barrageTimer -= dt;
    if (barrageTimer <= 0.0f) {
        barrageTimer = uniform(3.5f, 8.0f);
        // Up to 12 points are tried for one barrage, each needing open water 2.9 to 6 from the
        // hull and a clear shadow point; the first that passes gets the shells.
        for (int32_t attempt = 0; attempt < 12; ++attempt) {
            const float x = uniform(area.x0, area.x1);
            const float y = uniform(area.y0 + 60.0f, area.y1);
            const float d = hullDistanceAt(Vec2{x, y});
            if (!(d >= 2.9f && hullDistanceAt(Vec2{x + kShadowDx, y + kShadowDy}) >= 2.5f && d <= 6.0f)) continue;
            // nextUnit is below 1, so n is 2, 3 or 4.
            const int32_t n = 2 + static_cast<int32_t>(std::floor(3.0f * nextUnit()));
            for (int32_t i = 0; i < n; ++i) {
                if (shellImpacts.size() >= kMaxShellImpacts) break;
                ShellImpact impact;
                impact.x = x + uniform(-90.0f, 90.0f);
                impact.y = y + uniform(-50.0f, 50.0f);
                // Shells land one after another about 0.14 s apart: the first after 0.1 to 0.3 s,
                // the third after 0.38 to 0.58 s.
                impact.delay = 0.1f + 0.14f * static_cast<float>(i) + uniform(0.0f, 0.2f);
                impact.size = uniform(0.8f, 1.25f);
                shellImpacts.push_back(impact);
            }
            break;
        }
    }
}

void WarshipArt::fireSalvo(const ArtView& view, Ship& ship) {
    const Vec2 centre = centreOf(ship);
    // The unit direction from the ship to the view centre; the aim search and the spread of the
    // fall both work along it.
    const Vec2 g = normalizeVec2(sub(warship::viewCentre(view.area), centre));
    // The first point toward the view that lies on or near the hull; far out when none does.
    Vec2 target = along(centre, g, 500.0f);
    // Samples run from 80 to 1760 units out in 40-unit steps.
    for (int32_t k = 2; k <= 44; ++k) {
        const Vec2 t = along(centre, g, 40.0f * static_cast<float>(k));
        if (hullDistanceAt(t) < 4.3f) {
            target = t;
            break;
        }
    }
    ship.aimX = target.x;
    ship.aimY = target.y;

    // Each gun takes its own firing line to the target, so the four muzzles point slightly
    // different ways. Each gets a flash 28 units out and two gun-smoke puffs, the second with a
    // random sideways push of up to 20 units/s.
    for (const float fraction : kShipGuns) {
        const Vec2 gun = along(centre, headingOf(ship), ship.length * fraction);
        const Vec2 s = normalizeVec2(sub(target, gun));
        const Vec2 muzzle = along(gun, s, 28.0f);
        addFlash(muzzle, 1.1f, 0.22f);
        addSmoke(muzzle, scale(s, 55.0f), 3.0f, 9.0f, kGunSmoke, 0.6f);
        const float p = uniform(-20.0f, 20.0f);
        addSmoke(along(muzzle, s, 10.0f), add(scale(s, 80.0f), scale(Vec2{-s.y, s.x}, p)), 2.6f, 7.0f, kGunSmoke, 0.5f);
    }

    // The shells fall short of or beside the target.
    const int32_t n = 3 + static_cast<int32_t>(std::floor(3.0f * nextUnit()));
    for (int32_t i = 0; i < n; ++i) {
        if (shellImpacts.size() >= kMaxShellImpacts) break;
        const float back = uniform(0.0f, 160.0f);
        const float side = uniform(-140.0f, 140.0f);
        // Each shell lands up to 160 units short of the target, back toward the ship, and up to
        // 140 units to either side.
        const Vec2 at = along(along(target, g, -back), Vec2{-g.y, g.x}, side);
        ShellImpact impact;
        impact.x = at.x;
        impact.y = at.y;
        // The 1.5 s base delay keeps the splashes well behind the muzzle flashes.
        impact.delay = 1.5f + 0.13f * static_cast<float>(i) + uniform(0.0f, 0.3f);
        impact.size = uniform(0.85f, 1.3f);
        shellImpacts.push_back(impact);
    }
}

float WarshipArt::flakAim(Vec2 position, Vec2 normal, uint32_t hash, float clock) const {
    for (const Flight& f : flights) {
        const float dx = f.x - position.x;
        const float dy = f.y - position.y;
        // 1210000 is 1100 squared, so the gun tracks the first flight within 1100 units.
        if (dx * dx + dy * dy < 1210000.0f) return std::atan2(dy, dx);
    }
    // With no flight near, the gun sweeps up to 0.7 rad either side of its deck normal. The hash
    // gives each gun its own phase, so guns do not swing together.
    return std::atan2(normal.y, normal.x) + 0.7f * std::sin(static_cast<float>(hash % 17u) + 0.5f * clock);
}

void WarshipArt::updateGuns(const ArtView& view, float dt) {
    const TileMap& map = *view.map;
    if (!turrets.empty()) {
        turretTimer -= dt;
        if (turretTimer <= 0.0f) {
            const uint32_t n = static_cast<uint32_t>(turrets.size());
            // The product is below n, and % n keeps the index in range if float rounding reaches
            // n.
            const uint32_t index = static_cast<uint32_t>(nextUnit() * static_cast<float>(n)) % n;
            const Fitting& gun = turrets[index];
            const Vec2 position{gun.x, gun.y};
            const Ship* target = nullptr;
            const float angle = turretAim(position, Vec2{gun.normalX, gun.normalY}, gun.hash, view.clock, &target);
            // A gun that found a ship fires again after 1.2 to 3 s; an idle one waits 3 to 6.5 s.
            turretTimer = target ? uniform(1.2f, 3.0f) : uniform(3.0f, 6.5f);
            const Vec2 d{std::cos(angle), std::sin(angle)};
            const Vec2 muzzle = along(position, d, 33.0f);
            addFlash(muzzle, 0.75f, 0.18f);
            addSmoke(muzzle, scale(d, 60.0f), 2.4f, 7.0f, kGunSmoke, 0.55f);
            if (target && shellImpacts.size() < kMaxShellImpacts) {
                const bool hit = nextUnit() < 0.2f;
                // The side is drawn even for a hit, so a shot always takes the same draws up to
                // here.
                const float sign = nextUnit() < 0.5f ? -1.0f : 1.0f;
                Vec2 at = centreOf(*target);
                if (!hit) {
                    // Beside the hull, one to three half-beams out, ahead by its travel in 1.4 s.
                    const float u3 = nextUnit();
                    const float alongShip = uniform(-0.7f, 0.7f) * target->length;
                    const float lead = target->speed * 1.4f;
                    // The factor runs from 1 to 3; on a 300-unit ship the splash lands 39 to 117
                    // units off the centreline.
                    const float across = (1.0f + 2.0f * u3) * sign * 0.13f * target->length;
                    at = along(along(at, headingOf(*target), alongShip + lead), Vec2{-target->dirY, target->dirX}, across);
                }
                ShellImpact impact;
                impact.x = at.x;
                impact.y = at.y;
                // The shell lands 1.4 s later, the same time the miss point was led by, so the
                // splash falls where a steady ship will be.
                impact.delay = 1.4f;
                impact.size = 0.8f;
                impact.shipId = target->id;
                impact.hit = hit;
                shellImpacts.push_back(impact);
            }
        }
    }

    if (!flakGuns.empty()) {
        flakTimer -= dt;
        if (flakTimer <= 0.0f) {
            // While a flight is up, three bursts every 0.5 to 1.2 s; otherwise one burst every 2.5
            // to 6 s.
            int32_t bursts = 1;
            if (!flights.empty()) {
                bursts = 3;
                flakTimer = uniform(0.5f, 1.2f);
            } else {
                flakTimer = uniform(2.5f, 6.0f);
            }
            const uint32_t n = static_cast<uint32_t>(flakGuns.size());
            for (int32_t b = 0; b < bursts; ++b) {
                const uint32_t index = static_cast<uint32_t>(nextUnit() * static_cast<float>(n)) % n;
                const Fitting& gun = flakGuns[index];
                const Vec2 position{gun.x, gun.y};
                const float angle = flakAim(position, Vec2{gun.normalX, gun.normalY}, gun.hash, view.clock);
                const Vec2 d{std::cos(angle), std::sin(angle)};
                // Never over its own deck.
                if (d.x * gun.normalX + d.y * gun.normalY < 0.3f) continue;
                float range = 40.0f;
                // Walks out from 40 units in 25-unit steps until it meets a cell that is in the
                // map and not void; with none found it stops at 715.
                while (range < 700.0f) {
                    const int32_t col = floorCell(position.x + d.x * range);
                    const int32_t row = floorCell(position.y + d.y * range);
                    if (map.inside(col, row) && map.tileAt(col, row) != TileVoid) break;
                    range += 25.0f;
                }
                // A level cell close ahead is in the way.
                if (range < 260.0f) continue;
                range -= 30.0f;
                for (int32_t i = 0; i < 6; ++i) {
                    if (tracers.size() >= kMaxTracers) break;
                    const float a = std::atan2(d.y, d.x) + uniform(-0.04f, 0.04f);
                    const Vec2 e{std::cos(a), std::sin(a)};
                    // Staggered 34 units apart behind the muzzle; all end range units from the gun.
                    const float fi = static_cast<float>(i);
                    Tracer t;
                    const Vec2 head = along(position, e, 20.0f - 34.0f * fi);
                    t.x = head.x;
                    t.y = head.y;
                    t.velX = e.x * 950.0f;
                    t.velY = e.y * 950.0f;
                    // A tracer starts at 20 − 34i units from the gun and moves at 950 units/s, so
                    // this life stops it exactly at range. For example, range 400 and i = 2: it
                    // starts at −48 and lives 448/950 ≈ 0.47 s.
                    t.life = (range + 34.0f * fi - 20.0f) / 950.0f;
                    // All six share this muzzle point as their origin.
                    const Vec2 origin = along(position, e, 20.0f);
                    t.originX = origin.x;
                    t.originY = origin.y;
                    tracers.push_back(t);
                }
            }
        }
    }
}

void WarshipArt::updateFlights(const ArtView& view, float dt) {
    const VisibleArea& area = view.area;
    for (Flight& f : flights) {
        f.x += f.velX * dt;
        f.y += f.velY * dt;
        f.age += dt;
        // Outside the view (margin −40) a flight keeps moving and ageing but takes no burst draws,
        // and its timer is held.
        if (!insideView(area, f.x, f.y, -40.0f)) continue;
        f.burstTimer -= dt;
        if (f.burstTimer > 0.0f) continue;
        f.burstTimer = uniform(0.2f, 0.55f);
        // Bursts are centred on where the flight will be 0.3 s later, scattered 80 units across
        // and 70 units down.
        const float bx = f.x + f.velX * 0.3f + uniform(-80.0f, 80.0f);
        const float by = f.y + f.velY * 0.3f + uniform(-70.0f, 70.0f);
        addFlash(Vec2{bx, by}, 0.35f, 0.12f);
        addSmoke(Vec2{bx, by}, Vec2{}, 2.6f, 6.0f, kFlakSmoke, 0.75f);
    }
    compact(flights, [](const Flight& f) { return f.age >= f.life; });

    // Only one flight is up at a time; the timer runs only while the sky is empty.
    if (!flights.empty()) return;
    flightTimer -= dt;
    if (flightTimer > 0.0f) return;
    flightTimer = uniform(7.0f, 15.0f);
    const Vec2 centre = warship::viewCentre(area);
    for (int32_t attempt = 0; attempt < 16; ++attempt) {
        const float a = uniform(0.0f, kTwoPi);
        const Vec2 c{std::cos(a), std::sin(a)};
        const float ux = nextUnit();
        // The path passes through a random point in the middle 90% of the view and starts 1300
        // units back along its direction.
        const float sx = centre.x + (0.9f * ux - 0.45f) * (area.x1 - area.x0) - c.x * 1300.0f;
        const float uy = nextUnit();
        const float sy = centre.y + (0.9f * uy - 0.45f) * (area.y1 - area.y0) - c.y * 1300.0f;
        // Most of the path the view sees must lie over open sea.
        int32_t seen = 0;
        int32_t overSea = 0;
        // Checks 52 points 50 units apart, 2550 units of path in all.
        for (int32_t k = 0; k <= 51; ++k) {
            const Vec2 p = along(Vec2{sx, sy}, c, 50.0f * static_cast<float>(k));
            if (!insideView(area, p.x, p.y, 0.0f)) continue;
            ++seen;
            if (hullDistanceAt(p) >= 2.4f) ++overSea;
        }
        // The flight needs more than five points in view, with at least 90% of them 2.4 or more
        // from the hull.
        if (!(seen > 5 && 10 * overSea >= 9 * seen)) continue;
        Flight f;
        f.x = sx;
        f.y = sy;
        f.velX = c.x * 150.0f;
        f.velY = c.y * 150.0f;
        // At 150 units/s this life covers 2600 units, the 1300 before the chosen point and the
        // 1300 after it.
        f.life = 17.333334f;
        f.burstTimer = 0.5f;
        // One to three planes.
        f.planes = 1 + static_cast<int32_t>(std::floor(3.0f * nextUnit()));
        flights.push_back(f);
        break;
    }
}

void WarshipArt::updateBirds(const ArtView& view, float dt) {
    const VisibleArea& area = view.area;
    for (Bird& b : birds) {
        // The heading wanders at up to 0.7 rad/s, with each bird's phase shifting its own rhythm.
        b.heading += std::sin(7.0f * b.phase + 0.4f * view.clock) * 0.7f * dt;
        // 0.3 of the wind on top of the bird's own flight.
        b.x += std::cos(b.heading) * b.speed * dt - 7.2f * dt;
        b.y += std::sin(b.heading) * b.speed * dt - 1.8f * dt;
    }
    // Birds are dropped once they are more than 500 units outside the view.
    compact(birds, [&](const Bird& b) { return !insideView(area, b.x, b.y, 500.0f); });

    const Vec2 centre = warship::viewCentre(area);
    // Every try that passes adds a bird, so up to four can appear in one frame until kMaxBirds is
    // reached.
    for (int32_t attempt = 0; attempt < 4 && birds.size() < kMaxBirds; ++attempt) {
        const int32_t side = static_cast<int32_t>(std::floor(4.0f * nextUnit()));
        // Both edge coordinates are drawn on every try, whichever side is picked, so each try
        // takes the same number of draws.
        const float alongEdgeX = uniform(area.x0, area.x1);
        const float alongEdgeY = uniform(area.y0, area.y1);
        Vec2 p;
        if (side == 0)
            p = Vec2{area.x0 - 60.0f, alongEdgeY};
        else if (side == 1)
            p = Vec2{area.x1 + 60.0f, alongEdgeY};
        else if (side == 2)
            p = Vec2{alongEdgeX, area.y0 - 60.0f};
        else
            p = Vec2{alongEdgeX, area.y1 + 60.0f};
        // A spawn point over or near the hull is skipped, though its draws are spent.
        if (hullDistanceAt(p) < 2.0f) continue;
        Bird b;
        b.x = p.x;
        b.y = p.y;
        // Each bird heads for the view centre, give or take 0.8 rad.
        b.heading = std::atan2(centre.y - p.y, centre.x - p.x) + uniform(-0.8f, 0.8f);
        b.speed = uniform(45.0f, 75.0f);
        b.phase = nextUnit();
        b.size = uniform(0.85f, 1.15f);
        birds.push_back(b);
    }
}

}  // namespace art
