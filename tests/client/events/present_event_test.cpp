// Each kind of game event as the player sees and hears it: the effects store, the HUD and a
// recording sound output, one table row per behaviour.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../app_fixture.h"
#include "../ui/recording_sound.h"
#include "client/events/presentation.h"
#include "client/ui/sound_ids.h"
#include "game/content.h"
#include "game/loot.h"

namespace {

// What one presentation produced.
struct Outcome {
    // Copied from the recorder after the one presentation; entries keep the id, volume, whether
    // the sound was positioned, and its source and listener points, and the rows below check
    // these.
    std::vector<PlayedSound> sounds;
    // Sizes of the effect lists after the call. present clears the effects first, so these count
    // only what this one event added.
    size_t sparks = 0, rings = 0, texts = 0, beams = 0;
    std::vector<std::string> textStrings;
    std::vector<std::string> toasts;
    // Left empty when bannerDuration is not positive, so no banner and an expired banner both read
    // as "".
    std::string banner;
    float shake = 0.0f;
    float damageFlash = 0.0f, shieldFlash = 0.0f, crosshairKick = 0.0f;
    // Set only by presentEvent; present lowers cameraSnap first, so true means this event asked
    // for the camera to jump.
    bool snapped = false;
};

// Fixture for one seeded play game (seed 11) whose sounds go to a recording output instead of the
// engine, so each presentation can be checked for what it played.
class Presentation : public ::testing::Test {
public:
    // The menu gets the recorder too, so sounds played through either output land in sound.played.
    Presentation() : app(playOptions(11)) {
        app->sound = &sound;
        app->menu.sound = &sound;
        // One empty frame before reading the player's id and position, so the session's view
        // already holds them; listener is the point the positioned sounds below are checked
        // against.
        app->frameWith(InputFrame{}, 1.0f / 60.0f);
        me = app->session->playerId();
        listener = app->session->view().own.movement.position;
    }

    // Resets effects, HUD, camera snap and recorded sounds, calls presentEvent once, then copies
    // every observable result into an Outcome. Calling presentEvent directly skips this reset and
    // lets results pile up, as the shake check does.
    Outcome present(const GameEvent& e, bool withSound = true) {
        app->effects.clear();
        app->hud = HudState{};
        app->cameraSnap = false;
        sound.played.clear();
        app->presentEvent(e, *app->session, withSound);
        Outcome o;
        o.sounds = sound.played;
        o.sparks = app->effects.sparks.size();
        o.rings = app->effects.rings.size();
        o.texts = app->effects.texts.size();
        o.beams = app->effects.beams.size();
        for (const FloatText& t : app->effects.texts) o.textStrings.push_back(t.text);
        for (const Toast& t : app->hud.toasts) o.toasts.push_back(t.text);
        o.banner = app->hud.bannerDuration > 0.0f ? app->hud.bannerTitle : "";
        o.shake = app->effects.shake;
        o.damageFlash = app->hud.damageFlash;
        o.shieldFlash = app->hud.shieldFlash;
        o.crosshairKick = app->hud.crosshairKick;
        o.snapped = app->cameraSnap;
        return o;
    }

    // A zero `at` counts as not given and puts the event 100 units to the right of the listener.
    // For example, a listener at (300, 200) gives (400, 200). An event at the exact world origin
    // can't be placed through this helper. The fields go in GameEvent order: type as a byte, x, y,
    // value, a, b.
    GameEvent event(EventType type, float value, uint16_t a, uint16_t b, Vec2 at = {}) const {
        const Vec2 p = at.x == 0.0f && at.y == 0.0f ? Vec2{listener.x + 100.0f, listener.y} : at;
        return GameEvent{static_cast<uint8_t>(type), p.x, p.y, value, a, b};
    }

    TestApp app;
    RecordingSound sound;
    // Filled in the constructor after the first frame; until then it is 0.
    uint16_t me = 0;
    Vec2 listener;
};

// One expected behaviour: how to build the event, whether sound is on, and the single sound, toast
// and banner it must give.
struct Row {
    const char* name;
    std::function<GameEvent(const Presentation&)> make;
    bool withSound;
    SoundId sound;      // -1: no sound at all
    // Compared with EXPECT_FLOAT_EQ, so products such as 0.35f * 0.85f must match the
    // presentation's arithmetic to within a few ulps.
    float volume;
    // When true, the recorded source x must equal the event's x and the listener x the fixture's
    // listener.
    bool positioned;
    const char* toast;  // nullptr: none
    const char* banner; // nullptr: none
};

TEST_F(Presentation, EachEventTypeSoundsAndShowsAsItShould) {
    // An id that differs from the local player's even if the addition wraps in 16 bits.
    const uint16_t other = static_cast<uint16_t>(me + 77);
    // ev takes b as given; own always puts the local player's id in b. The rows rely on that to
    // tell "own" events from other players' events.
    auto ev = [](EventType t, float v, uint16_t a, uint16_t b) {
        return [=](const Presentation& p) { return p.event(t, v, a, b); };
    };
    auto own = [](EventType t, float v, uint16_t a) {
        return [=](const Presentation& p) { return p.event(t, v, a, p.me); };
    };
    // Each row names one case. "own remedy" expects 0.35 × 0.85 ≈ 0.2975. The rows with withSound
    // false expect no sound at all for events that do sound otherwise. The row built from the raw
    // value 30 expects no sound, toast or banner.
    const Row rows[] = {
        {"own rifle shot", own(EventType::Shot, 0.0f, 0), true, sfx::rifle, 0.85f, false, nullptr, nullptr},
        {"other's shotgun", ev(EventType::Shot, 0.0f, 1, other), true, sfx::shotgun, 0.7f, true, nullptr, nullptr},
        {"own remedy", own(EventType::Shot, 0.0f, 6), true, sfx::heal, 0.35f * 0.85f, false, nullptr, nullptr},
        {"enemy bolt", ev(EventType::Shot, 0.0f, 107, 0), true, sfx::enemy_bolt, 0.6f, true, nullptr, nullptr},
        {"boss shot", ev(EventType::Shot, 0.0f, 108, 0), true, sfx::boss_shot, 0.6f, true, nullptr, nullptr},
        {"enemy shot", ev(EventType::Shot, 0.0f, 101, 0), true, sfx::enemy_shot, 0.6f, true, nullptr, nullptr},
        {"shield hit", ev(EventType::Hit, 5.0f, 0x01, 9), true, sfx::shield_hit, 0.5f, true, nullptr, nullptr},
        {"wall spark", ev(EventType::Hit, 5.0f, 0x04, 9), true, sfx::wall_hit, 0.5f, true, nullptr, nullptr},
        {"explosion", ev(EventType::Explosion, 80.0f, 0, 0), true, sfx::explosion, 1.0f, true, nullptr, nullptr},
        {"boss death", ev(EventType::EnemyDied, 46.0f, 7, 0), true, sfx::boss_death, 1.0f, false, nullptr, nullptr},
        {"enemy death", ev(EventType::EnemyDied, 12.0f, 1, 0), true, sfx::enemy_death, 0.8f, true, nullptr, nullptr},
        {"spawn", ev(EventType::EnemyAppeared, 0.0f, 0, 0), true, sfx::teleport, 0.6f, true, nullptr, nullptr},
        {"own shield takes it", own(EventType::PlayerHurt, 10.0f, 1), true, sfx::shield_hurt, 0.8f, false, nullptr, nullptr},
        {"other hurt", ev(EventType::PlayerHurt, 10.0f, 0, other), true, sfx::hit, 0.5f, true, nullptr, nullptr},
        {"other down", ev(EventType::PlayerDied, 0.0f, 0, other), true, sfx::death, 0.6f, true, "Someone went down", nullptr},
        {"own down", own(EventType::PlayerDied, 0.0f, 0), true, sfx::death, 1.0f, false, nullptr, nullptr},
        {"own respawn", own(EventType::PlayerAppeared, 0.0f, 0), true, sfx::respawn, 0.7f, false, nullptr, nullptr},
        {"other's dash", ev(EventType::Dash, 0.0f, 0, other), true, sfx::dash, 0.5f, true, nullptr, nullptr},
        {"save point, local", ev(EventType::SavePointReached, 0.0f, 0, other), true, sfx::checkpoint, 0.8f, false,
         "SAVE POINT REACHED", nullptr},
        {"prop", ev(EventType::PropDestroyed, 0.0f, 0, 1), true, sfx::prop_break, 0.8f, true, nullptr, nullptr},
        {"boss appears", ev(EventType::BossAwake, 0.0f, 1, 0), true, sfx::boss_roar, 1.0f, false, nullptr, "HIVE MOTHER"},
        {"secret boss beaten", ev(EventType::BossDefeated, 0.0f, 0, 1), true, sfx::victory, 1.0f, false, nullptr,
         "SECRET BOSS DEFEATED"},
        {"own ability", own(EventType::AbilityUsed, 0.0f, 1), true, sfx::ability, 0.8f, false, nullptr, nullptr},
        {"own role", own(EventType::RoleGranted, 0.0f, 2), true, sfx::powerup, 1.0f, false, nullptr, "YOU ARE NOW THE HEALER"},
        {"other's role", ev(EventType::RoleGranted, 0.0f, 1, other), true, -1, 0.0f, false, "Someone is now the TANK", nullptr},
        {"drain", ev(EventType::Disrupted, 120.0f, 0, 0), true, sfx::drain, 1.0f, true, nullptr, nullptr},
        {"mine", ev(EventType::MineArmed, 0.0f, 0, 0), true, sfx::mine, 1.0f, true, nullptr, nullptr},
        {"own lead", own(EventType::LeadChanged, 0.0f, 0), true, sfx::lead, 1.0f, false, "YOU TAKE THE LEAD", nullptr},
        {"other's lead", ev(EventType::LeadChanged, 0.0f, 0, other), true, sfx::lead, 0.6f, false, "Someone takes the lead", nullptr},
        {"run loops", ev(EventType::RunLooped, 0.0f, 0, 0), true, sfx::victory, 1.0f, false, nullptr, "RUN COMPLETE"},
        {"own coins", own(EventType::CoinsGained, 12.0f, 0), true, sfx::coin, 0.7f, false, nullptr, nullptr},
        {"boss blink", ev(EventType::BossBlink, 0.0f, 0, 0), true, sfx::teleport, 0.7f, true, nullptr, nullptr},
        {"bounce", ev(EventType::Bounce, 0.0f, 0, 0), true, sfx::bounce, 0.6f, true, nullptr, nullptr},
        {"own offer", own(EventType::PowerupOffer, 0.0f, 2), true, sfx::skill_offer, 0.9f, false, nullptr, nullptr},
        {"own bags full", own(EventType::BagFull, 0.0f, 0), true, sfx::denied, 0.6f, false,
         "Bags full: sell, drop or use something to make room", nullptr},
        {"other's bags full", ev(EventType::BagFull, 0.0f, 0, other), true, -1, 0.0f, false, nullptr, nullptr},
        {"type 30", ev(static_cast<EventType>(30), 0.0f, 0, 0), true, -1, 0.0f, false, nullptr, nullptr},
        {"own shot, no sound", own(EventType::Shot, 0.0f, 0), false, -1, 0.0f, false, nullptr, nullptr},
        {"boss appears, no sound", ev(EventType::BossAwake, 0.0f, 1, 0), false, -1, 0.0f, false, nullptr, nullptr},
        {"other down, no sound", ev(EventType::PlayerDied, 0.0f, 0, other), false, -1, 0.0f, false, nullptr, nullptr},
    };
    // Rows are built through r.make(*this) inside the loop, so me and listener are read from the
    // live fixture.
    for (const Row& r : rows) {
        const GameEvent e = r.make(*this);
        const Outcome o = present(e, r.withSound);
        if (r.sound < 0) {
            EXPECT_TRUE(o.sounds.empty()) << r.name;
        } else {
            // ASSERT, because sounds[0] is read next; a wrong count ends the whole test at that
            // row.
            ASSERT_EQ(o.sounds.size(), 1u) << r.name;
            EXPECT_EQ(o.sounds[0].id, r.sound) << r.name;
            EXPECT_FLOAT_EQ(o.sounds[0].volume, r.volume) << r.name;
            EXPECT_EQ(o.sounds[0].positioned, r.positioned) << r.name;
            if (r.positioned) {
                // Only x is compared, since the helper offsets default events along x alone.
                EXPECT_EQ(o.sounds[0].source.x, e.x) << r.name;
                EXPECT_EQ(o.sounds[0].listener.x, listener.x) << r.name;
            }
        }
        // Compared as a whole vector, so a second toast fails the row as much as a wrong one.
        if (r.toast)
            EXPECT_EQ(o.toasts, std::vector<std::string>{r.toast}) << r.name;
        else
            EXPECT_TRUE(o.toasts.empty()) << r.name;
        // A null banner in the row maps to "", matching Outcome's empty banner.
        EXPECT_EQ(o.banner, r.banner ? r.banner : "") << r.name;
    }
}

// With withSound false the shot still gives sparks, 0.30 shake and a full crosshair kick.
TEST_F(Presentation, ShotsAndHitsShowEvenWithoutSound) {
    // The title demo's own bot: sparks, glow, shake and the crosshair kick, nothing else.
    const Outcome shot = present(event(EventType::Shot, 0.0f, 3, me), false);
    EXPECT_GT(shot.sparks, 0u);
    EXPECT_FLOAT_EQ(shot.shake, 0.30f);
    EXPECT_EQ(shot.crosshairKick, 1.0f);

    // A hit worth 0.4 gives sparks but no number. Hit target 9 (b) is left flashing at level 1.
    const Outcome small = present(event(EventType::Hit, 0.4f, 0, 9));
    EXPECT_GT(small.sparks, 0u);
    EXPECT_EQ(small.texts, 0u);  // too small for a number
    EXPECT_EQ(app->effects.flashLevel(9), 1.0f);
    // 0.5 shows as "1" and, further down, 7.6 as "+8", so shown values are rounded, not cut. Flag
    // 0x10 adds "CRIT"; flag 0x20 turns the number into a "+" heal.
    const Outcome half = present(event(EventType::Hit, 0.5f, 0x10, 9));
    EXPECT_EQ(half.textStrings, (std::vector<std::string>{"1", "CRIT"}));
    const Outcome heal = present(event(EventType::Hit, 7.6f, 0x20, 9), false);
    EXPECT_EQ(heal.textStrings, std::vector<std::string>{"+8"});
    EXPECT_TRUE(heal.sounds.empty());

    // A hit on the local player for 20 flashes fully and shakes 20/110 + 0.22 ≈ 0.402.
    const Outcome hurt = present(event(EventType::PlayerHurt, 20.0f, 0, me));
    EXPECT_FLOAT_EQ(hurt.damageFlash, 1.0f);
    EXPECT_FLOAT_EQ(hurt.shake, 20.0f / 110.0f + 0.22f);
    // Flag 2 on a small hurt gives a weaker 0.45 flash.
    const Outcome bypass = present(event(EventType::PlayerHurt, 3.0f, 2, me));
    EXPECT_FLOAT_EQ(bypass.damageFlash, 0.45f);
    // Another player's hurt leaves the local screen still: no flash, no shake.
    const Outcome otherHurt = present(event(EventType::PlayerHurt, 20.0f, 0, static_cast<uint16_t>(me + 5)));
    EXPECT_EQ(otherHurt.damageFlash, 0.0f);
    EXPECT_EQ(otherHurt.shake, 0.0f);

    // Explosions shake by closeness: none from 750 units away.
    const Outcome far = present(event(EventType::Explosion, 40.0f, 0, 0, Vec2{listener.x + 800.0f, listener.y}));
    EXPECT_EQ(far.shake, 0.0f);
    // At the listener, a value-40 explosion shakes by 0.55.
    const Outcome near = present(event(EventType::Explosion, 40.0f, 0, 0, listener));
    EXPECT_FLOAT_EQ(near.shake, 0.55f);
    // The shake never passes 1.
    present(event(EventType::EnemyDied, 46.0f, 7, 0));
    app->presentEvent(event(EventType::BossAwake, 0.0f, 0, 0), *app->session, true);
    EXPECT_EQ(app->effects.shake, 1.0f);
}

TEST_F(Presentation, PickupsItemsAndClosets) {
    // The value 24.6 is shown rounded as "+25 HEALTH" and plays the heal sound.
    const Outcome health = present(event(EventType::PickupTaken, 24.6f, 0x0000, me));
    EXPECT_EQ(health.textStrings, std::vector<std::string>{"+25 HEALTH"});
    ASSERT_EQ(health.sounds.size(), 1u);
    EXPECT_EQ(health.sounds[0].id, sfx::heal);
    const Outcome stat = present(event(EventType::PickupTaken, 0.0f, 0x0501, me));
    EXPECT_EQ(stat.toasts, std::vector<std::string>{"FIRE RATE UP"});
    const Outcome weapon = present(event(EventType::PickupTaken, 0.0f, 0x0304, me));
    EXPECT_EQ(weapon.toasts, std::vector<std::string>{"Rockets"});  // the DPS's class weapon
    // Another player's pickup gives no toast, only the plain pickup sound.
    const Outcome others = present(event(EventType::PickupTaken, 0.0f, 0x0501, static_cast<uint16_t>(me + 1)));
    EXPECT_TRUE(others.toasts.empty());
    EXPECT_EQ(others.sounds[0].id, sfx::pickup);

    // A bought basic wearable: the toast, without the sound, ring and sparks of a find.
    const GearItem basic{2, 0, 0, 3, 0, 0};
    // The item travels as its code cast to float in the event's value field.
    const float code = static_cast<float>(Item::fromGear(basic).code());
    // a = 4 marks a bought item: toast only. a = 0 below is a find, which adds one ring and the
    // loot sound.
    const Outcome bought = present(event(EventType::ItemReceived, code, 4, me));
    ASSERT_EQ(bought.toasts.size(), 1u);
    EXPECT_EQ(bought.toasts[0].rfind("Loot: ", 0), 0u);
    EXPECT_TRUE(bought.sounds.empty());
    EXPECT_EQ(bought.rings, 0u);
    const Outcome found = present(event(EventType::ItemReceived, code, 0, me));
    EXPECT_EQ(found.rings, 1u);
    EXPECT_EQ(found.sounds[0].id, sfx::loot);
    const float epicBag = static_cast<float>(Item::fromBag(Bag{16, 3}).code());
    // An item named as an epic bag, going to someone else, raises a congratulation banner with
    // that player's shown name.
    const Outcome bag = present(event(EventType::ItemReceived, epicBag, 0, static_cast<uint16_t>(me + 1)));
    EXPECT_EQ(bag.banner, "CONGRATULATIONS Someone!");
    // With sound off, a received item raises no toast either.
    EXPECT_TRUE(present(event(EventType::ItemReceived, code, 0, me), false).toasts.empty());
    EXPECT_TRUE(present(event(EventType::ItemReceived, 1e30f, 0, me)).toasts.empty());  // no item: nothing

    // A booby trap shakes everyone; only those near it get the banner.
    const Outcome farTrap = present(event(EventType::ClosetOpened, 0.0f, 4, 3, Vec2{listener.x + 500.0f, listener.y}));
    EXPECT_FLOAT_EQ(farTrap.shake, 0.5f);
    EXPECT_EQ(farTrap.banner, "");
    EXPECT_EQ(present(event(EventType::ClosetOpened, 0.0f, 4, 3)).banner, "BOOBY TRAP!");
    // a = 1 reports coins from the event's value; a = 5 shows the "CURSED" banner.
    const Outcome coins = present(event(EventType::ClosetOpened, 30.0f, 1, me));
    EXPECT_EQ(coins.toasts, std::vector<std::string>{"Closet: 30 coins"});
    const Outcome curse = present(event(EventType::ClosetOpened, 4.0f, 5, 3));
    EXPECT_EQ(curse.banner, "CURSED");
}

TEST_F(Presentation, SpillsWarnOnlyThoseInTheRoom) {
    // The spill's room travels in b; room + 1 is taken to be some other room.
    const int32_t room = app->session->map().roomAt(listener);
    ASSERT_GE(room, 0);
    const Outcome inside = present(event(EventType::SpillStarted, 0.0f, 1, static_cast<uint16_t>(room)));
    EXPECT_EQ(inside.banner, "FIRE!");
    EXPECT_FLOAT_EQ(inside.shake, 0.35f);
    // Outside the room there is no banner and no shake, but the gas sound still plays.
    const Outcome elsewhere = present(event(EventType::SpillStarted, 0.0f, 2, static_cast<uint16_t>(room + 1)));
    EXPECT_EQ(elsewhere.banner, "");
    EXPECT_EQ(elsewhere.shake, 0.0f);
    ASSERT_EQ(elsewhere.sounds.size(), 1u);
    EXPECT_EQ(elsewhere.sounds[0].id, sfx::gas);
}

TEST_F(Presentation, SkillsAndConsumables) {
    // The arc's second number is a length, never a player: the sound comes from the event.
    const Outcome arc = present(event(EventType::ActionUsed, 0.0f, 4, me));
    EXPECT_EQ(arc.beams, 1u);
    ASSERT_EQ(arc.sounds.size(), 1u);
    EXPECT_TRUE(arc.sounds[0].positioned);
    EXPECT_FLOAT_EQ(arc.sounds[0].volume, 0.35f);
    // a = 8 by another player plays nothing and adds no ring.
    EXPECT_TRUE(present(event(EventType::ActionUsed, 0.0f, 8, static_cast<uint16_t>(me + 1))).sounds.empty());
    EXPECT_EQ(present(event(EventType::ActionUsed, 0.0f, 8, static_cast<uint16_t>(me + 1))).rings, 0u);
    // a = 9 by the local player is silent with sound off and plays "denied" with it on.
    EXPECT_TRUE(present(event(EventType::ActionUsed, 0.0f, 9, me), false).sounds.empty());
    EXPECT_EQ(present(event(EventType::ActionUsed, 0.0f, 9, me)).sounds[0].id, sfx::denied);
    // a = 3 with value 150 shakes 0.15 and draws two rings even without sound.
    const Outcome stun = present(event(EventType::ActionUsed, 150.0f, 3, me), false);
    EXPECT_FLOAT_EQ(stun.shake, 0.15f);
    EXPECT_EQ(stun.rings, 2u);
    // a = 5 by another player shows no text and plays at 0.64.
    const Outcome eat = present(event(EventType::ActionUsed, 0.0f, 5, static_cast<uint16_t>(me + 1)));
    EXPECT_EQ(eat.texts, 0u);
    EXPECT_FLOAT_EQ(eat.sounds[0].volume, 0.64f);
    EXPECT_TRUE(present(event(EventType::ActionUsed, 120.0f, 10, me)).sounds.empty());
}

TEST_F(Presentation, HazardPhases) {
    const int32_t room = app->session->map().roomAt(listener);
    // a packs the hazard kind above the low byte, e.g. kRaid << 8 | 1; b is a room, or a player
    // for the portal.
    const Outcome raid = present(event(EventType::HazardNotice, 0.0f, kRaid << 8 | 1, static_cast<uint16_t>(room),
                                       Vec2{listener.x + 5000.0f, listener.y}));
    EXPECT_FLOAT_EQ(raid.shake, 0.85f);  // in the struck room, however far the bombs fall
    EXPECT_FLOAT_EQ(raid.sounds[0].volume, 0.5f);
    // A portal naming the local player toasts "WARPED!" and snaps the camera; for anyone else
    // there is no toast or snap, only a positioned sound.
    const Outcome warped = present(event(EventType::HazardNotice, 1.0f, kPortal << 8 | 2, me));
    EXPECT_EQ(warped.toasts, std::vector<std::string>{"WARPED!"});
    EXPECT_TRUE(warped.snapped);
    const Outcome passer = present(event(EventType::HazardNotice, 1.0f, kPortal << 8 | 2, static_cast<uint16_t>(me + 1)));
    EXPECT_TRUE(passer.toasts.empty());
    EXPECT_FALSE(passer.snapped);
    EXPECT_TRUE(passer.sounds[0].positioned);
    EXPECT_EQ(present(event(EventType::HazardNotice, 0.0f, kWheel << 8 | 3, 6)).banner, "JACKPOT");
    // The breach toast goes only to a listener inside the room named in b.
    EXPECT_TRUE(present(event(EventType::HazardNotice, 0.0f, kBreach << 8 | 4, static_cast<uint16_t>(room + 1))).toasts.empty());
    EXPECT_EQ(present(event(EventType::HazardNotice, 0.0f, kBreach << 8 | 4, static_cast<uint16_t>(room))).toasts,
              std::vector<std::string>{"Breach sealed"});
}

class Alerts : public Presentation {
protected:
    // Replaces the world's hazards and levelState, then resets the local view so the session shows
    // the edits before updateHazardAlert reads it. Returns the callout it left.
    std::string alertWith(std::vector<Hazard> hazards, uint8_t levelState = 0) {
        World& world = app.local().world();
        world.hazards = std::move(hazards);
        world.levelState = levelState;
        app.local().resetView();
        updateHazardAlert(*app, *app->session);
        return app->hud.callout;
    }
    // Fields not set here keep Hazard's defaults.
    Hazard hazard(uint8_t kind, uint8_t phase, int16_t room, Vec2 at, float left) const {
        Hazard h;
        h.kind = kind;
        h.phase = phase;
        h.room = room;
        h.position = at;
        h.timeLeft = left;
        return h;
    }
};

TEST_F(Alerts, TheMostUrgentWarningWins) {
    const int16_t room = static_cast<int16_t>(app->session->map().roomAt(listener));
    const Vec2 near{listener.x + 100.0f, listener.y};
    // No hazard: an empty callout in plain white.
    EXPECT_EQ(alertWith({}), "");
    EXPECT_EQ(app->hud.calloutColor, 0xffffffffu);
    // Times show rounded up. Two meteors at 2.5 s and 0.2 s give "IN 3"; further down, 0.2 s shows
    // 1, 3.2 s shows 4, and -0.5 s shows 0.
    EXPECT_EQ(alertWith({hazard(kMeteor, 0, -1, near, 2.5f), hazard(kMeteor, 0, -1, near, 0.2f)}), "METEOR STRIKE IN 3  -  MOVE!");
    // A raid in another room gives way to the flare.
    EXPECT_EQ(alertWith({hazard(kRaid, 0, static_cast<int16_t>(room + 1), near, 4.0f), hazard(kFlare, 0, -1, near, 0.2f)}),
              "SOLAR FLARE IN 1  -  GET UNDER A DOME OR INTO A TUNNEL");
    EXPECT_EQ(alertWith({hazard(kRaid, 0, room, near, 4.0f)}), "AIR RAID IN 4  -  GET OUT OF THIS ROOM");
    EXPECT_EQ(alertWith({hazard(kBreach, 1, room, near, 4.0f)}), "HULL BREACH  -  FIGHT THE PULL");
    EXPECT_EQ(alertWith({hazard(kFlare, 0, -1, near, -0.5f)}), "SOLAR FLARE IN 0  -  GET UNDER A DOME OR INTO A TUNNEL");
    // The start room always gives cover from a running flare.
    EXPECT_EQ(alertWith({hazard(kFlare, 1, -1, near, 3.2f)}), "SOLAR FLARE  -  STAY UNDER COVER  4");
    // A meteor in phase 1 and a portal in phase 0 give no callout.
    EXPECT_EQ(alertWith({hazard(kMeteor, 1, -1, near, 1.0f), hazard(kPortal, 0, -1, near, 1.0f)}), "");
    // With levelState 1, even a raid in the listener's room gives no callout.
    EXPECT_EQ(alertWith({hazard(kRaid, 0, room, near, 4.0f)}, 1), "");
}

TEST_F(Presentation, StepEffectsComeAtMostOncePerInterval) {
    World& world = app.local().world();
    // Old projectiles are cleared so only the one plasma shot, 50 units to the right and not
    // moving, can give sparks.
    world.projectiles.clear();
    world.spawnProjectile(kWeaponPlasma, Vec2{listener.x + 50.0f, listener.y}, Vec2{0.0f, 0.0f}, 1.0f, 5.0f, 0, me);
    app.local().resetView();
    ASSERT_FALSE(app->session->view().projectiles.empty());
    // Zeroes the effect timer and the effects, then steps `calls` times by dt and counts sparks.
    auto sparksAfter = [&](float dt, int calls) {
        app->effects.clear();
        app->stepEffectsTimer = 0.0f;
        for (int i = 0; i < calls; ++i) stepEffects(*app, *app->session, dt, true);
        return app->effects.sparks.size();
    };
    // At 0.01 s steps, three steps (0.03 s) give one spark and four (0.04 s) give two; at 0.1 s
    // steps, each step gives one.
    EXPECT_EQ(sparksAfter(0.01f, 3), 1u);
    EXPECT_EQ(sparksAfter(0.01f, 4), 2u);
    EXPECT_EQ(sparksAfter(0.1f, 3), 3u);
}

TEST_F(Presentation, ARechargePointHumsHigherAsTheShieldFills) {
    World& world = app.local().world();
    const TileMap& map = world.map;
    ASSERT_FALSE(map.outlets.empty());
    PlayerState& p = app.player();
    // Standing 62 units below the first outlet with the shield a quarter full.
    p.position = Vec2{map.outlets[0].x, map.outlets[0].y + 62.0f};
    p.shield = 0.25f * p.maxShield();
    app.local().resetView();
    sound.played.clear();
    app->rechargeEffectTimer = 0.0f;
    stepEffects(*app, *app->session, 0.01f, true);
    ASSERT_EQ(sound.count(sfx::charge), 1u);
    // The hum's rate grows with the shield's fill: 0.8 + 0.6 × 0.25 = 0.95.
    EXPECT_NEAR(sound.played.back().rate, 0.8f + 0.6f * 0.25f, 1e-4f);
    // The next sparks wait 0.14 s; the title demo's get no sound.
    stepEffects(*app, *app->session, 0.1f, true);
    EXPECT_EQ(sound.count(sfx::charge), 1u);
    stepEffects(*app, *app->session, 0.05f, false);
    EXPECT_EQ(sound.count(sfx::charge), 1u);

    // A shield 0.005 short of full gives no hum and no sparks, even with the timer at zero.
    p.shield = p.maxShield() - 0.005f;
    app.local().resetView();
    app->rechargeEffectTimer = 0.0f;
    app->effects.clear();
    stepEffects(*app, *app->session, 0.01f, true);
    EXPECT_EQ(sound.count(sfx::charge), 1u);
    EXPECT_TRUE(app->effects.sparks.empty());
}

TEST_F(Presentation, ANewLevelAnnouncesItselfOnlyInThePlayersGame) {
    // A toast that must survive the demo's level start and be cleared by the player's.
    app->hud.pushToast("old", 0xffffffff, 5.0f);
    sound.played.clear();
    // With false the level starts quietly: no sound, the toast kept, the camera snapped, and
    // visitedRooms sized to the map's rooms.
    app->onNewLevel(*app->session, false);
    EXPECT_EQ(app->hud.toasts.size(), 1u);
    EXPECT_TRUE(sound.played.empty());
    EXPECT_TRUE(app->cameraSnap);
    EXPECT_EQ(app->visitedRooms.size(), app->session->map().rooms.size());
    // With true the toasts are cleared, the level banner and subtitle shown, and level_start plays
    // once.
    app->onNewLevel(*app->session, true);
    EXPECT_TRUE(app->hud.toasts.empty());
    EXPECT_EQ(app->hud.bannerTitle, "LEVEL 1");
    EXPECT_EQ(app->hud.bannerSubtitle, "THE COMPLEX - fight your way to the boss");
    EXPECT_EQ(sound.count(sfx::level_start), 1u);
}

}  // namespace
