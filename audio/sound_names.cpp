/*
 * Maps each sound id to a fixed name by indexing a table whose order follows the ids, so 48 is
 * "grenade"; an id outside the table gives an empty view.
 */
#include <array>

#include "audio/sounds.h"

namespace {

// An entry's position in the array is its id, so inserting or reordering entries renames every
// later sound.
constexpr std::array<std::string_view, kSoundCount> kNames = {
    "rifle",       "shotgun",    "smg",         "rail",        "rocket",        "plasma",
    "enemy_shot",  "enemy_bolt", "boss_shot",   "hit",         "shield_hit",    "wall_hit",
    "explosion",   "enemy_death", "boss_death", "pickup",      "heal",          "powerup",
    "weapon_get",  "hurt",       "shield_hurt", "death",       "dash",          "checkpoint",
    "teleport",    "boss_roar",  "victory",     "level_start", "ui_click",      "ui_hover",
    "prop_break",  "bounce",     "charge",      "respawn",     "ability",       "drain",
    "fire",        "gas",        "mine",        "lead",        "coin",          "loot",
    "epic_loot",   "closet",     "equip",       "buy",         "curse",         "denied",
    "grenade",     "blink",      "stun",        "eat",         "shield_up",     "skill_offer",
    "skill_pick",  "fortify",    "renewal",     "overdrive",   "siren",         "jet_pass",
    "air_strike",  "meteor_fall", "meteor_impact", "portal_open", "warp",       "flare_alarm",
    "breach",      "wheel_spin", "wheel_stop",  "splash",
};

}  // namespace

std::string_view soundName(SoundId id) {
    // Negative and too-large ids return an empty string_view and never index the array.
    if (id < 0 || id >= kSoundCount) return {};
    return kNames[static_cast<size_t>(id)];
}
