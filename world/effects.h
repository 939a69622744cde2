#pragma once
// The client's store of short-lived world decorations: sparks, expanding rings, jagged beams,
// floating texts and damage numbers, per-entity hit flashes and the screen shake.
//
// The event presentation fills it, the session stepping advances it once a frame and the world
// drawing draws it in three passes. Everything is in world units and seconds. Its randomness is
// its own LCG, so effects never disturb the simulation's random numbers.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/vecmath.h"
#include "render/color.h"

enum class SparkKind : uint8_t {
    Streak = 0,  // a short line along the velocity
    Puff = 1,    // a growing disc
    Chip = 2,    // a spinning square
    Glow = 3,    // a glow disc
};

struct Spark {
    Vec2 position;
    Vec2 velocity;  // units per second
    float lifeLeft = 0.0f;
    float life = 0.0f;  // seconds, the value at birth
    float size = 0.0f;
    float drag = 0.0f;  // per second
    float angle = 0.0f;
    float spin = 0.0f;  // radians per second
    Color color = 0;
    SparkKind kind = SparkKind::Streak;
};

struct EffectRing {
    Vec2 centre;
    float startRadius = 0.0f;
    float endRadius = 0.0f;
    float lifeLeft = 0.0f;
    float life = 0.0f;
    float width = 0.0f;
    Color color = 0;
};

struct FloatText {
    Vec2 position;
    std::string text;
    Color color = 0;
    float size = 0.0f;  // cell height
    float lifeLeft = 0.0f;
    float life = 0.0f;
    uint16_t entityId = 0;  // 0 for plain texts
    float value = 0.0f;     // the summed number of a damage number
};

struct Beam {
    std::vector<Vec2> points;
    float lifeLeft = 0.0f;
    float life = 0.0f;
    Color color = 0;
};

inline constexpr size_t kMaxSparks = 5000;
inline constexpr size_t kMaxRings = 256;
inline constexpr size_t kMaxTexts = 96;
inline constexpr size_t kMaxBeams = 48;

struct Effects {
    uint8_t shakeEnabled = 1;  // the settings' shake switch
    std::vector<Spark> sparks;
    std::vector<EffectRing> rings;
    std::vector<FloatText> texts;
    std::vector<Beam> beams;
    // Hit flash level (0-1) by entity id: set to 1 by the event presentation when an entity is
    // hit, read by the figures, fading at 9 a second.
    std::unordered_map<uint16_t, float> flashes;
    float shake = 0.0f;  // 0-1; the event presentation adds to it and caps it at 1
    float clock = 0.0f;  // the sum of all update steps, run round the drawing's period (anim_clock.h)
    Vec2 shakeOffset;    // camera offset of the shake this frame
    uint32_t random = 777;

    // Ages and moves everything by dt, drops what ran out, fades flashes and shake.
    void update(float dt);
    // Between sessions and levels. The random state and the clock run on.
    void clear();

    // Adders keep the store's limits: at the limit a record is not added (sparks one by one; a
    // spark that does not fit still draws its random numbers).
    void addGlow(Vec2 pos, float size, Color c, float life);
    void addRing(Vec2 centre, float startRadius, float endRadius, float duration, Color c, float width);
    // Spinning chips flying out.
    void burst(Vec2 pos, Color c, int32_t count, float speed);
    // Growing puffs around the point.
    void scatter(Vec2 pos, int32_t count, float radius, Color c);
    // Streaks in the cone direction +- spread (radians; pi sprays all round).
    void spray(Vec2 pos, Color c, int32_t count, float speed, float life, float size, float direction, float spread);
    void addText(Vec2 pos, const std::string& text, Color c, float size, float duration);
    // A damage number; hits on the same entity within 0.35 s add up in one text.
    void addNumber(uint16_t entityId, Vec2 pos, float value, Color c);
    // A jagged beam with a glow and sparks at its end.
    void addBeam(Vec2 from, Vec2 to, Color c, float duration);
    void explosion(Vec2 pos, float radius);

    float flashLevel(uint16_t entityId) const;

    // Streaks, glows, rings and beams: under the figures.
    void drawBelow() const;
    // Puffs and chips: over the projectiles.
    void drawAbove() const;
    void drawTexts() const;

    // One step of the store's generator: a fraction in [0, 1) in 1/65536 steps.
    float nextRandom();
};
