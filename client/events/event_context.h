#pragma once
// What the presentation of one event works with: its position, the listener, the local player's id,
// the sound flag, and the short forms of the effect, sound and HUD calls at the event's position.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "client/client_app.h"
#include "game/events.h"

// Event values come from the network: a NaN or a huge value must still convert safely.
inline int32_t truncated(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}
inline int32_t rounded(float v) { return truncated(std::round(v)); }

struct EventContext {
    ClientApp& app;
    const GameEvent& e;
    vxm::Session& session;
    bool S;        // sound on: the player's own game
    uint16_t me;   // the local player's id
    Vec2 pos;      // the event's position
    Vec2 L;        // the listener: the local player's position

    EventContext(ClientApp& a, const GameEvent& event, vxm::Session& s, bool sound)
        : app(a), e(event), session(s), S(sound), me(s.playerId()), pos{event.x, event.y},
          L(s.view().own.movement.position) {}

    Vec2 at(float dx, float dy) const { return Vec2{pos.x + dx, pos.y + dy}; }
    void ring(float r0, float r1, float t, Color c, float w) const { app.effects.addRing(pos, r0, r1, t, c, w); }
    void spray(Color c, int32_t n, float speed, float life, float size, float dir, float spread) const {
        app.effects.spray(pos, c, n, speed, life, size, dir, spread);
    }
    void burst(Color c, int32_t n, float speed) const { app.effects.burst(pos, c, n, speed); }
    void scatter(int32_t n, float radius, Color c) const { app.effects.scatter(pos, n, radius, c); }
    void glow(float size, Color c, float life) const { app.effects.addGlow(pos, size, c, life); }
    void flash(float size) const { app.effects.explosion(pos, size); }
    void text(const std::string& s, Color c, float size, float t, float dx, float dy) const {
        app.effects.addText(at(dx, dy), s, c, size, t);
    }
    void shake(float k) const { app.effects.shake = std::min(app.effects.shake + k, 1.0f); }
    void play(SoundId id, float volume) const { app.sound->play(id, volume, 0.0f, 1.0f); }
    void playAt(SoundId id, float volume) const { app.sound->playAt(id, pos, L, volume); }
    // The local player's own sound, or the sound heard from the event's place for another's.
    void playOwnOrAt(SoundId id, float ownVolume, float otherVolume) const {
        if (e.b == me)
            play(id, ownVolume);
        else
            playAt(id, otherVolume);
    }
    void toast(const std::string& s, Color c, float t) const { app.hud.pushToast(s, c, t); }
    void banner(const std::string& title, const std::string& line, Color c, float t) const {
        app.hud.showBanner(title, line, c, t);
    }
};
