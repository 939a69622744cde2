// Class skills, powerup skills, consumables and two player notices (events of type 26).
#include <cmath>

#include "client/events/event_context.h"
#include "client/events/presentation.h"
#include "client/ui/sound_ids.h"

// Builds its own context and switches on e.a. For most kinds e.value v is the radius the rings and
// glow scale to. Values of a not listed, 7 among them, show nothing.
void presentSkillEvent(ClientApp& app, const GameEvent& e, vxm::Session& s, bool sound) {
    const EventContext c(app, e, s, sound);
    const bool S = sound;
    const bool mine = e.b == c.me;
    const float v = e.value;
    switch (e.a) {
    case 0:
        c.ring(4.0f, 22.0f, 0.3f, 0xff3d9aff, 2.0f);
        if (S) c.playOwnOrAt(sfx::grenade, 0.8f, 0.64f);
        break;
    case 1: {
        const Color col = roleColor(1);
        c.ring(10.0f, v, 0.55f, col, 6.0f);
        // The inner ring reaches 0.6 of v and is drawn in the role colour mixed halfway toward
        // white.
        c.ring(10.0f, 0.6f * v, 0.4f, lerpColor(col, 0xffffffff, 0.5f), 3.0f);
        c.glow(0.7f * v, col, 0.3f);
        c.spray(col, 20, 300.0f, 0.5f, 2.5f, 0.0f, kPi);
        if (S) c.playOwnOrAt(sfx::fortify, 0.9f, 0.72f);
        break;
    }
    case 2: {
        const Color col = roleColor(2);
        c.ring(10.0f, v, 0.7f, col, 6.0f);
        c.glow(0.7f * v, col, 0.35f);
        // Ten small sprays sit on a circle of radius v/2, 36 degrees apart, and each is aimed
        // upward at -kPi/2.
        for (int32_t i = 0; i < 10; ++i) {
            const float t = 2.0f * kPi * static_cast<float>(i) / 10.0f;
            app.effects.spray(c.at(0.5f * v * std::cos(t), 0.5f * v * std::sin(t)), col, 2, 90.0f, 0.6f, 3.0f, -kPi / 2.0f, 0.4f);
        }
        if (S) c.playOwnOrAt(sfx::renewal, 0.9f, 0.72f);
        break;
    }
    case 3:
        c.ring(10.0f, v, 0.45f, 0xffffd89f, 8.0f);
        c.ring(10.0f, 0.7f * v, 0.35f, 0xffffffff, 3.0f);
        c.glow(0.5f * v, 0xffffd89f, 0.25f);
        c.spray(0xff7af0ff, 24, 2.5f * v, 0.4f, 2.5f, 0.0f, kPi);
        // Only the player who used the skill feels the shake; everyone else sees just the rings.
        if (mine) c.shake(0.15f);
        if (S) c.playOwnOrAt(sfx::stun, 0.9f, 0.72f);
        break;
    case 4: {
        // b is the arc's length here, not a player: the sound always comes from the arc's end.
        const float length = static_cast<float>(e.b);
        // The beam runs from the point b units along angle v back to the event position.
        app.effects.addBeam(c.at(length * std::cos(v), length * std::sin(v)), c.pos, 0xffffd38f, 0.28f);
        if (S) c.playAt(sfx::stun, 0.35f);
        break;
    }
    case 5:
        c.spray(0xff47b5ff, 8, 120.0f, 0.4f, 2.0f, -kPi / 2.0f, 0.8f);
        if (mine) c.text("EATING...", 0xff47b5ff, 11.0f, 1.0f, 0.0f, -30.0f);
        if (S) c.playOwnOrAt(sfx::eat, 0.8f, 0.64f);
        break;
    case 6:
        c.ring(40.0f, 8.0f, 0.5f, 0xffffe15c, 4.0f);
        c.glow(60.0f, 0xffffe15c, 0.4f);
        if (mine) c.text("SHIELD CHARGING", 0xffffe15c, 11.0f, 1.0f, 0.0f, -30.0f);
        if (S) c.playOwnOrAt(sfx::shield_up, 0.8f, 0.64f);
        break;
    case 8:
        // Only the player's own pick is shown; others see nothing.
        if (!mine) break;
        c.ring(10.0f, 80.0f, 0.5f, 0xff6ad7ff, 4.0f);
        c.spray(0xff6ad7ff, 16, 260.0f, 0.5f, 2.5f, 0.0f, kPi);
        if (S) c.play(sfx::skill_pick, 0.9f);
        break;
    case 9:
        if (mine && S) c.play(sfx::denied, 0.5f);
        break;
    case 10:
        c.ring(14.0f, v, 0.45f, 0xffffe15c, 7.0f);
        c.ring(8.0f, 0.85f * v, 0.35f, lerpColor(0xffffe15c, 0xffffffff, 0.6f), 3.0f);
        c.glow(0.8f * v, 0xffffe15c, 0.25f);
        break;
    default:
        break;
    }
}
