// Level hazards as the player meets them: the sirens, impacts, flashes and notices of each phase
// change, and the alert line that warns of the most urgent hazard every frame.
#include <cmath>
#include <string>

#include "client/events/event_context.h"
#include "client/events/presentation.h"
#include "client/ui/sound_ids.h"
#include "game/hazards.h"
#include "game/loot.h"

namespace {

// Indexed by the wheel prize number e.b % 6, in step with wheelPrizeName, so the six lines must
// stay in prize order.
constexpr const char* kPrizeLines[6] = {
    "Coins for everyone!",      "Faster, harder - for a while",       "Send in the clowns!",
    "Pop goes the balloon...",  "Sweet! Health and shields refilled", "A powerup appears",
};

// Seconds left rounded up, a negative count taken as 0.
std::string wholeSeconds(float seconds) {
    // ceil makes 2.3 s read "3" and 0.2 s read "1"; truncated turns a NaN into 0, and -1.5 gives
    // ceil -1, shown as "0".
    const int32_t n = truncated(std::ceil(seconds));
    return std::to_string(n < 0 ? 0 : n);
}

// Whether a flare reaches the player standing there: inside a room that gives no cover. Outside the
// map and in corridors the player is covered.
bool exposedToFlare(const TileMap& map, Vec2 position) {
    // Tiles are 40 units wide; floor sends negative positions to negative cells, which inside
    // rejects.
    const int32_t col = static_cast<int32_t>(std::floor(position.x / 40.0f));
    const int32_t row = static_cast<int32_t>(std::floor(position.y / 40.0f));
    if (!map.inside(col, row)) return false;
    // The grid byte is read as signed, so a stored negative value means the cell belongs to no
    // room.
    const int32_t room = static_cast<int8_t>(map.roomGrid[static_cast<size_t>(map.cellIndex(col, row))]);
    if (room < 0) return false;
    // A room number past the end of the room list counts as exposed rather than being looked up.
    if (static_cast<size_t>(room) >= map.rooms.size()) return true;
    return !map.isRoomCovered(room);
}

}  // namespace

void presentHazardEvent(ClientApp& app, const GameEvent& e, vxm::Session& s, bool sound) {
    const EventContext c(app, e, s, sound);
    const bool S = sound;
    // e.a packs the hazard kind in its high byte (taken mod 6) and the phase in its low byte: a =
    // 0x0301 gives kind 3, phase 1.
    const int32_t kind = (e.a >> 8) % 6;
    const int32_t phase = e.a & 0xff;
    // The listener's room, compared with e.b to tell whether a raid or breach is in the player's
    // own room.
    const int32_t room = s.map().roomAt(c.L);
    // Falls linearly from 1 at the listener to 0 at 900 units: an event 450 units away gives 0.5.
    const float closeness = std::clamp(1.0f - vec2Distance(c.pos, c.L) / 900.0f, 0.0f, 1.0f);
    switch (kind) {
    case kRaid:
        // Only sounds, toasts and banners wait on the sound flag; rings, bursts and shake also run
        // for the title demo.
        if (phase == 0 && S) c.play(sfx::siren, 0.9f);
        if (phase == 1) {
            if (S) c.play(sfx::air_strike, 0.5f + 0.5f * closeness);
            // In the struck room the shake is the full 0.85; elsewhere it scales with closeness,
            // and EventContext::shake caps the total at 1.
            c.shake(0.25f + 0.6f * (room == static_cast<int32_t>(e.b) ? 1.0f : closeness));
        }
        break;
    case kMeteor:
        if (phase == 0 && S) c.playAt(sfx::meteor_fall, 1.0f);
        if (phase == 1) {
            c.flash(144.0f);
            c.ring(20.0f, 264.0f, 0.6f, 0xff3d8aff, 8.0f);
            c.burst(0xff555c6a, 24, 600.0f);
            c.scatter(20, 144.0f, 0xaa40404a);
            if (S) c.play(sfx::meteor_impact, 0.4f + 0.6f * closeness);
            c.shake(0.2f + 0.8f * closeness);
        }
        break;
    case kPortal:
        if (phase == 0 && S) c.playAt(sfx::portal_open, 1.0f);
        if (phase == 2) {
            // A value above 0.5 marks the arrival end: its ring shrinks from 70 to 10, while the
            // departure ring grows from 10 to 70.
            const bool arriving = e.value > 0.5f;
            c.ring(arriving ? 70.0f : 10.0f, arriving ? 10.0f : 70.0f, 0.4f, 0xffcfff6b, 5.0f);
            c.glow(90.0f, 0xffcfff6b, 0.3f);
            c.spray(0xffcfff6b, 18, 260.0f, 0.4f, 2.5f, 0.0f, kPi);
            if (arriving) {
                if (e.b == c.me) {
                    if (S) c.play(sfx::warp, 1.0f);
                    c.toast("WARPED!", 0xffcfff6b, 1.6f);
                    // The camera jumps to the far end rather than gliding across the level.
                    app.cameraSnap = true;
                } else if (S) {
                    c.playAt(sfx::warp, 0.7f);
                }
            }
        }
        break;
    case kFlare:
        if (phase == 0 && S) c.play(sfx::flare_alarm, 0.9f);
        if (phase == 4 && S) c.toast("The flare has passed", 0xffa8e9ff, 2.4f);
        break;
    case kBreach:
        if (phase == 0 && S) c.playAt(sfx::breach, 0.6f);
        if (phase == 1) {
            if (S) c.play(sfx::breach, 0.4f + 0.6f * closeness);
            c.burst(0xffb0a39a, 20, 500.0f);
            c.shake(0.2f + 0.5f * closeness);
        }
        // The seal notice only shows to a player standing in the breached room.
        if (phase == 4 && S && room == static_cast<int32_t>(e.b)) c.toast("Breach sealed", 0xffffd67f, 2.0f);
        break;
    case kWheel:
        if (phase == 0 && S) {
            c.play(sfx::wheel_spin, 0.8f);
            c.toast("The wheel of fortune is spinning...", 0xffc85aff, 2.6f);
        }
        if (phase == 3 && S) {
            c.play(sfx::wheel_stop, 0.9f);
            c.banner(wheelPrizeName(e.b % 6), kPrizeLines[e.b % 6], 0xff3dd2ff, 3.0f);
        }
        break;
    default:
        break;
    }
}

void updateHazardAlert(ClientApp& app, vxm::Session& s) {
    const vxm::PlayerView& view = s.view();
    const TileMap& map = s.map();
    const Vec2 own = view.own.movement.position;
    const int32_t room = map.roomAt(own);
    std::string line;
    // The highest rank offered wins; an equal rank keeps the earlier hazard's line, since offer
    // returns on r <= rank.
    int32_t rank = 0;
    Color colour = 0xffffffff;
    auto offer = [&](int32_t r, std::string text, Color c) {
        if (r <= rank) return;
        rank = r;
        line = std::move(text);
        colour = c;
    };
    for (const Hazard& h : view.hazards) {
        // Phase 0 is the warning countdown before the hazard strikes; any other phase counts as
        // active.
        const bool active = h.phase != 0;
        const std::string n = wholeSeconds(h.timeLeft);
        switch (h.kind) {
        case kRaid:
            if (active) break;
            if (h.room == room)
                offer(5, "AIR RAID IN " + n + "  -  GET OUT OF THIS ROOM", 0xff3d5aff);
            else
                offer(1, "AIR RAID SIREN  -  bombers inbound", 0xff5a8aff);
            break;
        case kMeteor:
            // A meteor warns only within 320 units of the player, then outranks every alert but
            // radiation.
            if (!active && vec2Distance(h.position, own) <= 320.0f) offer(6, "METEOR STRIKE IN " + n + "  -  MOVE!", 0xff3d8aff);
            break;
        case kFlare:
            if (!active)
                offer(4, "SOLAR FLARE IN " + n + "  -  GET UNDER A DOME OR INTO A TUNNEL", 0xff3dc2ff);
            else if (exposedToFlare(map, own))
                offer(7, "RADIATION!  GET UNDER COVER", 0xff3d6aff);
            else
                offer(2, "SOLAR FLARE  -  STAY UNDER COVER  " + n, 0xff3dc2ff);
            break;
        case kBreach:
            // A breach alerts only the players inside its own room, in either phase.
            if (h.room != room) break;
            if (active)
                offer(5, "HULL BREACH  -  FIGHT THE PULL", 0xffffd67f);
            else
                offer(3, "HULL STRESS  -  STAND CLEAR OF THE WALL", 0xffffd67f);
            break;
        default:
            break;
        }
    }
    // Any non-zero levelState blanks the callout; the colour is written either way.
    app.hud.callout = view.levelState != 0 ? std::string() : line;
    app.hud.calloutColor = colour;
}
