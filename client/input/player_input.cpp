// The local player's controls: keyboard, mouse and gamepad into one ControlState a frame, the bot
// autopilot's input into the same form, and the keys that act at once through session commands.
#include <algorithm>
#include <cmath>

#include "client/client_app.h"
#include "client/hud/action_bar.h"
#include "client/hud/party_frames.h"
#include "client/hud/powerup_choice.h"
#include "client/input/aim.h"
#include "game/content.h"

namespace {

// Where the pointer points in the world, through the camera.
Vec2 pointerWorld(const Camera& camera, Vec2 pointer) {
    const float zoom = camera.zoom > 0.0f ? camera.zoom : 1.0f;
    return {(pointer.x - camera.centre.x) / zoom + camera.position.x,
            (pointer.y - camera.centre.y) / zoom + camera.position.y};
}

// Aim-assist candidates: enemies the player could see and shoot, not still materialising, and not
// deep inside a dark room where the player cannot see them either.
void gatherCandidates(const vxm::PlayerView& view, const TileMap& map, std::vector<AimCandidate>& out) {
    out.clear();
    if (!view.own.alive) return;
    const Vec2 own = view.own.movement.position;
    for (const vxm::ViewEnemy& e : view.enemies) {
        if (e.flags & vxm::kEnemyMaterialising) continue;
        const float d2 = squaredDistance(e.position, own);
        if (d2 > 518400.0f) continue;
        if (map.rayCast(own, e.position, nullptr, false)) continue;
        const int32_t room = map.roomAt(e.position);
        const bool dark = room >= 0 && static_cast<size_t>(room) < map.rooms.size() && map.rooms[static_cast<size_t>(room)].dark;
        if (dark && d2 > 202500.0f) continue;
        const float radius = e.kind == kBoss && (e.flags & vxm::kEnemySecret) ? 34.0f : enemyInfo(e.kind).radius;
        out.push_back(AimCandidate{e.id, e.position, radius});
    }
}

}  // namespace

vxm::ControlState ClientApp::readInput(vxm::Session& session) {
    vxm::ControlState c;
    c.weapon = -1;
    const vxm::PlayerView& view = session.view();
    const vxm::OwnPlayer& own = view.own;
    const Vec2 ownPos = own.movement.position;
    const bool panel = anyPanelOpen(panels);

    float x = 0.0f;
    float y = 0.0f;
    if (input.down(key::W) || input.down(key::Up)) y -= 1.0f;
    if (input.down(key::S) || input.down(key::Down)) y += 1.0f;
    if (input.down(key::A) || input.down(key::Left)) x -= 1.0f;
    if (input.down(key::D) || input.down(key::Right)) x += 1.0f;

    // A press on the waiting badge brings the powerup choice back: it is no shot, and neither is
    // the rest of that press.
    if (!panel && badgeClicked(session)) fireHeldBack = true;
    c.fire = !panel && input.mouseDown[0] && !fireHeldBack;
    if (c.fire && input.mouseClicked[0]) pressFired = true;
    c.dash = input.down(key::Space) || input.down(key::LeftShift) || (!panel && input.mouseDown[1]);
    c.ability = input.down(key::F) || (!panel && input.mouseDown[2]);
    if (std::fabs(input.mouseDelta.x) + std::fabs(input.mouseDelta.y) > 1.0f || c.fire) gamepadAiming = false;

    const Vec2 pointer = pointerWorld(worldView.camera, input.mouse);
    const float dx = pointer.x - ownPos.x;
    const float dy = pointer.y - ownPos.y;
    float aim = std::atan2(dy, dx);

    float moveX = x;
    float moveY = y;
    if (settings->cursorMove && !gamepadAiming) {
        // W walks toward the pointer, S away from it, A and D around it; slowing within 54 units
        // and stopping at 14 so the player never circles the pointer.
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < 0.001f) {
            moveX = 0.0f;
            moveY = 0.0f;
        } else {
            float forward = -y;
            if (forward > 0.0f) forward *= std::clamp((d - 14.0f) / 40.0f, 0.0f, 1.0f);
            const float ux = dx / d;
            const float uy = dy / d;
            moveX = forward * ux - x * uy;
            moveY = forward * uy + x * ux;
            const float length = std::sqrt(moveX * moveX + moveY * moveY);
            if (length > 1.0f) {
                moveX /= length;
                moveY /= length;
            }
        }
    }

    int padStep = 0;
    if (input.hasPad) {
        const float lx = input.axis(pad::LeftX);
        const float ly = input.axis(pad::LeftY);
        if (std::sqrt(lx * lx + ly * ly) > 0.25f) {
            moveX += lx;
            moveY += ly;
            gamepadAiming = true;
        }
        const float rx = input.axis(pad::RightX);
        const float ry = input.axis(pad::RightY);
        if (std::sqrt(rx * rx + ry * ry) > 0.3f) {
            aim = std::atan2(ry, rx);
            padAim = aim;
            gamepadAiming = true;
        } else if (gamepadAiming) {
            aim = padAim;
        }
        if (input.axis(pad::RightTriggerAxis) > 0.6f || input.padHeld(pad::RightTrigger)) c.fire = true;
        if (input.padHeld(pad::South) || input.padHeld(pad::LeftTrigger)) c.dash = true;
        if (input.padHeld(pad::West)) c.ability = true;
        padStep = input.padHit(pad::LeftShoulder) ? -1 : (input.padHit(pad::RightShoulder) ? 1 : 0);
    }
    // Keyboard and stick may add up beyond 1: the session quantises the sum.
    c.moveX = moveX;
    c.moveY = moveY;

    gatherCandidates(view, session.map(), aimCandidates);
    const float strength = !settings->aimAssist ? 0.0f : (gamepadAiming ? 0.65f : 0.5f);
    aim = aimAssist(aimLock, ownPos, aim, aimCandidates, strength);
    worldView.markedEnemyId = own.alive && aimLock >= 0 ? static_cast<uint16_t>(aimLock) : kNoMarkedEnemy;
    worldView.markedAllyId = beamTarget(view, session.playerId(), ownPos, aim);
    // A tank or healer may point at an ally's party frame instead: that ally goes out as the beam
    // target even when the world will refuse it (the frame then says why), and the world view
    // marks the ally only when the choice is good. With a panel open or the gamepad aiming the
    // pointer chooses nothing.
    const uint16_t framed = !panel && !gamepadAiming ? partyFrameAt(input.mouse, session) : 0;
    const PartyFrameBeam beam = partyFrameBeam(view, session.map(), session.playerId(), framed);
    hud.hoveredMember = beam.hovered;
    hud.beamedMember = beam.chosen;
    hud.beamStatus = beam.status;
    if (beam.hovered != 0) {
        hud.beamColor = beam.colour;
        worldView.markedAllyId = beam.chosen;
        c.beamTarget = beam.hovered;
    }

    c.aim = aim;
    c.aimDistance = gamepadAiming ? 300.0f : std::sqrt(dx * dx + dy * dy);

    int step = (input.wheel < -0.1f || input.pressed(key::R)) ? 1 : padStep;
    if (input.wheel > 0.1f || input.pressed(key::Q)) step = -1;
    if (step != 0) {
        const int current = own.weapon & 7;
        int w = current;
        for (int i = 0; i < 8; ++i) {
            w = (w + step + 8) % 8;
            if (own.weapons & (1u << w)) break;
        }
        if (w != current) c.weapon = w;
    }
    return c;
}

vxm::ControlState ClientApp::botInput(vxm::BotState& state, vxm::Session& session) {
    const PlayerInput in = vxm::botInput(state, session.map(), session.view());
    vxm::ControlState c;
    c.moveX = static_cast<float>(in.moveX) / 127.0f;
    c.moveY = static_cast<float>(in.moveY) / 127.0f;
    const float length = std::sqrt(c.moveX * c.moveX + c.moveY * c.moveY);
    if (length > 1.0f) {
        c.moveX /= length;
        c.moveY /= length;
    }
    c.aim = static_cast<float>(in.aim) * kAimUnit;
    c.fire = (in.buttons & kButtonFire) != 0;
    c.dash = (in.buttons & kButtonDash) != 0;
    c.ability = (in.buttons & kButtonAbility) != 0;
    c.weapon = in.choice == 255 ? -1 : static_cast<int32_t>(in.choice);
    c.aimDistance = 0.0f;
    c.beamTarget = 0;
    return c;
}

vxm::ControlState ClientApp::neutralControls(const vxm::Session* s) const {
    vxm::ControlState c;
    c.weapon = -1;
    if (s) c.aim = s->view().own.aim;
    return c;
}

bool ClientApp::choicePending(const vxm::Session& s) const {
    return s.view().own.offer[0].powerup < kPowerupCount && !hud.later;
}

bool ClientApp::badgeClicked(const vxm::Session& s) const {
    if (!input.mouseClicked[0]) return false;
    const HudContext ui = makeHudContext(hudScreenFrom(input), drawClock());
    return powerupBadgeHit(ui, input.mouse, s.view(), hud.later, showsEnergyBar(s));
}

void ClientApp::handlePlayKeys(vxm::Session& s) {
    const vxm::OwnPlayer& own = s.view().own;
    const bool offered = own.offer[0].powerup < kPowerupCount;
    if (!offered) hud.later = false;

    const HudContext ui = makeHudContext(hudScreenFrom(input), drawClock());
    if (offered) {
        bool toggle = input.pressed(key::P) || input.padHit(pad::RightStick);
        if (!toggle && !hud.later && escLatch) {
            escLatch = false;
            toggle = true;
        }
        // A click on the waiting badge reopens the offer.
        if (!toggle && badgeClicked(s)) toggle = true;
        if (toggle) {
            hud.later = !hud.later;
            audio.play(hud.later ? kSoundUiClick : kSoundSkillOffer, 0.6f, 0.0f, 1.0f);
            return;
        }
    }

    if (offered && !hud.later) {
        auto real = [&](int i) { return own.offer[static_cast<size_t>(i)].powerup < kPowerupCount; };
        int index = -1;
        for (int i = 0; i < 3; ++i) {
            if (input.pressed(key::Digit1 + i) && real(i)) index = i;
        }
        static constexpr int kChoiceButtons[3] = {pad::DpadLeft, pad::DpadUp, pad::DpadRight};
        for (int i = 0; i < 3; ++i) {
            if (input.padHit(kChoiceButtons[i])) index = i;
        }
        // A click on a card wins over any key or button pressed in the same frame.
        if (input.mouseClicked[0]) {
            const int card = powerupChoiceAt(input.mouse, own, hud.later, ui);
            if (card >= 0) index = card;
        }
        if (index >= 0 && real(index)) s.command(7, static_cast<uint8_t>(index), 0);
        return;
    }

    int slot = -1;
    for (int i = 0; i < 5; ++i) {
        if (input.pressed(key::Digit1 + i)) slot = i;
    }
    static constexpr int kSlotButtons[5] = {pad::East, pad::DpadUp, pad::DpadRight, pad::DpadDown, pad::DpadLeft};
    for (int i = 0; i < 5; ++i) {
        if (input.padHit(kSlotButtons[i])) slot = i;
    }
    if (slot >= 0) {
        s.command(6, static_cast<uint8_t>(slot), 0);
        hud.slotFlash[static_cast<size_t>(std::clamp(slot + 1, 0, kActionSlotCount - 1))] = 1.0f;
    }
}
