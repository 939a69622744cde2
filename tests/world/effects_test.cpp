/*
 * Checks the Effects store: its generator is a linear congruential sequence starting from 777, and
 * each adder consumes a fixed number of draws even when the spark list is full. Capacity limits
 * apply to sparks, rings, texts and beams, and damage numbers of one entity merge while young.
 * Beams keep exact end points with bounded jitter, and update handles movement, drag, spin,
 * growth, fading flashes and screen shake. The draw tests use a fixture that drops the backend and
 * begins a frame, so the vertex counts they read start from zero and show which pass (below, above
 * or texts) draws which kind of effect.
 */
#include "world/effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "render/draw.h"

namespace {

// The store's generator written out once more: state * 1664525 + 1013904223 from 777.
struct ReferenceLcg {
    // 777 matches the state of a freshly built Effects, so both sequences line up from the first
    // draw.
    uint32_t state = 777;
    float next() {
        state = state * 1664525u + 1013904223u;
        // Takes state bits 8 to 23 as a 16-bit fraction over 65536, so the result lies in [0, 1)
        // and never reaches 1.
        return static_cast<float>((state >> 8) & 0xFFFFu) / 65536.0f;
    }
};

class EffectsDraw : public ::testing::Test {
protected:
    void SetUp() override {
        // A null backend means draws only fill the screen draw list, and beginFrame empties it.
        setRenderBackend(nullptr);
        beginFrame();
    }
    static int32_t vertices() { return screenDrawList().vertexCount; }
};

// Distance from p to the infinite line through a and b, with t not clamped; it divides by zero
// when a equals b, so callers use it only for segments longer than 1.
float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    const float cx = a.x + t * dx - p.x, cy = a.y + t * dy - p.y;
    return std::sqrt(cx * cx + cy * cy);
}

}  // namespace

TEST(Effects, GeneratorIsTheLcgFrom777AndBurstDrawsSevenPerSpark) {
    Effects fx;
    ReferenceLcg ref;
    // Exact equality holds because both sides run the same integer arithmetic and the same
    // conversion.
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(fx.nextRandom(), ref.next());
    fx.burst({0, 0}, kWhite, 3, 100.0f);
    // A burst of 3 sparks costs 7 draws each, 21 in all.
    for (int32_t i = 0; i < 21; ++i) ref.next();
    EXPECT_EQ(fx.random, ref.state);
    // The first chip of a fresh store, from its first seven draws.
    Effects fresh;
    fresh.burst({10, 20}, 0xFF808080u, 1, 100.0f);
    ReferenceLcg r;
    // The order of the draws the chip uses: life, direction, speed, then size; the other three of
    // its seven draws are not checked here.
    const float life = 0.4f + 0.5f * r.next();
    const float direction = kTwoPi * r.next();
    const float speed = (0.3f + 0.7f * r.next()) * 100.0f;
    const float size = 2.5f + 3.5f * r.next();
    ASSERT_EQ(fresh.sparks.size(), 1u);
    const Spark& s = fresh.sparks[0];
    EXPECT_EQ(s.kind, SparkKind::Chip);
    EXPECT_EQ(s.life, life);
    EXPECT_EQ(s.lifeLeft, life);
    EXPECT_FLOAT_EQ(s.velocity.x, std::cos(direction) * speed);
    EXPECT_EQ(s.size, size);
    EXPECT_EQ(s.drag, 4.0f);
}

TEST(Effects, SparkAddersDropWhatDoesNotFitButStillDraw) {
    Effects fx;
    // Leaves room for exactly two more sparks.
    fx.sparks.resize(kMaxSparks - 2);
    ReferenceLcg ref;
    // Only two of the five sprayed sparks fit, but all five still consume their four draws, so the
    // generator advances the same way whatever the free space.
    fx.spray({0, 0}, kWhite, 5, 100.0f, 1.0f, 2.0f, 0.0f, kPi);
    EXPECT_EQ(fx.sparks.size(), kMaxSparks);
    for (int32_t i = 0; i < 20; ++i) ref.next();
    EXPECT_EQ(fx.random, ref.state) << "four draws for each of the five sprayed sparks";
    // With the list full, the two scattered sparks and the glow add nothing yet together consume
    // 12 draws.
    fx.scatter({0, 0}, 2, 10.0f, kWhite);
    fx.addGlow({0, 0}, 5.0f, kWhite, 1.0f);
    EXPECT_EQ(fx.sparks.size(), kMaxSparks);
    for (int32_t i = 0; i < 12; ++i) ref.next();
    EXPECT_EQ(fx.random, ref.state);
}

TEST(Effects, ExplosionNearTheLimitAddsOnlyWhatFits) {
    Effects fx;
    // Ten free slots: the explosion's two glows go in first, then only eight streaks of its first
    // spray fit.
    fx.sparks.resize(4990);
    fx.explosion({50, 50}, 40.0f);
    ASSERT_EQ(fx.sparks.size(), kMaxSparks);
    // The two glows and the first eight streaks of the first spray.
    EXPECT_EQ(fx.sparks[4990].kind, SparkKind::Glow);
    EXPECT_EQ(fx.sparks[4990].size, 60.0f);
    EXPECT_EQ(fx.sparks[4991].color, 0xFFFFFFFFu);
    for (size_t i = 4992; i < kMaxSparks; ++i) {
        EXPECT_EQ(fx.sparks[i].kind, SparkKind::Streak);
        EXPECT_EQ(fx.sparks[i].color, 0xFF47B3FFu);
    }
    ASSERT_EQ(fx.rings.size(), 1u);
    EXPECT_EQ(fx.rings[0].startRadius, 10.0f);
    EXPECT_EQ(fx.rings[0].endRadius, 46.0f);
}

TEST(Effects, RingTextAndBeamLimits) {
    Effects fx;
    // 300 rings overflow kMaxRings; addText and addNumber share one text cap, and the numbers use
    // ids 1 to 120 so none of them merge.
    for (int32_t i = 0; i < 300; ++i) fx.addRing({0, 0}, 1, 2, 1, kWhite, 1);
    for (int32_t i = 0; i < 120; ++i) fx.addText({0, 0}, "x", kWhite, 10, 1);
    for (int32_t i = 0; i < 120; ++i) fx.addNumber(static_cast<uint16_t>(i + 1), {0, 0}, 5, kWhite);
    EXPECT_EQ(fx.rings.size(), kMaxRings);
    EXPECT_EQ(fx.texts.size(), kMaxTexts);
    for (int32_t i = 0; i < 48; ++i) fx.addBeam({0, 0}, {100, 0}, kWhite, 1);
    const size_t sparks = fx.sparks.size();
    const uint32_t random = fx.random;
    // This beam is refused at the limit, and it must neither add sparks nor consume draws.
    fx.addBeam({0, 0}, {100, 0}, kWhite, 1);
    EXPECT_EQ(fx.beams.size(), kMaxBeams);
    EXPECT_EQ(fx.sparks.size(), sparks) << "a refused beam brings no glow or sparks";
    EXPECT_EQ(fx.random, random);
}

TEST(Effects, DamageNumbersOfOneEntityMergeWhileYoung) {
    Effects fx;
    fx.addNumber(5, {100, 100}, 10.0f, 0xFF0000FFu);
    // 0.2 s of age is still young enough for the next number of entity 5 to merge into this one.
    fx.update(0.2f);
    fx.addNumber(5, {120, 90}, 15.0f, 0xFF00FF00u);
    ASSERT_EQ(fx.texts.size(), 1u);
    const FloatText& t = fx.texts[0];
    EXPECT_EQ(t.text, "25");
    // The merge sums the values (10 + 15 = 25), resets the life to 0.7, takes the new x and the
    // new y minus 18 (90 - 18 = 72), and sizes the text from the summed value.
    EXPECT_FLOAT_EQ(t.size, 11.5f);
    EXPECT_EQ(t.lifeLeft, 0.7f);
    EXPECT_EQ(t.position.x, 120.0f);
    EXPECT_EQ(t.position.y, 72.0f);
    EXPECT_EQ(t.color, 0xFF0000FFu) << "a merged number keeps its colour";
    fx.update(0.5f);
    fx.addNumber(5, {0, 0}, 1.0f, kWhite);
    EXPECT_EQ(fx.texts.size(), 2u) << "0.5 s later the first number is too old to merge";

    Effects plain;
    plain.addNumber(0, {0, 0}, 3.0f, kWhite);
    plain.addNumber(0, {0, 0}, 4.0f, kWhite);
    EXPECT_EQ(plain.texts.size(), 2u) << "entity 0 never merges";
    plain.addNumber(9, {0, 0}, 1000.0f, kWhite);
    EXPECT_EQ(plain.texts.back().size, 22.0f);
    EXPECT_EQ(plain.texts.back().text, "1000");
    EXPECT_EQ(plain.texts.back().life, 0.7f);
    plain.addNumber(10, {0, 0}, 2.5f, kWhite);
    // 2.5 shows as "3"; NaN shows "0", and 1e30 is held to the int32 maximum.
    EXPECT_EQ(plain.texts.back().text, "3") << "halves round away from zero";
    plain.addNumber(11, {0, 0}, NAN, kWhite);
    plain.addNumber(12, {0, 0}, 1e30f, kWhite);
    EXPECT_EQ(plain.texts[plain.texts.size() - 2].text, "0");
    EXPECT_EQ(plain.texts.back().text, "2147483647");
}

TEST(Effects, BeamSegmentsJitterAndExactEnds) {
    struct Case {
        Vec2 from, to;
        size_t points;
    };
    // The expected point counts grow with length, with at least four points even for a zero-length
    // beam.
    const Case cases[] = {{{0, 0}, {10, 0}, 4}, {{0, 0}, {1000, 0}, 19}, {{5, 5}, {5, 5}, 4},
                          {{0, 0}, {0, 100}, 5}, {{-30, 7}, {300, -200}, 18}};
    for (const Case& c : cases) {
        Effects fx;
        fx.addBeam(c.from, c.to, kWhite, 0.3f);
        ASSERT_EQ(fx.beams.size(), 1u);
        const Beam& b = fx.beams[0];
        ASSERT_EQ(b.points.size(), c.points) << c.to.x;
        EXPECT_EQ(b.points.front().x, c.from.x);
        EXPECT_EQ(b.points.front().y, c.from.y);
        EXPECT_EQ(b.points.back().x, c.to.x);
        EXPECT_EQ(b.points.back().y, c.to.y);
        const float length = std::hypot(c.to.x - c.from.x, c.to.y - c.from.y);
        for (const Vec2& p : b.points) {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            // Only beams longer than 1 unit are checked, since distanceToSegment needs a nonzero
            // length; the jitter stays within 12 % of the length, and never beyond 18 units.
            if (length > 1.0f) {
                EXPECT_LE(distanceToSegment(p, c.from, c.to), std::min(0.12f * length, 18.0f) + 1e-3f);
            }
        }
        // Each beam also adds seven sparks, whatever its length.
        EXPECT_EQ(fx.sparks.size(), 7u) << "the end glow and six sparks";
    }
}

TEST(Effects, UpdateMovesDragsAndExpires) {
    Effects fx;
    Spark s;
    s.velocity = {100.0f, 0.0f};
    s.lifeLeft = s.life = 1.0f;
    s.drag = 4.0f;
    s.spin = 2.0f;
    fx.sparks.push_back(s);
    Spark puff = s;
    puff.kind = SparkKind::Puff;
    puff.size = 3.0f;
    fx.sparks.push_back(puff);
    Spark brief = s;
    brief.lifeLeft = 0.2f;
    // Inserted first with 0.2 s left, so the 0.3 s update removes it and the other two shift to
    // indices 0 and 1.
    fx.sparks.insert(fx.sparks.begin(), brief);
    fx.update(0.3f);
    ASSERT_EQ(fx.sparks.size(), 2u);
    // Moves 100 × 0.3 = 30 before drag applies; drag 4 × 0.3 = 1.2 reaches at least 1, so the
    // velocity drops to exactly zero, and spin 2 × 0.3 gives angle 0.6.
    EXPECT_FLOAT_EQ(fx.sparks[0].position.x, 30.0f) << "moved with the velocity before damping";
    EXPECT_EQ(fx.sparks[0].velocity.x, 0.0f) << "drag 4 over 0.3 s stops it dead";
    EXPECT_FLOAT_EQ(fx.sparks[0].angle, 0.6f);
    // A puff grows 14 units per second.
    EXPECT_FLOAT_EQ(fx.sparks[1].size, 3.0f + 14.0f * 0.3f);

    fx.addText({0, 50}, "hi", kWhite, 10, 0.5f);
    fx.flashes[3] = 1.0f;
    fx.flashes[4] = 0.5f;
    fx.update(0.1f);
    // Texts rise 26 units per second: 50 - 2.6 = 47.4.
    EXPECT_FLOAT_EQ(fx.texts[0].position.y, 47.4f);
    // Flashes fall 9 per second: 1.0 drops to 0.1, while 0.5 goes below zero and its entry is
    // erased, and flashLevel then reads 0.
    EXPECT_NEAR(fx.flashLevel(3), 0.1f, 1e-6f);
    EXPECT_EQ(fx.flashes.count(4), 0u);
    EXPECT_EQ(fx.flashLevel(4), 0.0f);
    fx.update(0.5f);
    // The text's 0.5 s life and the last flash are both used up by this update.
    EXPECT_TRUE(fx.texts.empty());
    EXPECT_TRUE(fx.flashes.empty());
}

TEST(Effects, ShakeDecaysAndOffsetsOnlyWhenEnabled) {
    Effects fx;
    fx.shake = 1.0f;
    fx.update(0.1f);
    // Shake falls 1.9 per second (1 → 0.81 → 0.62), and the offset is 13 × shake², driven by
    // sin(91 × clock) and cos(77 × clock + 1.3).
    EXPECT_FLOAT_EQ(fx.shake, 0.81f);
    const float m = 13.0f * 0.81f * 0.81f;
    EXPECT_FLOAT_EQ(fx.shakeOffset.x, std::sin(91.0f * 0.1f) * m);
    EXPECT_FLOAT_EQ(fx.shakeOffset.y, std::cos(77.0f * 0.1f + 1.3f) * m);
    // With shake off it still decays, but the offset stays zero.
    fx.shakeEnabled = 0;
    fx.update(0.1f);
    EXPECT_FLOAT_EQ(fx.shake, 0.62f);
    EXPECT_EQ(fx.shakeOffset.x, 0.0f);
    EXPECT_EQ(fx.shakeOffset.y, 0.0f);
    fx.shakeEnabled = 1;
    fx.update(1.0f);
    // A long step floors shake at zero, not below.
    EXPECT_EQ(fx.shake, 0.0f);
    EXPECT_EQ(fx.shakeOffset.x, 0.0f);
}

TEST(Effects, ClearEmptiesButTheGeneratorRunsOn) {
    Effects fx;
    fx.explosion({0, 0}, 30.0f);
    fx.addNumber(4, {0, 0}, 3, kWhite);
    fx.addBeam({0, 0}, {50, 0}, kWhite, 1);
    fx.flashes[4] = 1.0f;
    fx.shake = 0.5f;
    fx.update(0.05f);
    const uint32_t random = fx.random;
    fx.clear();
    EXPECT_TRUE(fx.sparks.empty() && fx.rings.empty() && fx.texts.empty() && fx.beams.empty() && fx.flashes.empty());
    EXPECT_EQ(fx.shake, 0.0f);
    EXPECT_EQ(fx.random, random);
    // clear empties the lists and shake but keeps the generator state and the clock, here 0.05
    // from the update before.
    EXPECT_EQ(fx.clock, 0.05f);
}

TEST_F(EffectsDraw, PassesDrawTheirOwnKinds) {
    Effects below;
    // Streaks and glows draw only in drawBelow; chips and puffs draw only in drawAbove.
    below.spray({0, 0}, kWhite, 3, 100, 1, 2, 0, kPi);  // streaks
    below.addGlow({0, 0}, 10, kWhite, 1);
    below.drawAbove();
    EXPECT_EQ(vertices(), 0) << "streaks and glows belong to the pass under the figures";
    below.drawBelow();
    EXPECT_GT(vertices(), 3 * 6) << "three streak quads and a glow";

    beginFrame();
    Effects above;
    above.burst({0, 0}, kWhite, 2, 50);  // chips
    above.drawBelow();
    EXPECT_EQ(vertices(), 0);
    above.drawAbove();
    EXPECT_EQ(vertices(), 2 * 6) << "one quad per chip";
    above.scatter({0, 0}, 1, 40, kWhite);  // a puff of radius 10 to 20: a 20-segment disc
    above.drawAbove();
    // No beginFrame in between, so the count adds up: the first two chip quads, the same chips
    // again, two scattered chips and a 20-triangle puff disc.
    EXPECT_EQ(vertices(), 2 * 6 + 2 * 6 + 3 * 20);

    beginFrame();
    Effects shapes;
    shapes.addRing({0, 0}, 5, 30, 1, kWhite, 3);
    shapes.drawBelow();
    const int32_t ring = vertices();
    EXPECT_GT(ring, 0);
    shapes.addBeam({0, 0}, {200, 0}, kWhite, 1);  // 9 segments, a halo and a core line each
    // The beam's sparks are dropped so only the ring and the beam segments draw: 9 segments with
    // two quads each.
    shapes.sparks.clear();
    beginFrame();
    shapes.drawBelow();
    EXPECT_EQ(vertices(), ring + 9 * 2 * 6);
}

TEST_F(EffectsDraw, TextsKeepFullAlphaUntilTheirLastFortyPercent) {
    struct Case {
        float elapsed;
        uint8_t alpha;
    };
    // Life 0.7, so the last 40 % is 0.28 s: full alpha up to 0.42 s elapsed, then linear, giving
    // half (128) with 0.14 s left and a quarter (64) with 0.07 s left.
    const Case cases[] = {{0.0f, 255}, {0.42f, 255}, {0.56f, 128}, {0.63f, 64}};
    for (const Case& c : cases) {
        beginFrame();
        Effects fx;
        fx.addText({0, 0}, "I", 0xFFFFFFFFu, 10, 0.7f);
        fx.texts[0].lifeLeft = 0.7f - c.elapsed;
        fx.drawTexts();
        ASSERT_GT(vertices(), 0);
        // The last quad is the text over its shadow.
        EXPECT_NEAR(screenDrawList().vertices[vertices() - 1].a, c.alpha, 1) << c.elapsed;
    }
}

TEST_F(EffectsDraw, SameCallsGiveTheSameVertices) {
    // Two fresh stores fed the same calls must give byte-identical vertices, with more than 1000
    // of them so the comparison covers every pass.
    auto record = [] {
        beginFrame();
        Effects fx;
        fx.explosion({10, 10}, 50.0f);
        fx.addBeam({0, 0}, {300, 40}, 0xFF3366FFu, 0.4f);
        fx.addNumber(3, {5, 5}, 17, kWhite);
        fx.update(0.05f);
        fx.drawBelow();
        fx.drawAbove();
        fx.drawTexts();
        const DrawList& l = screenDrawList();
        return std::vector<Vertex2D>(l.vertices, l.vertices + l.vertexCount);
    };
    const std::vector<Vertex2D> a = record();
    const std::vector<Vertex2D> b = record();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 1000u);
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex2D)), 0);
    for (const Vertex2D& v : a) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}
