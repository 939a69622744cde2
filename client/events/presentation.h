#pragma once
// Turning what the simulation reports into what the player sees and hears: the events of each step
// (sparks, rings, glows, floating texts, toasts, banners, shake, flashes and sounds), the hazard
// alert line of the HUD, and the small continuous effects no event reports. Everything here is
// cosmetic: it reads the session and writes only effects, HUD state and sounds.
#include <cstdint>
#include <string>

#include "game/events.h"
#include "game/vecmath.h"
#include "session/session.h"

class ClientApp;

// The name of the roster entry with that id, "Someone" when none has it (a player who left).
std::string rosterName(const vxm::Session& session, uint16_t id);
float vec2Distance(Vec2 a, Vec2 b);

// Hazard phase changes (events of type 27).
void presentHazardEvent(ClientApp& app, const GameEvent& e, vxm::Session& session, bool sound);
// The most urgent hazard warning for the local player into the HUD's alert line; once a frame of
// play, after the session was stepped.
void updateHazardAlert(ClientApp& app, vxm::Session& session);
// Skills, consumables and two player notices (events of type 26).
void presentSkillEvent(ClientApp& app, const GameEvent& e, vxm::Session& session, bool sound);
// After each step of a playing session: rocket smoke, plasma sparks, trails of dashing players
// and the sparks and rising hum of a shield recharging at a recharge point. isMain: the player's
// own game (the title demo plays no sound).
void stepEffects(ClientApp& app, vxm::Session& session, float dt, bool isMain);
