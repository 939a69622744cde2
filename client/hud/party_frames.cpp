/*
 * Lays out and draws one frame per other player in the view and tells which frame lies under a
 * point. layoutPartyFrames is the one source of rectangles: drawing and the pointer test both
 * rebuild it from the current view, so within a frame they agree. Each frame joins the view's
 * player with the roster entry of the same id for name and score, and reads hover and beam state
 * from HudState. The corner of a frame shows one of beam status, score with crown, or DRAINED,
 * with a star before it for an active ability.
 */
#include "client/hud/party_frames.h"

#include <algorithm>
#include <cmath>

#include "render/font.h"

namespace {

// Tanks stand first, then healers, then DPS.
int32_t roleRank(uint8_t role) {
    // Ranks by role % 3: 1 gives 0, 2 gives 1, anything else 2. E.g. role 4 gives r = 1, rank 0.
    const int32_t r = role % 3;
    return r == 1 ? 0 : (r == 2 ? 1 : 2);
}

// Linear scan, first match by id; nullptr makes drawFrame show "?" and a score of 0.
const vxm::RosterEntry* findEntry(const std::vector<vxm::RosterEntry>& roster, uint16_t id) {
    for (const vxm::RosterEntry& e : roster) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

void drawRoleIcon(Vec2 c, uint8_t role, float s, Color colour) {
    // role % 3 picks one of three shapes around c: 1 a rectangle over a downward triangle, 2 a
    // plus sign, anything else a ring with a dot.
    switch (role % 3) {
    case 1:
        fillRect(c.x - 6.0f * s, c.y - 7.0f * s, 12.0f * s, 7.0f * s, colour);
        fillTriangle({c.x - 6.0f * s, c.y}, {c.x + 6.0f * s, c.y}, {c.x, c.y + 8.0f * s}, colour);
        break;
    case 2:
        fillRect(c.x - 7.0f * s, c.y - 2.3f * s, 14.0f * s, 4.6f * s, colour);
        fillRect(c.x - 2.3f * s, c.y - 7.0f * s, 4.6f * s, 14.0f * s, colour);
        break;
    default:
        strokeCircle(c, 5.0f * s, 2.0f * s, colour);
        fillCircle(c, 1.6f * s, colour);
        break;
    }
}

// A bar from x of width w: a dim track and the filled share.
void drawBar(float x, float y, float w, float h, float fraction, Color colour, Color track) {
    fillRect(x, y, w, h, track);
    // The track always spans the full width; the fraction is clamped, so a value over 1 fills it
    // and a negative one fills nothing.
    fillRect(x, y, w * std::clamp(fraction, 0.0f, 1.0f), h, colour);
}

// Four L-shaped corners around the frame grown by 2 s.
void drawBrackets(const Rect& frame, float s, Color colour) {
    // Each corner is two bars 9 s long and 2 s thick, flush with the edges of the grown rectangle.
    const Rect r{frame.x - 2.0f * s, frame.y - 2.0f * s, frame.w + 4.0f * s, frame.h + 4.0f * s};
    const float len = 9.0f * s;
    const float th = 2.0f * s;
    fillRect(r.x, r.y, len, th, colour);
    fillRect(r.x, r.y, th, len, colour);
    fillRect(r.x + r.w - len, r.y, len, th, colour);
    fillRect(r.x + r.w - th, r.y, th, len, colour);
    fillRect(r.x, r.y + r.h - th, len, th, colour);
    fillRect(r.x, r.y + r.h - len, th, len, colour);
    fillRect(r.x + r.w - len, r.y + r.h - th, len, th, colour);
    fillRect(r.x + r.w - th, r.y + r.h - len, th, len, colour);
}

void drawFrame(const HudContext& c, const PartyFrame& frame, const vxm::ViewPlayer& p, const vxm::Session& session,
               const HudState& hud) {
    const float s = c.s;
    const vxm::PlayerView& view = session.view();
    const vxm::RosterEntry* entry = findEntry(session.roster(), p.id);
    const std::string name = entry ? entry->name : std::string("?");
    const uint32_t score = entry ? entry->score : 0u;
    const bool alive = (p.flags & vxm::kPlayerAlive) != 0;
    const bool drained = (p.flags & vxm::kPlayerDrained) != 0;
    const bool exhausted = (p.flags & vxm::kPlayerExhausted) != 0;
    const float x = frame.rect.x;
    const float y = frame.rect.y;
    const float w = frame.rect.w;
    const float h = frame.rect.h;
    const Color role = roleColor(p.role);

    // A downed member's frame gets a more transparent fill and dimmed role colours.
    fillRect(frame.rect, alive ? 0xcd170f0b : 0x8c170f0b);
    fillRect(x, y, 5.0f * s, h, alive ? role : scaleColor(role, 0.4f));
    drawRoleIcon(Vec2{x + 19.0f * s, y + h / 2.0f}, p.role, s, alive ? role : scaleColor(role, 0.45f));
    drawText(name, x + 36.0f * s, y + 4.0f * s, 11.0f * s, alive ? playerColor(p.colour) : kUiMuted);

    // The top-right corner: the beam status of the hovered member, else the score (not while
    // drained, which shows its own word there).
    const float right = x + w - 8.0f * s;
    const bool hovered = hud.hoveredMember == p.id;
    float topLeft = right;  // the left edge of what the corner shows
    bool statusShown = false;
    // The beam status replaces the score only for the hovered member who is not already the beamed
    // one, and only while HudState carries a status.
    if (hovered && hud.beamedMember != p.id && hud.beamStatus != nullptr) {
        const float tw = textWidth(hud.beamStatus, 9.0f * s);
        drawText(hud.beamStatus, right - tw, y + 5.0f * s, 9.0f * s, kUiAmber);
        topLeft = right - tw;
        statusShown = true;
    } else if (!(alive && drained)) {
        const std::string text = formatThousands(score);
        const float tw = textWidth(text, 9.0f * s);
        const bool leader = view.leader == p.id;
        drawText(text, right - tw, y + 5.0f * s, 9.0f * s, leader ? kUiGold : kUiMuted);
        topLeft = right - tw;
        // The crown sits 14 s left of the score, and topLeft moves with it so the ability star
        // lands before the crown.
        if (leader) {
            drawCrown(right - tw - 14.0f * s, y + 4.0f * s, s, kUiGold);
            topLeft = right - tw - 14.0f * s;
        }
    }

    if (alive) {
        const float bx = x + 36.0f * s;
        const float bw = w - 44.0f * s;
        // Shield, health and energy arrive as 0..255 and are divided by 255 to a fraction.
        drawBar(bx, y + 18.0f * s, bw, 3.0f * s, static_cast<float>(p.shield) / 255.0f, kUiShieldBlue,
                scaleColor(kUiShieldBlue, 0.22f));
        const float health = static_cast<float>(p.health) / 255.0f;
        // Above 0.5 green, above 0.25 amber, else red. Under 0.3 the colour pulses toward white by
        // 0 to 0.7 with sin(10 t); e.g. health 70 gives 0.27, amber and pulsing, while 100 gives
        // 0.39, amber and steady.
        Color hc = health > 0.5f ? 0xff6edb4d : (health > 0.25f ? kUiAmber : kUiRed);
        // The track takes the colour before the pulse, so only the fill flickers.
        const Color track = scaleColor(hc, 0.22f);
        if (health < 0.3f) hc = lerpColor(hc, kWhite, 0.35f + 0.35f * std::sin(10.0f * c.t));
        drawBar(bx, y + 22.0f * s, bw, 8.0f * s, health, hc, track);
        // No energy bar for role % 3 of 0.
        if (p.role % 3 != 0) {
            const Color ec = drained ? 0xffff6cb5 : (exhausted ? kUiRed : 0xff4dc9ff);
            drawBar(bx, y + 32.0f * s, bw, 3.0f * s, static_cast<float>(p.energy) / 255.0f, ec, scaleColor(ec, 0.22f));
        }
        // DRAINED is skipped when the beam status already fills the corner.
        if (drained && !statusShown) {
            const float tw = textWidth("DRAINED", 9.0f * s);
            drawText("DRAINED", right - tw, y + 5.0f * s, 9.0f * s, 0xffff6cb5);
            topLeft = right - tw;
        }
        // The star stands 12 s left of whatever the corner shows, read from topLeft.
        if ((p.flags & vxm::kPlayerAbility) != 0 && !drained)
            drawText("*", topLeft - 12.0f * s, y + 3.0f * s, 14.0f * s, kWhite);
    } else {
        drawText("DOWN", x + 36.0f * s, y + 20.0f * s, 11.0f * s, kUiRed);
    }

    // The beamed member's brackets take the beam colour, any other hovered member a fixed one.
    if (hovered) drawBrackets(frame.rect, s, hud.beamedMember == p.id ? hud.beamColor : 0xffa6938a);
}

}  // namespace

std::vector<PartyFrame> layoutPartyFrames(const vxm::Session& session, float s) {
    const vxm::PlayerView& view = session.view();
    std::vector<PartyFrame> frames;
    // With one player or none there are no frames, so a solo game shows nothing here.
    if (view.players.size() <= 1) return frames;
    std::vector<const vxm::ViewPlayer*> others;
    for (const vxm::ViewPlayer& p : view.players) {
        if (p.id != view.playerId) others.push_back(&p);
    }
    // stable_sort keeps the view's order among players of the same rank.
    std::stable_sort(others.begin(), others.end(),
                     [](const vxm::ViewPlayer* a, const vxm::ViewPlayer* b) { return roleRank(a->role) < roleRank(b->role); });
    // The cap applies after sorting, so members of the last rank are the first ones dropped.
    for (size_t i = 0; i < others.size() && i < kMaxPartyFrames; ++i) {
        // Frames step 46 s and stand 40 s tall, leaving 6 s between them; e.g. at s = 1, frame 2
        // starts at y = 216.
        frames.push_back(PartyFrame{others[i]->id, Rect{22.0f * s, 124.0f * s + static_cast<float>(i) * 46.0f * s, 214.0f * s, 40.0f * s}});
    }
    return frames;
}

uint16_t partyFrameAt(Vec2 point, const vxm::Session& session, float s) {
    // The layout is rebuilt per call, and the first frame in sorted order that holds the point
    // wins.
    for (const PartyFrame& f : layoutPartyFrames(session, s)) {
        if (pointInRect(point, f.rect)) return f.id;
    }
    return 0;
}

// Uses the current UI scale, so it matches frames drawn at that scale.
uint16_t partyFrameAt(Vec2 point, const vxm::Session& session) { return partyFrameAt(point, session, uiScale()); }

void drawPartyFrames(const HudContext& c, vxm::Session& session, const HudState& hud) {
    const vxm::PlayerView& view = session.view();
    for (const PartyFrame& frame : layoutPartyFrames(session, c.s)) {
        // Each frame draws the view player whose id matches its own.
        for (const vxm::ViewPlayer& p : view.players) {
            if (p.id == frame.id) drawFrame(c, frame, p, session, hud);
        }
    }
}
