// Level hazards and the level's movement rule.
//
// levelRule and breachPull are complete: player movement and the online client's prediction
// depend on them. The hazard schedule and the hazards themselves are placeholders filled in
// later; until then no hazard starts.
#include <cmath>

#include "game/world.h"

uint8_t levelHazardKind(int32_t, int32_t) { return 6; }

Vec2 breachPull(const TileMap& map, const std::vector<Hazard>& hazards, Vec2 position) {
    Vec2 pull{};
    const int32_t here = map.roomAt(position);
    for (const Hazard& h : hazards) {
        if (h.kind != 4 || h.phase != 1 || h.done) continue;
        const Vec2 v{h.position.x - position.x, h.position.y - position.y};
        const float d = std::sqrt(v.x * v.x + v.y * v.y);
        if (d > 640.0f || d < 1.0f) continue;
        // The breach pulls inside its own room, and in the corridors only close by.
        if (here < 0 && d > 280.0f) continue;
        if (here >= 0 && here != h.room) continue;
        const float strength = 205.0f - d / 640.0f * 145.0f;
        pull.x += v.x / d * strength;
        pull.y += v.y / d * strength;
    }
    return pull;
}

LevelRule levelRule(const TileMap& map, const std::vector<Hazard>& hazards, Vec2 position) {
    int32_t theme = (map.level - 1) % 10;
    if (theme < 0) theme += 10;
    LevelRule rule;
    rule.drift = theme == 7 ? 1 : 0;
    if (theme == 9 && !hazards.empty()) rule.pull = breachPull(map, hazards, position);
    return rule;
}

void World::setHazardTimer(int32_t, float) {}

void World::updateHazards() {}

Hazard* World::startHazard(uint8_t) { return nullptr; }

void World::updateHazard(Hazard&) {}

void World::hazardStrike(Hazard&) {}

void World::applyWheelPrize(uint8_t) {}

void World::blastEnemies(Vec2, float, float) {}

bool World::portalSpotFree(Vec2) const { return false; }
