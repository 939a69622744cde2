// What the presentation does besides the events: the reset and announcement of a new level, and the
// small continuous effects after every step.
#include <cmath>

#include "client/client_app.h"
#include "client/events/presentation.h"
#include "client/hud/hud_draw.h"
#include "client/ui/sound_ids.h"
#include "world/level_theme.h"

// Resets the client for a new level and adds the small effects that no event reports. onNewLevel
// runs for the player's own game and for the title demo. It stores the level counter, clears the
// lights-out flag and the effects, sizes visitedRooms to the new map's room count and sets
// cameraSnap; only the main game then clears the start scores, toasts and terminal panel and shows
// a banner with a sound. stepEffects runs after each step and uses two countdown timers on
// ClientApp to throttle its effects: projectile puffs, glows on other players, and sparks near
// outlets while the shield recharges.
void ClientApp::onNewLevel(vxm::Session& s, bool isMain) {
    lastLevelCounter = s.levelCounter();
    lightsOutShown = false;
    // One zero per room of the new map, built afresh because the room count can change between
    // levels.
    visitedRooms.assign(s.map().rooms.size(), 0);
    effects.clear();
    cameraSnap = true;
    // The title demo stops here, so it never touches the HUD, the panels or the sound.
    if (!isMain) return;
    hud.levelStartScores.clear();
    panels.terminal = false;
    hud.toasts.clear();
    const int32_t level = s.level();
    hud.showBanner("LEVEL " + std::to_string(level), std::string(levelTheme(level).name) + " - fight your way to the boss",
                   kUiText, 3.0f);
    sound->play(sfx::level_start, 0.8f, 0.0f, 1.0f);
}

void stepEffects(ClientApp& app, vxm::Session& s, float dt, bool isMain) {
    const vxm::PlayerView& view = s.view();
    Effects& fx = app.effects;
    app.stepEffectsTimer -= dt;
    // At most one round of puffs per 0.025 s of summed step time, however long or short the steps.
    if (app.stepEffectsTimer <= 0.0f) {
        // The timer is reset, not increased, so time left over after a long step is dropped rather
        // than owed.
        app.stepEffectsTimer = 0.025f;
        for (const vxm::ViewProjectile& p : view.projectiles) {
            if (p.kind == 4) {
                const float speed = std::sqrt(p.velocity.x * p.velocity.x + p.velocity.y * p.velocity.y);
                Vec2 at = p.position;
                // The puff sits 12 units behind the projectile along its heading. For velocity
                // (300, 400) the speed is 500 and the offset is (-7.2, -9.6). A projectile that is
                // near standing still keeps its own position and avoids dividing by zero.
                if (speed > 0.000001f) at = Vec2{p.position.x - 12.0f * p.velocity.x / speed, p.position.y - 12.0f * p.velocity.y / speed};
                fx.scatter(at, 1, 9.0f, 0x82908a8a);
            } else if (p.kind == 5) {
                fx.spray(p.position, 0xff8aff57, 1, 40.0f, 0.25f, 2.0f, 0.0f, kPi);
            }
        }
        for (const vxm::ViewPlayer& p : view.players) {
            // Only other players whose flags have bit 2 set get a glow; the local player never
            // does.
            if (p.id != s.playerId() && (p.flags & 2) != 0) fx.addGlow(p.position, 22.0f, playerColor(p.colour), 0.2f);
        }
    }

    // This countdown runs down even away from outlets, so the first sparks come at once when the
    // player arrives at one.
    app.rechargeEffectTimer -= dt;
    const vxm::OwnPlayer& own = view.own;
    if (!own.alive || own.shield >= own.maxShield - 0.01f || app.rechargeEffectTimer > 0.0f) return;
    const Vec2 position = own.movement.position;
    for (const MapPoint& outlet : s.map().outlets) {
        const float dx = outlet.x - position.x;
        const float dy = outlet.y - position.y;
        // Squared distances are compared, so no square root is taken; outlets more than 62 units
        // away are skipped.
        if (dx * dx + dy * dy > 62.0f * 62.0f) continue;
        // Only the first outlet in range acts and the return follows, so outlets that overlap do
        // not stack effects. For the pitch, shield 50 of 100 gives 0.8 + 0.3 = 1.1, and
        // max(maxShield, 1) keeps a zero maximum from dividing by zero.
        app.rechargeEffectTimer = 0.14f;
        fx.spray(position, 0xffffe15c, 3, 150.0f, 0.3f, 2.0f, 0.0f, kPi);
        // The hum rises as the shield fills.
        if (isMain) app.sound->play(sfx::charge, 0.6f, 0.0f, 0.8f + 0.6f * own.shield / std::max(own.maxShield, 1.0f));
        return;
    }
}
