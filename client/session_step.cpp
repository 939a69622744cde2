// The one place where the client advances a session and reacts to what the step produced: level
// changes, the level-start scores, the events, the drained and lights-out notices, the visited
// rooms, the decay of effects and HUD, the music and the camera.
#include <cmath>

#include "client/client_app.h"
#include "client/events/presentation.h"
#include "client/hud/hud_draw.h"
#include "world/level_theme.h"

namespace {

constexpr Color kDrainedColour = 0xffff6cb5;
constexpr Color kLightsOutColour = 0xffa8e9ff;

}  // namespace

void ClientApp::stepSession(vxm::Session& s, float dt, const vxm::ControlState& controls, bool isMain) {
    s.update(dt, controls);
    if (s.status() != static_cast<int>(vxm::SessionStatus::Playing)) return;
    const bool titleDemo = &s != session.get();

    // Bots always take the first card, in the step in which the offer is seen.
    if ((options.demo || titleDemo) && s.view().own.offer[0].powerup < kPowerupCount) s.command(7, 0, 0);

    if (s.levelCounter() != lastLevelCounter) onNewLevel(s, isMain);

    // Online, the roster may not have arrived yet: the snapshot is retried at the next step.
    if (isMain && hud.levelStartScores.empty()) {
        for (const vxm::RosterEntry& e : s.roster()) hud.levelStartScores.push_back(LevelStartScore{e.id, e.score});
    }

    for (const GameEvent& e : s.takeEvents()) presentEvent(e, s, isMain);

    const vxm::PlayerView& view = s.view();
    const Vec2 position = view.own.movement.position;
    const bool drained = view.own.drained > 0.0f;
    if (isMain && drained && !wasDrained) {
        hud.showBanner("ENERGY DRAINED", "You cannot heal or shield until it wears off", kDrainedColour, 2.6f);
        effects.spray(position, kDrainedColour, 26, 320.0f, 0.6f, 2.5f, 0.0f, kPi);
    }
    wasDrained = drained;

    const TileMap& map = s.map();
    const int32_t room = map.roomAt(position);
    const bool dark = room >= 0 && static_cast<size_t>(room) < map.rooms.size() && map.rooms[static_cast<size_t>(room)].dark != 0;
    if (isMain && dark && !lightsOutShown) {
        hud.pushToast("LIGHTS OUT - your headlamp only shows where you are facing", kLightsOutColour, 4.5f);
        lightsOutShown = true;
    }
    if (room >= 0 && static_cast<size_t>(room) < visitedRooms.size()) visitedRooms[static_cast<size_t>(room)] = 1;

    // After the notices: the drained spray and the ambient puffs draw from one generator, and the
    // draws come in this order.
    stepEffects(*this, s, dt, isMain);
    effects.update(dt);
    hud.update(dt);
    hud.gamepadInUse = gamepadAiming;

    if (titleDemo || options.demo) {
        worldView.markedEnemyId = kNoMarkedEnemy;
        worldView.markedAllyId = kNoMarkedAlly;
    }

    if (isMain) {
        audio.setMusicMode(view.boss.present ? kMusicBoss : kMusicLevel);
        audio.setMusicTrack(levelTheme(s.level()).themeId);
    }

    // While a panel or an unanswered choice is up, the camera keeps the look it had, so the mouse
    // can move over the panel without shifting the world.
    const bool offerOpen = view.own.offer[0].powerup < kPowerupCount;
    const bool freeLook = screen == Screen::Playing && !anyPanelOpen(panels) && (!offerOpen || hud.later);
    if (!isMain || options.demo || freeLook) {
        Vec2 look;
        if (isMain && !gamepadAiming) {
            const Camera& cam = worldView.camera;
            const float zoom = cam.zoom > 0.0f ? cam.zoom : 1.0f;
            look = Vec2{(input.mouse.x - cam.centre.x) / zoom + cam.position.x - position.x,
                        (input.mouse.y - cam.centre.y) / zoom + cam.position.y - position.y};
        } else {
            look = Vec2{std::cos(view.own.aim) * 200.0f, std::sin(view.own.aim) * 200.0f};
        }
        const float length = std::sqrt(look.x * look.x + look.y * look.y);
        if (length > 500.0f) {
            const Vec2 unit = normalizeVec2(look);
            look = Vec2{unit.x * 500.0f, unit.y * 500.0f};
        }
        lookAhead = look;
    }
    worldView.updateCamera(dt, position, lookAhead, cameraSnap);
    cameraSnap = false;
}
