/*
 * Runs the effect store declared in the header. The adders append records to the spark, ring, text
 * and beam lists, stopping at each list's cap and taking all randomness from the store's own
 * generator. update ages and moves the records, erases those whose lifeLeft reached zero, fades
 * flashes and shake and works out the shake offset. The three draw passes only read the lists.
 * Each turns a record's remaining-life fraction into size, width and alpha. An explosion is built
 * entirely from the other adders, and a beam adds its end glow and spray through them.
 */
#include "world/effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "render/draw.h"
#include "render/font.h"
#include "world/anim_clock.h"

namespace {

// life left / life: 1 at birth, 0 at death; 0 for a record born without a life.
float ageFraction(float lifeLeft, float life) { return life > 0.0f ? lifeLeft / life : 0.0f; }

// Halves away from zero; held to the int32 range, and 0 for a value that is not a number.
int32_t roundToInt(float v) {
    if (!(v == v)) return 0;
    const float r = std::round(v);
    if (r >= 2147483520.0f) return INT32_MAX;
    if (r <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(r);
}

// Renders the rounded value as a signed integer. Sixteen bytes hold the longest int32 text, eleven
// characters plus the terminator.
std::string decimal(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", roundToInt(v));
    return text;
}

// Erase-remove on lifeLeft <= 0. std::remove_if keeps the survivors in their order, so draw order
// stays insertion order. Works for any record type with a lifeLeft field.
template <typename T>
void dropExpired(std::vector<T>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const T& e) { return e.lifeLeft <= 0.0f; }), list.end());
}

}  // namespace

// A linear congruential step whose wraparound is the uint32 overflow. Bits 8 to 23 are used rather
// than the lowest, weakest bits.
float Effects::nextRandom() {
    random = random * 1664525u + 1013904223u;
    return static_cast<float>((random >> 8) & 0xFFFFu) / 65536.0f;
}

void Effects::update(float dt) {
    // The sum is taken in double before animationClock folds it, so a large clock plus a small dt
    // keeps its precision.
    clock = animationClock(static_cast<double>(clock) + static_cast<double>(dt));
    for (Spark& s : sparks) {
        s.lifeLeft -= dt;
        s.position.x += s.velocity.x * dt;
        s.position.y += s.velocity.y * dt;
        s.angle += s.spin * dt;
        // Drag as a per-step factor clamped at zero. Drag 4 at dt = 1/60 keeps 0.933 of the speed,
        // and any dt of 0.25 s or more stops the spark outright.
        const float keep = std::max(1.0f - s.drag * dt, 0.0f);
        s.velocity.x *= keep;
        s.velocity.y *= keep;
        // Puffs grow by 14 units a second for their whole life. Other kinds keep their birth size
        // here.
        if (s.kind == SparkKind::Puff) s.size += 14.0f * dt;
    }
    dropExpired(sparks);
    for (EffectRing& r : rings) r.lifeLeft -= dt;
    dropExpired(rings);
    for (Beam& b : beams) b.lifeLeft -= dt;
    dropExpired(beams);
    for (FloatText& t : texts) {
        t.lifeLeft -= dt;
        // Texts drift 26 units a second toward smaller y, the same direction as the 18-unit lift
        // given to damage numbers at birth.
        t.position.y -= 26.0f * dt;
    }
    dropExpired(texts);
    // Erases in the same pass: a flash set to 1 is gone after about 0.11 s at 9 a second.
    for (auto it = flashes.begin(); it != flashes.end();) {
        it->second -= 9.0f * dt;
        it = it->second <= 0.0f ? flashes.erase(it) : std::next(it);
    }
    shake = std::max(shake - 1.9f * dt, 0.0f);
    if (shakeEnabled && shake > 0.0f) {
        // The amplitude goes with the square of shake: 1 gives 13 units and 0.5 gives 3.25. Two
        // unrelated frequencies of the clock make the offset wander rather than swing on a line.
        const float m = 13.0f * shake * shake;
        shakeOffset = {std::sin(91.0f * clock) * m, std::cos(77.0f * clock + 1.3f) * m};
    } else {
        shakeOffset = {0.0f, 0.0f};
    }
}

// shakeOffset is not touched here; the next update sees shake at zero and sets it to the origin.
void Effects::clear() {
    sparks.clear();
    rings.clear();
    texts.clear();
    beams.clear();
    flashes.clear();
    shake = 0.0f;
}

void Effects::addGlow(Vec2 pos, float size, Color c, float life) {
    if (sparks.size() >= kMaxSparks) return;
    Spark s;
    s.position = pos;
    s.lifeLeft = life;
    s.life = life;
    s.size = size;
    s.color = c;
    s.kind = SparkKind::Glow;
    sparks.push_back(s);
}

void Effects::addRing(Vec2 centre, float startRadius, float endRadius, float duration, Color c, float width) {
    if (rings.size() >= kMaxRings) return;
    rings.push_back(EffectRing{centre, startRadius, endRadius, duration, duration, width, c});
}

void Effects::burst(Vec2 pos, Color c, int32_t count, float speed) {
    for (int32_t i = 0; i < count; ++i) {
        // All seven numbers are drawn before the cap check, so the generator advances the same
        // amount for a given count whether or not sparks fit.
        const float life = 0.4f + 0.5f * nextRandom();
        const float direction = kTwoPi * nextRandom();
        const float sparkSpeed = (0.3f + 0.7f * nextRandom()) * speed;
        const float size = 2.5f + 3.5f * nextRandom();
        const float angle = kTwoPi * nextRandom();
        // Spin is uniform in -10 to +10 radians a second; brightness 0.6 to 1.1 can push a channel
        // past its base colour.
        const float spin = 20.0f * nextRandom() - 10.0f;
        const float brightness = 0.6f + 0.5f * nextRandom();
        if (sparks.size() >= kMaxSparks) continue;
        Spark s;
        s.position = pos;
        s.velocity = {std::cos(direction) * sparkSpeed, std::sin(direction) * sparkSpeed};
        s.lifeLeft = life;
        s.life = life;
        s.size = size;
        s.drag = 4.0f;
        s.angle = angle;
        s.spin = spin;
        s.color = scaleColor(c, brightness);
        s.kind = SparkKind::Chip;
        sparks.push_back(s);
    }
}

void Effects::scatter(Vec2 pos, int32_t count, float radius, Color c) {
    for (int32_t i = 0; i < count; ++i) {
        const float life = 0.5f + 0.6f * nextRandom();
        const float placeAngle = kTwoPi * nextRandom();
        // Puff centres land within half the radius of the point; each puff's own size, 0.25 to 0.5
        // of the radius, spreads the cloud further.
        const float distance = nextRandom() * radius / 2.0f;
        const float motionAngle = kTwoPi * nextRandom();
        const float speed = 8.0f + 37.0f * nextRandom();
        const float size = (0.25f + 0.25f * nextRandom()) * radius;
        if (sparks.size() >= kMaxSparks) continue;
        Spark s;
        s.position = {pos.x + distance * std::cos(placeAngle), pos.y + distance * std::sin(placeAngle)};
        s.velocity = {speed * std::cos(motionAngle), speed * std::sin(motionAngle)};
        s.lifeLeft = life;
        s.life = life;
        s.size = size;
        s.drag = 1.5f;
        s.color = c;
        s.kind = SparkKind::Puff;
        sparks.push_back(s);
    }
}

void Effects::spray(Vec2 pos, Color c, int32_t count, float speed, float life, float size, float direction,
                    float spread) {
    for (int32_t i = 0; i < count; ++i) {
        // Uniform in [direction - spread, direction + spread). With spread = pi this covers the
        // whole circle whatever the direction.
        const float angle = direction - spread + 2.0f * spread * nextRandom();
        const float sparkLife = (0.5f + 0.5f * nextRandom()) * life;
        const float sparkSpeed = (0.25f + 0.75f * nextRandom()) * speed;
        const float sparkSize = (0.7f + 0.6f * nextRandom()) * size;
        if (sparks.size() >= kMaxSparks) continue;
        Spark s;
        s.position = pos;
        s.velocity = {sparkSpeed * std::cos(angle), sparkSpeed * std::sin(angle)};
        s.lifeLeft = sparkLife;
        s.life = sparkLife;
        s.size = sparkSize;
        s.drag = 3.5f;
        s.color = c;
        s.kind = SparkKind::Streak;
        sparks.push_back(s);
    }
}

void Effects::addText(Vec2 pos, const std::string& text, Color c, float size, float duration) {
    if (texts.size() >= kMaxTexts) return;
    texts.push_back(FloatText{pos, text, c, size, duration, duration, 0, 0.0f});
}

void Effects::addNumber(uint16_t entityId, Vec2 pos, float value, Color c) {
    if (entityId != 0) {
        for (FloatText& t : texts) {
            // Merges into the first text of the same entity whose age, life minus lifeLeft, is at
            // most 0.35 s. Entity 0 never gets here, so plain texts never merge.
            if (t.entityId != entityId || t.life - t.lifeLeft > 0.35f) continue;
            t.value += value;
            // Restarting the life resets the age to zero, so a stream of hits under 0.35 s apart
            // keeps adding to one text. Hits of 10 then 15 show 25 at size 11.5.
            t.lifeLeft = t.life;
            t.position = {pos.x, pos.y - 18.0f};
            t.text = decimal(t.value);
            // Size reaches its 22-unit cap at a summed value of 200.
            t.size = std::min(t.value * 0.06f + 10.0f, 22.0f);
            return;
        }
    }
    if (texts.size() >= kMaxTexts) return;
    // A fresh number starts up to 6 units left or right of the point, unlike a merged one, which
    // moves back onto the point.
    const float r = nextRandom();
    texts.push_back(FloatText{{pos.x + 12.0f * r - 6.0f, pos.y - 18.0f}, decimal(value), c,
                              std::min(value * 0.06f + 10.0f, 22.0f), 0.7f, 0.7f, entityId, value});
}

void Effects::addBeam(Vec2 from, Vec2 to, Color c, float duration) {
    if (beams.size() >= kMaxBeams) return;
    const Vec2 d{to.x - from.x, to.y - from.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // From and to may coincide: such a beam gets no sideways jitter rather than a direction
    // divided by zero.
    const Vec2 normal = length > 0.01f ? Vec2{-d.y / length, d.x / length} : Vec2{0.0f, 0.0f};
    const float segments = length / 22.0f;
    // One segment per 22 units, held between 3 and 18. A 220-unit beam gets k = 10, so 11 points
    // with jitter capped at 18; a 30-unit beam gets k = 3 with jitter 3.6.
    const int32_t k = segments >= 18.0f ? 18 : segments >= 3.0f ? static_cast<int32_t>(segments) : 3;
    const float jitter = std::min(0.12f * length, 18.0f);
    Beam beam;
    beam.points.reserve(static_cast<size_t>(k) + 1);
    for (int32_t i = 0; i <= k; ++i) {
        // The first and last points get no offset, so only the inner points zigzag.
        const float j = (i == 0 || i == k) ? 0.0f : (2.0f * nextRandom() - 1.0f) * jitter;
        const float fi = static_cast<float>(i);
        const float fk = static_cast<float>(k);
        beam.points.push_back({from.x + d.x * fi / fk + j * normal.x, from.y + d.y * fi / fk + j * normal.y});
    }
    // The ends are exactly the given points, whatever the rounding of i / k.
    beam.points.back() = to;
    beam.lifeLeft = duration;
    beam.life = duration;
    beam.color = c;
    beams.push_back(std::move(beam));
    // These go through the normal adders, so the glow and the six streaks obey the spark cap on
    // their own.
    addGlow(to, 40.0f, c, duration);
    spray(to, c, 6, 200.0f, 0.25f, 2.0f, 0.0f, kPi);
}

// Every size and speed scales with radius. Two short glows, one ring and two full-circle sprays
// come first, then smoke puffs and debris chips, adding up to 62 sparks when the cap allows.
void Effects::explosion(Vec2 pos, float radius) {
    addGlow(pos, 1.5f * radius, 0xFFA8E9FFu, 0.22f);
    addGlow(pos, 0.9f * radius, 0xFFFFFFFFu, 0.12f);
    addRing(pos, 0.25f * radius, 1.15f * radius, 0.32f, 0xFF66C4FFu, 5.0f);
    spray(pos, 0xFF47B3FFu, 26, 5.0f * radius, 0.5f, 3.0f, 0.0f, kPi);
    spray(pos, 0xFF365AFFu, 14, 3.0f * radius, 0.7f, 3.5f, 0.0f, kPi);
    scatter(pos, 12, 0.9f * radius, 0x96403A3Au);  // grey smoke at alpha 150
    burst(pos, 0xFF4A5055u, 8, 3.0f * radius);      // dark debris
}

float Effects::flashLevel(uint16_t entityId) const {
    const auto it = flashes.find(entityId);
    return it == flashes.end() ? 0.0f : it->second;
}

void Effects::drawBelow() const {
    for (const Spark& s : sparks) {
        const float t = ageFraction(s.lifeLeft, s.life);
        if (s.kind == SparkKind::Streak) {
            // The tail sits where the spark was 0.035 s ago at its current velocity, so the streak
            // shortens as drag slows it.
            const Vec2 tail{s.position.x - s.velocity.x * 0.035f, s.position.y - s.velocity.y * 0.035f};
            // Width shrinks from the full size to 0.4 of it while alpha falls with the life
            // fraction.
            drawLine(tail, s.position, (0.4f + 0.6f * t) * s.size, withAlpha(s.color, t));
        } else if (s.kind == SparkKind::Glow) {
            drawGlow(s.position, (0.6f + 0.4f * t) * s.size, withAlpha(s.color, 0.85f * t));
        }
    }
    for (const EffectRing& r : rings) {
        const float t = ageFraction(r.lifeLeft, r.life);
        // Fast at first, slowing; thinning and fading.
        const float radius = r.startRadius + (r.endRadius - r.startRadius) * (1.0f - t * t);
        // The 0.5 floor keeps a dying ring at least half a unit wide.
        strokeCircle(r.centre, radius, t * r.width + 0.5f, withAlpha(r.color, t));
    }
    // The core dims every third fortieth of a second.
    const bool dimmed = std::fmod(std::trunc(clock * 40.0f), 3.0f) == 0.0f;
    for (const Beam& b : beams) {
        if (b.points.size() < 2) continue;
        const float t = ageFraction(b.lifeLeft, b.life);
        const Color halo = withAlpha(b.color, 0.35f * t);
        const Color core = withAlpha(lerpColor(b.color, kWhite, 0.6f), dimmed ? t / 2.0f : t);
        for (size_t i = 1; i < b.points.size(); ++i) {
            // Each segment is drawn twice: a wide halo thinning to nothing with age, then a fixed
            // 2.5-unit core toward white on top.
            drawLine(b.points[i - 1], b.points[i], 7.0f * t, halo);
            drawLine(b.points[i - 1], b.points[i], 2.5f, core);
        }
    }
}

void Effects::drawAbove() const {
    for (const Spark& s : sparks) {
        const float t = ageFraction(s.lifeLeft, s.life);
        if (s.kind == SparkKind::Puff) {
            fillCircle(s.position, s.size, withAlpha(s.color, 0.55f * t));
        } else if (s.kind == SparkKind::Chip) {
            // Chips stay fully opaque for the first half of their life and fade over the second.
            fillRotatedRect(s.position, s.size, s.size, s.angle, withAlpha(s.color, std::min(2.0f * t, 1.0f)));
        }
    }
}

void Effects::drawTexts() const {
    for (const FloatText& t : texts) {
        // Full strength until the last 40 % of its life, then fading.
        const float alpha = std::min(ageFraction(t.lifeLeft, 0.4f * t.life), 1.0f);
        drawTextCenteredShadow(t.text, t.position.x, t.position.y, t.size, withAlpha(t.color, alpha));
    }
}
