// ClientApp::presentEvent: one GameEvent at a time into effects, texts, HUD notices, shake and
// sound. With the sound flag off (the title demo) the sparks, rings and shake still show, while
// every sound, toast, banner and text meant for a player is left out.
#include <cmath>
#include <string>

#include "client/events/event_context.h"
#include "client/events/presentation.h"
#include "client/hud/item_tooltip.h"
#include "client/ui/sound_ids.h"
#include "game/content.h"
#include "game/loot.h"
#include "render/loot_look.h"

namespace {

// The look and sound of one player weapon, chosen by the low three bits of a shot event's a.
struct WeaponLook {
    Color color;
    SoundId sound;
    float volume;
    float kick;  // screen shake of the local player's own shot
};
// Exactly eight entries, so the index e.a & 7 in presentShot is always in range.
constexpr WeaponLook kWeapons[8] = {
    {0xff8ad9ff, sfx::rifle, 1.0f, 0.05f},   {0xff5ca9ff, sfx::shotgun, 1.0f, 0.24f},
    {0xffa8f2ff, sfx::smg, 1.0f, 0.03f},     {0xffffe066, sfx::rail, 1.0f, 0.30f},
    {0xff5c8aff, sfx::rocket, 1.0f, 0.22f},  {0xff9aff6b, sfx::plasma, 1.0f, 0.06f},
    {0xffb4ff7d, sfx::heal, 0.35f, 0.0f},    {0xffffe15c, sfx::fortify, 0.8f, 0.12f},
};

// "+12". Built by appending: GCC 12 warns falsely about "+" + std::to_string(n).
std::string plus(int32_t n) {
    // Starts with "+" so that plus(12) yields "+12"; a negative n yields "+-3".
    std::string text = "+";
    text += std::to_string(n);
    return text;
}

// Colours of destroyed props, indexed by e.b & 7 so that any value of b lands in the table.
constexpr Color kPropColors[8] = {0xff3c6b9a, 0xff313ac4, 0xff7f6556, 0xff626b4f,
                                  0xffb0e02f, 0xff5aa837, 0xff3d7aff, 0xff4ae07b};

void presentShot(const EventContext& c) {
    const GameEvent& e = c.e;
    // e.value holds the shot's angle in radians, and dir is the unit vector used to push the glow
    // out in front of the muzzle.
    const Vec2 dir{std::cos(e.value), std::sin(e.value)};
    // An a of 100 or more is an enemy shot. 107 is checked first and gets the bolt sound. For the
    // others, the low byte of a - 100 picks the sound: a = 109 gives 9, which is 8 or more, so
    // boss_shot; a = 103 gives 3, so enemy_shot. The local player's weapon look is never used for
    // these.
    if (e.a >= 100) {
        if (c.S) {
            const SoundId id = e.a == 107 ? sfx::enemy_bolt : (((e.a - 100) & 0xff) >= 8 ? sfx::boss_shot : sfx::enemy_shot);
            c.playAt(id, 0.6f);
        }
        c.app.effects.addGlow(c.at(16.0f * dir.x, 16.0f * dir.y), 18.0f, 0xff4d6aff, 0.08f);
        return;
    }
    const int32_t k = e.a & 7;
    const WeaponLook& w = kWeapons[k];
    // Weapon indices 1 and 3 get the larger 38-unit glow, and index 1 also sprays 9 sparks instead
    // of 3. The spray here is aimed at the shot angle with a 0.4 spread, where the all-round
    // bursts elsewhere pass 0 and kPi.
    c.app.effects.addGlow(c.at(8.0f * dir.x, 8.0f * dir.y), k == 1 || k == 3 ? 38.0f : 24.0f, w.color, 0.07f);
    c.spray(w.color, k == 1 ? 9 : 3, 300.0f, 0.12f, 2.0f, e.value, 0.4f);
    // Only the local player's own shot shakes the screen and kicks the crosshair. Its sound uses
    // play at 0.85 of the weapon volume, while other shots use playAt at 0.7.
    if (e.b == c.me) {
        if (c.S) c.play(w.sound, w.volume * 0.85f);
        c.shake(w.kick);
        c.app.hud.crosshairKick = 1.0f;
    } else if (c.S) {
        c.playAt(w.sound, w.volume * 0.7f);
    }
}

void presentEnemyHit(const EventContext& c) {
    const GameEvent& e = c.e;
    // Bit 0x20 takes the whole event and leaves no hit flash and no damage number. Amounts under
    // 0.5 spray sparks but show no text.
    if (e.a & 0x20) {
        c.spray(roleColor(2), 5, 140.0f, 0.3f, 2.5f, 0.0f, kPi);
        if (e.value >= 0.5f) c.text(plus(rounded(e.value)), roleColor(2), 10.0f, 0.5f, 0.0f, -26.0f);
        return;
    }
    // Bit 0x04 also returns early: sparks and a sound only, with no flash, number or enemy
    // reaction.
    if (e.a & 0x04) {
        c.spray(0xffa0d9ff, 4, 190.0f, 0.18f, 2.0f, 0.0f, kPi);
        if (c.S) c.playAt(sfx::wall_hit, 0.5f);
        return;
    }
    const bool shielded = (e.a & 0x01) != 0;
    const bool crit = (e.a & 0x10) != 0;
    // flashes is keyed by e.b, the struck enemy, and 1.0 restarts its flash even if one is already
    // running.
    c.app.effects.flashes[e.b] = 1.0f;
    c.spray(shielded ? 0xffffe15c : 0xff8ab0ff, 5, 230.0f, 0.2f, 2.5f, 0.0f, kPi);
    if (e.value >= 0.5f) {
        // The number is yellow when shielded; otherwise it is orange on a crit and pale otherwise.
        // Tiny amounts under 0.5 get no number.
        c.app.effects.addNumber(e.b, c.pos, e.value, shielded ? 0xffffe15c : colorFromRgb(crit ? 0xff9a2e : 0xfff2a8, 255));
    }
    // The shielded check comes first, so a hit with both bits set shows IMMUNE and never CRIT.
    if (shielded)
        c.text("IMMUNE", 0xffffe15c, 10.0f, 0.5f, 0.0f, -30.0f);
    else if (crit)
        c.text("CRIT", 0xff2e9aff, 10.0f, 0.5f, 0.0f, -34.0f);
    if (c.S) c.playAt(shielded ? sfx::shield_hit : sfx::hit, 0.5f);
}

void presentEnemyDeath(const EventContext& c) {
    const GameEvent& e = c.e;
    const Color col = enemyColor(e.a, e.b);
    // For a == 7, seven explosions are laid on a spiral, the i-th at radius 14*i and angle 0.9*i
    // (i = 3: 42 units at 2.7 radians). A big ring, a 40-spark burst and full shake follow, and
    // the ordinary death effects are skipped.
    if (e.a == 7) {
        for (int32_t i = 0; i < 7; ++i) {
            const float t = 0.9f * static_cast<float>(i);
            c.app.effects.explosion(c.at(14.0f * static_cast<float>(i) * std::cos(t), 14.0f * static_cast<float>(i) * std::sin(t)), 80.0f);
        }
        c.ring(30.0f, 620.0f, 1.0f, 0xffffffff, 9.0f);
        c.burst(col, 40, 520.0f);
        c.shake(1.0f);
        if (c.S) c.play(sfx::boss_death, 1.0f);
        return;
    }
    const float v = e.value;
    // The burst grows with e.value. v = 30 gives 6 + 12 = 18 sparks, and a negative v can take the
    // count down to 0 but no lower. The clamp caps the count at 206.
    c.burst(col, 6 + std::clamp(truncated(0.4f * v), -6, 200), 270.0f);
    c.spray(col, 12, 320.0f, 0.4f, 2.5f, 0.0f, kPi);
    // The ring grows from half of v to 2.6 times v, so v = 30 runs from 15 to 78 units.
    c.ring(0.5f * v, 2.6f * v, 0.25f, col, 3.0f);
    c.scatter(3, v, 0x8c302a2a);
    if (c.S) c.playAt(sfx::enemy_death, 0.8f);
}

void presentPlayerHit(const EventContext& c) {
    const GameEvent& e = c.e;
    HudState& hud = c.app.hud;
    // Red sparks when a is 0 and yellow for any other kind of hurt. This runs for every player,
    // the local one included.
    c.spray(e.a == 0 ? 0xff5a5aff : 0xffffe15c, 8, 250.0f, 0.25f, 2.5f, 0.0f, kPi);
    if (e.b != c.me) {
        if (c.S) c.playAt(sfx::hit, 0.5f);
        return;
    }
    // a == 1 only flashes the shield bar. a == 2 raises damageFlash to at least 0.45 and never
    // lowers a stronger flash still running. Any other a sets the flash from the damage: 8 gives
    // 0.7, and 20 or more reaches the cap of 1.0.
    if (e.a == 1) {
        hud.shieldFlash = 1.0f;
        if (c.S) c.play(sfx::shield_hurt, 0.8f);
    } else if (e.a == 2) {
        hud.damageFlash = std::max(hud.damageFlash, 0.45f);
        if (c.S) c.play(sfx::hurt, 0.35f);
    } else {
        hud.damageFlash = std::min(e.value / 40.0f + 0.5f, 1.0f);
        if (c.S) c.play(sfx::hurt, 0.9f);
    }
    // The shake grows with damage, so 22 damage gives 0.2 + 0.22 = 0.42, and all kinds of hurt
    // reach this line.
    c.shake(e.value / 110.0f + 0.22f);
}

void presentPickup(const EventContext& c) {
    const GameEvent& e = c.e;
    // a packs the kind above the low byte and a sub-value in it, so a = 0x0302 gives kind 3 and
    // sub 2.
    const int32_t kind = e.a >> 8;
    const int32_t sub = e.a & 0xff;
    std::string text;
    SoundId sound = sfx::powerup;
    Color col = 0xff6ad7ff;
    switch (kind) {
    case 0:
    case 1:
        text = plus(rounded(e.value)) + " HEALTH";
        sound = sfx::heal;
        col = 0xff8aff6b;
        break;
    case 2:
        text = "AMMO";
        sound = sfx::pickup;
        col = 0xff6ad3d9;
        break;
    case 3: {
        // The modulo operations keep role and weapon indices within 3 and 8 whatever the event
        // carries.
        const uint8_t role = static_cast<uint8_t>(c.session.view().own.role % 3);
        text = weaponInfo(roleWeapon(role, static_cast<uint8_t>(sub % 8))).name;
        sound = sfx::weapon_get;
        col = 0xffa8e9ff;
        break;
    }
    case 4:
        text = std::string(buffName(sub % 6)) + "!";
        col = paletteColor(sub);
        break;
    case 6:
        text = "ENERGY RESTORED";
        col = 0xffff8cb5;
        break;
    // Kind 5 and any kind not listed above show a stat-up name, with sub kept within 5.
    default:
        text = statUpName(sub % 5);
        break;
    }
    c.spray(col, 10, 210.0f, 0.35f, 2.5f, 0.0f, kPi);
    c.ring(6.0f, 44.0f, 0.3f, col, 3.0f);
    if (e.b != c.me) {
        if (c.S) c.playAt(sfx::pickup, 0.4f);
        return;
    }
    // Everything from here on, including the floating text, is for the local player and only when
    // sound is on. The sparks and ring above show in every case.
    if (!c.S) return;
    c.play(sound, 0.8f);
    c.text(text, col, 12.0f, 1.2f, 0.0f, -24.0f);
    // Only kinds 3 and 5 also leave a toast; the others show only the floating text.
    if (kind == 3 || kind == 5) c.toast(text, col, 2.6f);
}

void presentItem(const EventContext& c) {
    const GameEvent& e = c.e;
    // e.value carries the item code. Codes outside the 16-bit range never reach itemFromCode and
    // fall back to a default Item.
    const int32_t code = truncated(e.value);
    const Item item = code >= 0 && code <= 0xffff ? itemFromCode(static_cast<uint16_t>(code)) : Item{};
    // Unlike the other handlers, every effect of an item, sparks included, needs the sound flag.
    if (item.kind == kItemNone || !c.S) return;
    const bool mine = e.b == c.me;
    // a == 4 marks a purchase. It still toasts, but skips the pickup sparks and the loot sound.
    const bool bought = e.a == 4;
    Effects& fx = c.app.effects;
    if (item.kind == kItemBag || item.kind == kItemSupplies) {
        const Color col = lootColor(item);
        const std::string label = lootLabel(item);
        // Only a bag of rarity 3 counts as epic. An epic bag banners for everyone, a plain one
        // toasts only for its finder, and supplies never banner.
        const bool epic = item.kind == kItemBag && item.bag.rarity == 3;
        if (epic) {
            if (mine) {
                c.banner("CONGRATULATIONS!", "You found an epic bag: " + label, col, 5.0f);
                c.play(sfx::epic_loot, 1.0f);
            } else {
                const std::string who = rosterName(c.session, e.b);
                c.banner("CONGRATULATIONS " + who + "!", who + " found an epic bag: " + label, col, 5.0f);
                c.play(sfx::epic_loot, 0.7f);
            }
        } else if (mine) {
            c.toast((bought ? "Bought: " : "Picked up: ") + label, col, 3.5f);
            if (!bought) c.play(sfx::loot, 0.7f);
        }
        if (mine && !bought) fx.spray(c.L, col, epic ? 50 : 14, 280.0f, 0.5f, 2.5f, 0.0f, kPi);
        return;
    }
    if (item.kind != kItemGear) return;
    const int32_t quality = item.gear.quality;
    const Color col = qualityColor(quality);
    // For example, the gear's name followed by "  L5" for a level 5 item.
    const std::string label = gearName(item.gear) + "  L" + std::to_string(item.gear.level);
    if (mine) {
        if (!bought) {
            fx.addRing(c.L, 8.0f, 70.0f, 0.5f, col, 4.0f);
            fx.spray(c.L, col, quality == 2 ? 50 : 18, 300.0f, 0.6f, 2.5f, 0.0f, kPi);
        }
        // Quality 2 banners, quality 1 toasts as quality loot, and anything else toasts as plain
        // loot. For another player, only quality 2 shows anything.
        if (quality == 2) {
            c.banner("CONGRATULATIONS!", "You looted an epic item: " + label, col, 5.0f);
            c.play(sfx::epic_loot, 1.0f);
        } else {
            c.toast((quality == 1 ? "Quality loot: " : "Loot: ") + label, col, 4.0f);
            if (!bought) c.play(sfx::loot, quality == 1 ? 0.9f : 0.6f);
        }
    } else if (quality == 2) {
        const std::string who = rosterName(c.session, e.b);
        c.banner("CONGRATULATIONS " + who + "!", who + " looted an epic item: " + label, col, 5.0f);
        c.play(sfx::epic_loot, 0.7f);
    }
}

void presentCloset(const EventContext& c) {
    const GameEvent& e = c.e;
    // The low byte of a selects the outcome, and n, truncated from e.value, is its amount or
    // index.
    const int32_t n = truncated(e.value);
    const int32_t outcome = e.a & 0xff;
    if (c.S) c.playAt(sfx::closet, 0.9f);
    c.app.effects.spray(c.at(0.0f, -20.0f), 0xff3ab9e0, 10, 160.0f, 0.4f, 2.5f, 0.0f, kPi);
    const vxm::OwnPlayer& own = c.session.view().own;
    // Distance from the closet to c.L; within 150 the curse banner shows, and within 320 the trap
    // banner shows.
    const float distance = vec2Distance(c.pos, c.L);
    if (outcome == 5) {
        c.scatter(16, 70.0f, 0x78ff4d9a);
        c.ring(10.0f, 150.0f, 0.5f, 0xffff4d9a, 4.0f);
        if (c.S) {
            c.playAt(sfx::curse, 1.0f);
            if (own.alive && distance <= 150.0f) {
                // ((n % 3) + 3) % 3 keeps the index in 0..2 even for negative n: n = -4 gives -1,
                // then 2, then 2.
                c.banner("CURSED", "The closet was trapped - you are " + std::string(debuffName(((n % 3) + 3) % 3)), 0xffff7bc0,
                         3.0f);
            }
        }
        return;
    }
    if (outcome == 4) {
        c.shake(0.5f);
        if (c.S && distance <= 320.0f) c.banner("BOOBY TRAP!", "The closet was rigged to blow", 0xff4d5aff, 2.2f);
        return;
    }
    // Coins, buffs and stat rises are told only to the player who opened the closet, and only with
    // sound on.
    if (e.b != c.me || !c.S) return;
    if (outcome == 1) {
        c.toast("Closet: " + std::to_string(n) + " coins", 0xff6ad7ff, 3.0f);
        c.play(sfx::coin, 1.0f);
    } else if (outcome == 2) {
        const int32_t k = ((n % 6) + 6) % 6;
        c.toast("Closet: " + std::string(buffName(k)) + " for 30s", paletteColor(k), 3.0f);
        c.play(sfx::powerup, 1.0f);
    } else if (outcome == 3) {
        c.toast("Closet: " + std::string(statUpName(((n % 5) + 5) % 5)), 0xff6ad7ff, 3.0f);
        c.play(sfx::powerup, 1.0f);
    }
}

}  // namespace

// Returns the first roster entry with a matching id, and the fallback when none matches.
std::string rosterName(const vxm::Session& session, uint16_t id) {
    for (const vxm::RosterEntry& r : session.roster()) {
        if (r.id == id) return r.name;
    }
    return "Someone";
}

// Plain Euclidean distance, used to let banners and shake fade out with range.
float vec2Distance(Vec2 a, Vec2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

void ClientApp::presentEvent(const GameEvent& e, vxm::Session& s, bool sound) {
    // Types 30 and above are dropped before the cast, so unknown values never reach the switch.
    if (e.type >= 30) return;
    const EventContext c(*this, e, s, sound);
    const bool S = sound;
    switch (static_cast<EventType>(e.type)) {
    case EventType::Shot:
        presentShot(c);
        break;
    case EventType::Hit:
        presentEnemyHit(c);
        break;
    case EventType::Explosion:
        c.flash(e.value);
        if (S) c.playAt(sfx::explosion, 1.0f);
        // Shake fades with distance: 0.55 at the blast, 0.55 × 0.6 = 0.33 at 300 units, and none
        // from 750 on.
        c.shake(0.55f * std::clamp(1.0f - vec2Distance(c.pos, c.L) / 750.0f, 0.0f, 1.0f));
        break;
    case EventType::EnemyDied:
        presentEnemyDeath(c);
        break;
    case EventType::EnemyAppeared:
        c.ring(80.0f, 8.0f, 0.9f, 0xff6b6bff, 3.0f);
        if (S) c.playAt(sfx::teleport, 0.6f);
        break;
    case EventType::PlayerHurt:
        presentPlayerHit(c);
        break;
    case EventType::PlayerDied:
        c.flash(60.0f);
        if (!S) break;
        if (e.b == c.me) {
            c.play(sfx::death, 1.0f);
        } else {
            c.playAt(sfx::death, 0.6f);
            c.toast(rosterName(s, e.b) + " went down", 0xff8a8aff, 2.6f);
        }
        break;
    case EventType::PlayerAppeared:
        c.ring(10.0f, 70.0f, 0.5f, 0xffd2ff4d, 3.0f);
        c.spray(0xffd2ff4d, 14, 220.0f, 0.5f, 2.5f, 0.0f, kPi);
        if (S) c.playOwnOrAt(sfx::respawn, 0.7f, 0.5f);
        break;
    case EventType::PickupTaken:
        presentPickup(c);
        break;
    case EventType::Dash:
        c.scatter(3, 14.0f, 0x5aded3c9);
        c.spray(0xffffffff, 6, 220.0f, 0.2f, 2.0f, e.value + kPi, 0.5f);
        if (S) c.playOwnOrAt(sfx::dash, 0.7f, 0.5f);
        break;
    case EventType::SavePointReached:
        c.ring(10.0f, 130.0f, 0.8f, 0xffd2ff4d, 4.0f);
        if (S) {
            // The local player, and everyone in a local session, see the plain notice; otherwise
            // the toast names who reached the save point.
            c.toast(e.b == c.me || s.isLocal() ? std::string("SAVE POINT REACHED") : rosterName(s, e.b) + " reached a save point",
                    0xffd2ff4d, 3.0f);
            c.play(sfx::checkpoint, 0.8f);
        }
        break;
    case EventType::PropDestroyed:
        c.burst(kPropColors[e.b & 7], 10, 250.0f);
        c.scatter(3, 18.0f, 0x78403a3a);
        if (S) c.playAt(sfx::prop_break, 0.8f);
        break;
    case EventType::BossAwake:
        if (S) {
            // Any nonzero b marks the secret boss, which changes the text and colour but not the
            // sound.
            const bool secret = e.b != 0;
            c.banner(bossName(e.a & 0xff), secret ? "A secret boss stirs. You can still walk away." : "Defeat it to clear the level",
                     secret ? 0xffff9cc5 : 0xff5a5aff, 3.6f);
            c.play(sfx::boss_roar, 1.0f);
        }
        c.shake(0.5f);
        break;
    case EventType::BossDefeated:
        if (S) {
            const bool secret = e.b != 0;
            c.banner(secret ? "SECRET BOSS DEFEATED" : "BOSS DEFEATED", secret ? "Claim your reward" : "Level cleared - grab the loot",
                     0xff6ad7ff, 3.6f);
            c.play(sfx::victory, 1.0f);
        }
        break;
    case EventType::AbilityUsed: {
        const Color col = roleColor(e.a);
        // Role 1 gets a 190-unit ring and every other role 90.
        c.ring(14.0f, e.a == 1 ? 190.0f : 90.0f, 0.5f, col, 5.0f);
        c.spray(col, 16, 260.0f, 0.5f, 2.5f, 0.0f, kPi);
        if (S) c.playOwnOrAt(sfx::ability, 0.8f, 0.6f);
        break;
    }
    case EventType::RoleGranted: {
        const Color col = roleColor(e.a);
        c.ring(10.0f, 110.0f, 0.7f, col, 5.0f);
        c.spray(col, 24, 300.0f, 0.6f, 2.5f, 0.0f, kPi);
        if (!S) break;
        const std::string role = roleInfo(e.a).name;
        if (e.b == c.me) {
            c.banner("YOU ARE NOW THE " + role, "A slot opened up - your role has changed", col, 3.5f);
            c.play(sfx::powerup, 1.0f);
        } else {
            c.toast(rosterName(s, e.b) + " is now the " + role, col, 3.5f);
        }
        break;
    }
    case EventType::Disrupted:
        // Two rings, one closing from e.value to 20 and one opening from 30 to e.value, so the
        // same radius shows an inward and an outward pulse.
        c.ring(e.value, 20.0f, 0.45f, 0xffff6cb5, 8.0f);
        c.ring(30.0f, e.value, 0.5f, 0xffff6cb5, 4.0f);
        c.glow(0.8f * e.value, 0xffff6cb5, 0.25f);
        if (S) c.playAt(sfx::drain, 1.0f);
        c.shake(0.2f);
        break;
    case EventType::SpillStarted: {
        const bool fire = e.a == 1;
        const Color col = fire ? 0xff3d7aff : 0xff4ae07b;
        c.ring(20.0f, 260.0f, 0.6f, col, 7.0f);
        c.spray(col, 40, 420.0f, 0.8f, 3.0f, 0.0f, kPi);
        if (!fire) c.scatter(14, 60.0f, 0x6e4ae07b);
        if (S) c.playAt(fire ? sfx::fire : sfx::gas, 1.0f);
        // The banner and the shake come only when c.L lies in the room numbered by b; the other
        // effects show everywhere.
        if (s.map().roomAt(c.L) == static_cast<int32_t>(e.b)) {
            if (S) {
                c.banner(fire ? "FIRE!" : "GAS!",
                         fire ? "The room is burning - get out" : "Toxic gas - it goes straight through shields. Get out", col, 2.8f);
            }
            c.shake(0.35f);
        }
        break;
    }
    case EventType::MineArmed:
        c.ring(6.0f, 100.0f, 0.5f, 0xff303bff, 4.0f);
        if (S) c.playAt(sfx::mine, 1.0f);
        break;
    case EventType::LeadChanged:
        if (!S) break;
        if (e.b == c.me) {
            c.toast("YOU TAKE THE LEAD", 0xff6ad7ff, 4.5f);
            c.play(sfx::lead, 1.0f);
        } else {
            c.toast(rosterName(s, e.b) + " takes the lead", 0xff6ad7ff, 4.5f);
            c.play(sfx::lead, 0.6f);
        }
        break;
    case EventType::RunLooped:
        if (S) {
            c.banner("RUN COMPLETE", "Back to level 1 - your gear keeps its quality, and your coins are yours", 0xff6ad7ff, 6.0f);
            c.play(sfx::victory, 1.0f);
        }
        break;
    case EventType::ItemReceived:
        presentItem(c);
        break;
    case EventType::CoinsGained:
        c.spray(0xff6ad7ff, 8, 190.0f, 0.3f, 2.5f, 0.0f, kPi);
        c.text(plus(truncated(e.value)), 0xff6ad7ff, 12.0f, 1.0f, 0.0f, -22.0f);
        if (S) c.playOwnOrAt(sfx::coin, 0.7f, 0.5f);
        break;
    case EventType::ClosetOpened:
        presentCloset(c);
        break;
    case EventType::BossBlink:
        c.ring(70.0f, 6.0f, 0.3f, 0xffff9cc5, 4.0f);
        c.glow(80.0f, 0xffff9cc5, 0.2f);
        if (S) c.playAt(sfx::teleport, 0.7f);
        break;
    case EventType::Bounce:
        c.spray(0xff9aff6b, 4, 170.0f, 0.15f, 2.0f, 0.0f, kPi);
        if (S) c.playAt(sfx::bounce, 0.6f);
        break;
    case EventType::ActionUsed:
        // Types 26 and 27 are passed on with the original sound flag; each handler builds its own
        // context.
        presentSkillEvent(*this, e, s, sound);
        break;
    case EventType::HazardNotice:
        presentHazardEvent(*this, e, s, sound);
        break;
    case EventType::PowerupOffer:
        if (e.b == c.me && S) {
            c.play(sfx::skill_offer, 0.9f);
            c.ring(10.0f, 90.0f, 0.5f, qualityColor(e.a), 4.0f);
        }
        break;
    case EventType::BagFull:
        if (e.b == c.me && S) {
            // Placed 40 units above c.L, not at the event position.
            c.app.effects.addText(Vec2{c.L.x, c.L.y - 40.0f}, "BAGS FULL", 0xff5c6bff, 15.0f, 1.4f);
            c.toast("Bags full: sell, drop or use something to make room", 0xff7a8aff, 2.4f);
            c.play(sfx::denied, 0.6f);
        }
        break;
    }
}
