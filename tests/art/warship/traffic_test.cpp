// The battle around the ship: how the frame step moves it, how ships spawn, steer and leave, where
// shells land, what the guns fire, and what the list caps drop (and which draws they still take).
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/art/warship/warship_scene.h"

namespace {

using art::WarshipArt;
using warship_test::floorWhere;
using warship_test::Scene;

// Open sea all round: a map with no level cell at all.
TileMap openSea() {
    return floorWhere(20, 20, [](int32_t, int32_t) { return false; });
}

WarshipArt::Ship shipAt(Vec2 centre, Vec2 dir, float speed, int32_t id = 1) {
    WarshipArt::Ship s;
    s.x = centre.x;
    s.y = centre.y;
    s.dirX = dir.x;
    s.dirY = dir.y;
    s.speed = speed;
    s.length = 300.0f;
    s.fade = 1.0f;
    s.fireTimer = 100.0f;
    s.smokeTimer = 100.0f;
    s.id = id;
    return s;
}

TEST(WarshipTraffic, NegativeStepsCountAsNoneAndLongOnesAsATenth) {
    Scene s(openSea());
    s.update();
    s.art.smokePuffs.push_back(WarshipArt::SmokePuff{100.0f, 100.0f, 40.0f, 10.0f, 0.0f, 9.0f, 8.0f, 0.5f, 0xff000000u});
    s.art.splashes.push_back(WarshipArt::Splash{100.0f, 100.0f, 1.0f, 1.0f});
    s.update(-1.0f);
    EXPECT_EQ(s.art.barrageTimer, 2.5f);
    EXPECT_EQ(s.art.shipTimer, 1.0f);
    EXPECT_EQ(s.art.flightTimer, 4.0f);
    EXPECT_EQ(s.art.smokePuffs[0].x, 100.0f);
    EXPECT_EQ(s.art.splashes[0].age, 1.0f);
    s.update(0.5f);
    EXPECT_FLOAT_EQ(s.art.barrageTimer, 2.4f);
    EXPECT_FLOAT_EQ(s.art.shipTimer, 0.9f);
    EXPECT_FLOAT_EQ(s.art.smokePuffs[0].x, 100.0f + (40.0f - 24.0f) * 0.1f) << "moved with the wind";
    EXPECT_FLOAT_EQ(s.art.smokePuffs[0].velX, 40.0f * (1.0f - 0.16f)) << "and damped";
    EXPECT_FLOAT_EQ(s.art.splashes[0].age, 1.1f);
    // No deck in view: the gun timers stand still.
    EXPECT_EQ(s.art.turretTimer, 1.5f);
    EXPECT_EQ(s.art.flakTimer, 2.0f);
}

TEST(WarshipTraffic, AShipAppearingInViewFadesInAndOneOutOfSightIsMostlyThere) {
    Scene s(openSea());
    s.update();
    const VisibleArea a = warship_test::areaAround(s.camera);
    int32_t inView = 0, outOfView = 0;
    for (int32_t i = 0; i < 40; ++i) {
        s.art.ships.clear();
        s.art.shipTimer = 0.0f;
        s.update(0.0f);
        ASSERT_EQ(s.art.ships.size(), 1u) << "open sea: the first try succeeds";
        const WarshipArt::Ship& ship = s.art.ships[0];
        EXPECT_EQ(ship.id, i + 1);
        EXPECT_GE(s.art.shipTimer, 3.0f);
        EXPECT_LT(s.art.shipTimer, 7.0f);
        const bool seen = art::warship::insideView(a, ship.x, ship.y, 0.0f);
        (seen ? inView : outOfView) += 1;
        EXPECT_EQ(ship.fade, seen ? 0.0f : 0.6f);
        EXPECT_TRUE((ship.speed >= 8.0f && ship.speed < 18.0f) || (ship.speed >= -14.0f && ship.speed < -6.0f)) << ship.speed;
        EXPECT_GE(ship.length, 290.0f);
        // One frame with no step removes an invisible ship at once; a step fades it in.
        if (seen) {
            WarshipArt copy = s.art;
            copy.update(s.view(0.0f, 0.0f));
            EXPECT_TRUE(copy.ships.empty());
            copy = s.art;
            copy.shipTimer = 100.0f;
            copy.update(s.view(0.0f, 0.1f));
            ASSERT_EQ(copy.ships.size(), 1u);
            EXPECT_FLOAT_EQ(copy.ships[0].fade, 0.035f);
        }
    }
    EXPECT_GT(inView, 0);
    EXPECT_GT(outOfView, 0);
}

TEST(WarshipTraffic, AViewOverTheHullSpawnsNothing) {
    Scene s(floorWhere(120, 120, [](int32_t, int32_t) { return true; }));
    s.update();
    s.art.shipTimer = 0.0f;
    s.art.barrageTimer = 0.0f;
    s.art.flightTimer = 0.0f;
    s.update(0.01f);
    EXPECT_TRUE(s.art.ships.empty());
    EXPECT_TRUE(s.art.shellImpacts.empty());
    EXPECT_TRUE(s.art.flights.empty());
    EXPECT_TRUE(s.art.birds.empty()) << "birds come in only over open water";
    EXPECT_GE(s.art.shipTimer, 3.0f) << "a failed spawn waits for the next period";
    EXPECT_GE(s.art.flightTimer, 7.0f);
    EXPECT_GE(s.art.barrageTimer, 3.5f);
    // Over open sea the same frame brings all of them.
    Scene sea(openSea());
    sea.update();
    sea.art.shipTimer = 0.0f;
    sea.art.barrageTimer = 0.0f;
    sea.art.flightTimer = 0.0f;
    sea.update(0.01f);
    EXPECT_EQ(sea.art.ships.size(), 1u);
    EXPECT_EQ(sea.art.flights.size(), 1u);
    EXPECT_EQ(sea.art.birds.size(), 6u) << "topped up, four tries a frame";
}

TEST(WarshipTraffic, AShipSailingSternFirstLooksAheadOverItsStern) {
    // A 10 x 10 block of level: its hull field reaches 6 tiles out from x = 400. The ship lies
    // east of it, heading east; its stern's probe (sailing west) comes within 4 tiles of the hull,
    // its bow's probe (sailing east) sees only open sea.
    for (const float speed : {-10.0f, 10.0f}) {
        SCOPED_TRACE(speed);
        Scene s(floorWhere(10, 10, [](int32_t, int32_t) { return true; }));
        s.camera = Vec2{900.0f, 200.0f};
        s.update();
        s.art.shipTimer = s.art.barrageTimer = s.art.flightTimer = 100.0f;
        s.art.ships.push_back(shipAt(Vec2{840.0f, 200.0f}, Vec2{1.0f, 0.0f}, speed));
        s.update(0.1f);
        ASSERT_EQ(s.art.ships.size(), 1u);
        const WarshipArt::Ship& ship = s.art.ships[0];
        EXPECT_FALSE(ship.leaving);
        if (speed < 0.0f) {
            // Both side probes (ahead of the bow) see open sea alike: the tie turns it the -0.6 way.
            EXPECT_FLOAT_EQ(std::atan2(ship.dirY, ship.dirX), -0.012f);
        } else {
            EXPECT_EQ(ship.dirY, 0.0f);
        }
        EXPECT_FLOAT_EQ(ship.x, 840.0f + speed * 0.1f);
    }
    // A ship whose leading end comes within 3 tiles of the hull leaves: it fades out and is never
    // targeted again.
    Scene s(floorWhere(10, 10, [](int32_t, int32_t) { return true; }));
    s.camera = Vec2{900.0f, 200.0f};
    s.update();
    s.art.shipTimer = s.art.barrageTimer = s.art.flightTimer = 100.0f;
    s.art.ships.push_back(shipAt(Vec2{400.0f + 2.9f * 40.0f + 150.0f, 200.0f}, Vec2{1.0f, 0.0f}, -10.0f));
    s.update(0.1f);
    ASSERT_EQ(s.art.ships.size(), 1u);
    EXPECT_TRUE(s.art.ships[0].leaving);
    s.update(0.1f);
    EXPECT_FLOAT_EQ(s.art.ships[0].fade, 0.97f);
    const WarshipArt::Ship* target = nullptr;
    s.art.turretAim(Vec2{400.0f, 200.0f}, Vec2{1.0f, 0.0f}, 0u, 0.0f, &target);
    EXPECT_EQ(target, nullptr);
}

TEST(WarshipTraffic, ShellsLandOnTheirShipOrAsSplashesInOpenWaterOnly) {
    Scene s(floorWhere(10, 10, [](int32_t, int32_t) { return true; }));
    s.camera = Vec2{1200.0f, 200.0f};
    s.update();
    s.art.shipTimer = s.art.barrageTimer = s.art.flightTimer = s.art.turretTimer = s.art.flakTimer = 100.0f;
    s.art.ships.push_back(shipAt(Vec2{1500.0f, 200.0f}, Vec2{1.0f, 0.0f}, 0.0f, 7));
    auto shell = [](float x, float y, int32_t ship, bool hit) { return WarshipArt::ShellImpact{x, y, 0.05f, 1.2f, ship, hit}; };
    s.art.shellImpacts = {shell(1500.0f, 200.0f, 7, true),   // lands on ship 7
                          shell(1500.0f, 500.0f, 3, true),   // its ship is gone: an ordinary shell
                          shell(1500.0f, 600.0f, 7, false),  // a miss beside the ship
                          shell(480.0f, 200.0f, 0, false),   // on the hull's edge: nothing
                          shell(1500.0f, 700.0f, 0, false)};
    s.art.shellImpacts.back().delay = 0.3f;  // still in flight
    s.update(0.1f);
    ASSERT_EQ(s.art.ships.size(), 1u);
    // Set to 30 as the shell lands, then burning down by the same frame's step.
    EXPECT_FLOAT_EQ(s.art.ships[0].burnTime, 29.9f);
    const float firstHit = s.art.ships[0].hitAlong;
    EXPECT_GE(firstHit, -0.35f);
    EXPECT_LT(firstHit, 0.3f);
    ASSERT_EQ(s.art.splashes.size(), 2u);
    EXPECT_EQ(s.art.splashes[0].y, 500.0f);
    EXPECT_EQ(s.art.splashes[1].y, 600.0f);
    EXPECT_EQ(s.art.splashes[0].size, 1.2f);
    ASSERT_EQ(s.art.shellImpacts.size(), 1u);
    EXPECT_FLOAT_EQ(s.art.shellImpacts[0].delay, 0.2f);
    EXPECT_EQ(s.art.flashes.size(), 1u);
    EXPECT_EQ(s.art.flashes[0].size, 2.0f);

    // A second hit sets the fire burning for 30 s again, somewhere else along the hull.
    s.art.shellImpacts.push_back(shell(1500.0f, 200.0f, 7, true));
    s.update(0.1f);
    EXPECT_FLOAT_EQ(s.art.ships[0].burnTime, 29.9f);
    EXPECT_NE(s.art.ships[0].hitAlong, firstHit);
}

TEST(WarshipTraffic, FullListsDropNewRecordsYetTheirDrawsAreStillTaken) {
    // Two objects land the same hit; one has no room left for flashes or smoke.
    Scene roomy(openSea());
    Scene full(openSea());
    for (Scene* s : {&roomy, &full}) {
        s->update();
        s->art.shipTimer = s->art.barrageTimer = s->art.flightTimer = 100.0f;
        s->art.birds.assign(6, WarshipArt::Bird{s->camera.x, s->camera.y, 0.0f, 0.0f, 0.0f, 1.0f});
        s->art.ships.push_back(shipAt(s->camera, Vec2{1.0f, 0.0f}, 0.0f, 3));
        s->art.shellImpacts.push_back(WarshipArt::ShellImpact{0.0f, 0.0f, 0.01f, 1.0f, 3, true});
    }
    full.art.smokePuffs.assign(220, WarshipArt::SmokePuff{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 100.0f, 5.0f, 0.5f, 0xff000000u});
    full.art.flashes.assign(48, WarshipArt::Flash{0.0f, 0.0f, 0.0f, 100.0f, 1.0f});
    roomy.update(0.02f);
    full.update(0.02f);
    EXPECT_EQ(roomy.art.smokePuffs.size(), 4u);
    EXPECT_EQ(roomy.art.flashes.size(), 1u);
    EXPECT_EQ(full.art.smokePuffs.size(), 220u);
    EXPECT_EQ(full.art.flashes.size(), 48u);
    EXPECT_EQ(full.art.rng, roomy.art.rng) << "the dropped puffs took their draws all the same";
    EXPECT_EQ(full.art.ships[0].hitAlong, roomy.art.ships[0].hitAlong);

    // Shells test their cap first: a salvo into a full list draws nothing for shells.
    Scene salvo(openSea());
    salvo.update();
    salvo.art.shellImpacts.assign(48, WarshipArt::ShellImpact{0.0f, 0.0f, 100.0f, 1.0f, 0, false});
    WarshipArt::Ship ship = shipAt(salvo.camera, Vec2{1.0f, 0.0f}, 0.0f);
    WarshipArt probe = salvo.art;
    salvo.art.fireSalvo(salvo.view(), ship);
    EXPECT_EQ(salvo.art.shellImpacts.size(), 48u);
    // Four guns each draw once for their smoke, then one draw for the shell count: five in all.
    for (int32_t i = 0; i < 5; ++i) probe.nextUnit();
    EXPECT_EQ(salvo.art.rng, probe.rng);
    EXPECT_EQ(salvo.art.flashes.size(), 4u);
    EXPECT_EQ(salvo.art.smokePuffs.size(), 8u);
}

TEST(WarshipTraffic, ASalvoAimsAtTheHullTowardTheView) {
    // The hull lies west of the ship and the view: the target is the first point toward the view
    // centre that comes within 4.3 tiles of it.
    Scene s(floorWhere(10, 10, [](int32_t, int32_t) { return true; }));
    s.camera = Vec2{200.0f, 200.0f};
    s.update();
    WarshipArt::Ship ship = shipAt(Vec2{1400.0f, 200.0f}, Vec2{0.0f, 1.0f}, 10.0f);
    s.art.fireSalvo(s.view(), ship);
    const float viewCentreX = (s.view().area.x0 + s.view().area.x1) * 0.5f;
    ASSERT_NEAR(viewCentreX, 200.0f, 1e-3f);
    // Steps of 40 units from the ship: the first with a hull distance below 4.3 is at x = 560
    // (4 tiles from the block's edge at 400).
    EXPECT_NEAR(ship.aimX, 560.0f, 0.01f);
    EXPECT_NEAR(ship.aimY, 200.0f, 0.01f);
    EXPECT_GE(s.art.shellImpacts.size(), 3u);
    EXPECT_LE(s.art.shellImpacts.size(), 5u);
    for (size_t i = 0; i < s.art.shellImpacts.size(); ++i) {
        const WarshipArt::ShellImpact& impact = s.art.shellImpacts[i];
        EXPECT_GE(impact.x, 560.0f) << "short of the target, never beyond it";
        EXPECT_LE(impact.x, 720.0f);
        EXPECT_LE(std::fabs(impact.y - 200.0f), 140.0f);
        EXPECT_GE(impact.delay, 1.5f + 0.13f * static_cast<float>(i));
        EXPECT_FALSE(impact.hit);
    }
    // A ship at the view centre has no direction to fire in: it aims at its own centre.
    WarshipArt::Ship centred = shipAt(Vec2{viewCentreX, 200.0f}, Vec2{1.0f, 0.0f}, 0.0f);
    centred.y = (s.view().area.y0 + s.view().area.y1) * 0.5f;
    s.art.fireSalvo(s.view(), centred);
    EXPECT_EQ(centred.aimX, centred.x);
    EXPECT_EQ(centred.aimY, centred.y);
}

TEST(WarshipTraffic, FlakFiresSixTracersThatEndAtTheLevelOrAtItsRange) {
    struct Case {
        const char* what;
        bool blockAhead;  // a level cell 8 cells out along the normal
        size_t already;   // tracers alive before the burst
        size_t added;
    };
    const Case cases[] = {
        {"open sea", false, 0, 6},
        {"a level cell in the way", true, 0, 6},
        {"two places left", false, 158, 2},
        {"full", false, 160, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s(floorWhere(40, 3, [&](int32_t col, int32_t) { return c.blockAhead && col == 18; }));
        s.update();
        s.art.tracers.assign(c.already, WarshipArt::Tracer{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 100.0f, 0.0f, 0.0f});
        // A gun at (100, 60) facing east.
        s.art.flakGuns = {WarshipArt::Fitting{100.0f, 60.0f, 1.0f, 0.0f, 0u}};
        s.art.flakTimer = 0.0f;
        s.art.updateGuns(s.view(), 0.0f);
        ASSERT_EQ(s.art.tracers.size(), c.already + c.added);
        EXPECT_GE(s.art.flakTimer, 2.5f) << "no flight: one burst, then a long wait";
        for (size_t i = c.already; i < s.art.tracers.size(); ++i) {
            const WarshipArt::Tracer& t = s.art.tracers[i];
            // Every round ends the same distance from the gun: 685 units unblocked, 30 short of
            // the first level cell met in steps of 25 otherwise.
            const float end = std::hypot(t.x + t.velX * t.life - 100.0f, t.y + t.velY * t.life - 60.0f);
            EXPECT_NEAR(end, c.blockAhead ? 610.0f : 685.0f, 0.1f);
            EXPECT_NEAR(std::hypot(t.originX - 100.0f, t.originY - 60.0f), 20.0f, 1e-3f);
        }
    }
    // A level cell closer than 260 units ahead: nothing fires.
    Scene s(floorWhere(40, 3, [](int32_t col, int32_t) { return col == 8; }));
    s.update();
    s.art.flakGuns = {WarshipArt::Fitting{100.0f, 60.0f, 1.0f, 0.0f, 0u}};
    s.art.flakTimer = 0.0f;
    s.art.updateGuns(s.view(), 0.0f);
    EXPECT_TRUE(s.art.tracers.empty());
}

TEST(WarshipTraffic, ATurretShotAtAShipLandsOnItOrBesideIt) {
    Scene s(openSea());
    s.update();
    s.art.ships.push_back(shipAt(Vec2{900.0f, 60.0f}, Vec2{0.0f, 1.0f}, 10.0f, 9));
    int32_t hits = 0, misses = 0;
    for (int32_t i = 0; i < 60; ++i) {
        s.art.shellImpacts.clear();
        s.art.turrets = {WarshipArt::Fitting{100.0f, 60.0f, 1.0f, 0.0f, 0u}};
        s.art.turretTimer = 0.0f;
        s.art.updateGuns(s.view(), 0.0f);
        EXPECT_GE(s.art.turretTimer, 1.2f);
        EXPECT_LT(s.art.turretTimer, 3.0f) << "a target in sight: the next shot comes soon";
        ASSERT_EQ(s.art.shellImpacts.size(), 1u);
        const WarshipArt::ShellImpact& impact = s.art.shellImpacts[0];
        EXPECT_EQ(impact.shipId, 9);
        EXPECT_EQ(impact.delay, 1.4f);
        if (impact.hit) {
            ++hits;
            EXPECT_EQ(impact.x, 900.0f);
            EXPECT_EQ(impact.y, 60.0f);
        } else {
            ++misses;
            // Beside the hull: one to three half-beams (39 units each) out, ahead by 14 units.
            const float across = std::fabs(impact.x - 900.0f);
            EXPECT_GE(across, 39.0f - 1e-3f);
            EXPECT_LE(across, 117.0f + 1e-3f);
            EXPECT_GE(impact.y - 60.0f, -0.7f * 300.0f + 14.0f - 1e-3f);
            EXPECT_LE(impact.y - 60.0f, 0.7f * 300.0f + 14.0f + 1e-3f);
        }
    }
    EXPECT_GT(hits, 0);
    EXPECT_GT(misses, hits);
}

TEST(WarshipTraffic, FlightsCrossTheViewAndLeaveAfterTheirLife) {
    Scene s(openSea());
    s.update();
    s.art.shipTimer = s.art.barrageTimer = 100.0f;
    s.art.flightTimer = 0.0f;
    s.update(0.0f);
    ASSERT_EQ(s.art.flights.size(), 1u);
    const WarshipArt::Flight f = s.art.flights[0];
    EXPECT_NEAR(std::hypot(f.velX, f.velY), 150.0f, 1e-3f);
    EXPECT_GE(f.planes, 1);
    EXPECT_LE(f.planes, 3);
    int32_t frames = 0;
    bool flak = false;
    while (!s.art.flights.empty() && frames < 400) {
        s.update(0.05f);
        ++frames;
        flak = flak || !s.art.smokePuffs.empty();
    }
    EXPECT_EQ(frames, 347) << "17.333334 s at 0.05 s a frame";
    EXPECT_TRUE(flak) << "flak bursts around it while it is in view";
}

TEST(WarshipTraffic, FlakAimsAtTheFirstFlightInRangeElseSweepsRoundItsNormal) {
    WarshipArt art;
    auto flightAt = [](float x, float y) {
        WarshipArt::Flight f;
        f.x = x;
        f.y = y;
        return f;
    };
    const Vec2 gun{100.0f, 100.0f};
    const Vec2 normal{0.0f, -1.0f};
    struct Case {
        const char* what;
        std::vector<WarshipArt::Flight> flights;
        float angle;  // NAN: the idle sweep
    };
    const Case cases[] = {
        {"none", {}, NAN},
        {"1099 units east", {flightAt(1199.0f, 100.0f)}, 0.0f},
        {"1100 units east: out of range", {flightAt(1200.0f, 100.0f)}, NAN},
        {"behind the gun still counts", {flightAt(100.0f, 900.0f)}, kPi / 2.0f},
        {"the first in range wins, not the nearest", {flightAt(5000.0f, 0.0f), flightAt(100.0f, 900.0f), flightAt(100.0f, 90.0f)}, kPi / 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        art.flights = c.flights;
        if (!std::isnan(c.angle)) {
            EXPECT_FLOAT_EQ(art.flakAim(gun, normal, 3u, 7.0f), c.angle);
            continue;
        }
        // Up to 0.7 rad either side of the normal over a period of about 12.6 s.
        float low = 10.0f, high = -10.0f;
        for (float clock = 0.0f; clock < 13.0f; clock += 0.05f) {
            const float a = art.flakAim(gun, normal, 3u, clock);
            low = std::min(low, a);
            high = std::max(high, a);
        }
        EXPECT_NEAR(low, -kPi / 2.0f - 0.7f, 0.01f);
        EXPECT_NEAR(high, -kPi / 2.0f + 0.7f, 0.01f);
    }
}

}  // namespace
