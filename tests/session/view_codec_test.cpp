// The view message byte for byte, the reader's conversions, and what it refuses or mends when the
// bytes come from a broken or hostile server.
#include "session/view_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace vxm;

namespace {

using Bytes = std::vector<uint8_t>;

// Builds expected bytes field by field, independently of ByteWriter.
struct Layout {
    // The wire bytes in order; each helper appends and returns the layout so that fields chain as
    // they appear in the message.
    Bytes b;
    Layout& u8(uint32_t v) {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    // Low byte first: the wire is little-endian.
    Layout& u16(uint32_t v) { return u8(v & 0xff).u8((v >> 8) & 0xff); }
    Layout& u32(uint32_t v) { return u16(v & 0xffff).u16(v >> 16); }
    // A float travels as its IEEE-754 bit pattern, copied out with memcpy and written as a
    // little-endian u32.
    Layout& f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    Layout& zeros(size_t n) {
        b.insert(b.end(), n, 0);
        return *this;
    }
    size_t size() const { return b.size(); }
};

// Checks for type 21 first; the && means decodeView never runs on a message of another type.
bool decodeBytes(const Bytes& b, PlayerView& out) {
    ByteReader r(b.data(), b.size());
    return r.type() == 21 && decodeView(r, out);
}

// A view with one entry in every list and a value in every field, each distinct enough that a
// field written to the wrong place shows.
PlayerView sampleView() {
    PlayerView v;
    v.tick = 0x01020304;
    v.levelsStarted = 7;
    v.level = 4;
    v.levelState = 1;
    v.levelTimer = 9.5f;
    v.savePoint = 2;
    v.playerId = 0x0A0B;

    OwnPlayer& o = v.own;
    o.alive = 1;
    o.movement.position = {100.5f, -200.25f};
    o.movement.dashDirection = {0.6f, -0.8f};
    o.movement.dashTime = 0.1f;
    o.movement.dashCooldown = 0.7f;
    o.movement.prevButtons = 3;
    o.movement.drift = {12.0f, -13.0f};
    o.aim = 3.1415927f;
    o.health = 80.0f;
    o.maxHealth = 120.0f;
    o.shield = 10.0f;
    o.maxShield = 60.0f;
    o.weapon = 5;
    o.weapons = 0x23;
    for (int i = 0; i < 8; ++i) o.ammo[i] = static_cast<uint16_t>(100 + i);
    for (int i = 0; i < 6; ++i) o.buffs[i] = 1.0f + i;
    for (int i = 0; i < 5; ++i) o.statUps[i] = static_cast<uint8_t>(i + 1);
    o.respawnTime = 2.5f;
    o.spawnGuard = 1.25f;
    o.score = 123456;
    o.kills = 77;
    o.deaths = 3;
    o.lastSequence = 0xCAFEBABE;
    o.role = 2;
    o.abilityRecharge = 4.0f;
    o.abilityTime = 0.5f;
    o.energy = 66.0f;
    o.drained = 0.25f;
    o.speedFactor = 1.3f;
    o.coins = -5;
    o.boughtOffers = 0x0403;
    o.gear = {0x0081, 0x0102, 0, 0x0203, 0x0304};
    o.bagCode = 0x14;
    // The reader recounts 20 rations and 1 cell from these codes, the same values set below, so
    // writing after a read reproduces the bytes.
    o.items = {0x8050, 0x8005, 0x0081};
    o.rations = 20;
    o.cells = 1;
    o.debuffs = {0.1f, 0.2f, 0.3f};
    o.skillRecharge = 6.0f;
    o.actionPowerups = {7, 255};
    o.actionRecharge = {1.5f, 0.0f};
    o.rationTime = 3.0f;
    o.cellTime = 4.0f;
    for (int i = 0; i < 9; ++i) {
        o.powerups[i].tier = static_cast<uint8_t>(i % 3);
        o.powerups[i].level = static_cast<uint8_t>(i + 1);
    }
    o.offer[0] = {4, 1, 2};
    o.offer[1] = {8, 2, 10};
    o.offer[2] = {255, 0, 1};
    o.queuedOffers = 3;
    v.closets = 0x80000001u;
    // The layout writes six values for these seven, so secret (1) and enraged (0) share the byte
    // after the variant.
    v.boss = {1, 0x0505, 2, 1, 0, 0.75f, 0.5f};

    ViewPlayer p;
    p.id = 0x0A0B;
    p.position = {1.0f, 2.0f};
    p.aim = 0.0f;
    p.health = 200;
    p.shield = 1;
    p.weapon = 3;
    p.flags = 0x0119;
    p.buffs = 0x21;
    p.colour = 6;
    p.role = 1;
    p.beamTarget = 9;
    p.energy = 128;
    p.gear = {1, 2, 3, 4, 5};
    p.bagCode = 0x22;
    v.players.push_back(p);

    ViewEnemy e;
    e.id = 300;
    e.kind = 7;
    e.variant = 1;
    e.position = {-50.0f, 60.0f};
    e.facing = 1.5707964f;
    e.health = 255;
    e.shield = 0;
    e.buffs = 4;
    e.flags = 0x19;
    e.healTarget = 0xFFFF;
    v.enemies.push_back(e);

    v.projectiles.push_back({12, 3, {5.0f, 6.0f}, {40000.0f, -12.9f}});
    v.pickups.push_back({13, 9, 1, 1, {7.0f, 8.0f}});
    v.strikes.push_back({14, 2, {9.0f, 10.0f}, 90.0f, 0.8f, 1.2f});
    v.spills.push_back({2, 17, {11.0f, 12.0f}, 3.5f, 8.0f});
    v.leader = 0x0A0B;
    v.mines.push_back({15, {13.0f, 14.0f}, 1});

    Hazard h;
    h.id = 16;
    h.kind = 4;
    h.phase = 1;
    h.prize = 0;
    // Room -1 is written as 0xFFFF and read back as -1.
    h.room = -1;
    h.position = {15.0f, 16.0f};
    // A tiny negative angle wraps round to the top of the range, 65535, not to 0.
    h.angle = -0.0001f;
    h.timeLeft = 2.0f;
    h.phaseLength = 4.0f;
    v.hazards.push_back(h);

    GameEvent ev;
    ev.type = 22;
    ev.x = 17.0f;
    ev.y = 18.0f;
    ev.value = 25.0f;
    ev.a = 1;
    ev.b = 0x0A0B;
    v.events.push_back(ev);
    return v;
}

// The sample's bytes, written out field by field in wire order.
Bytes sampleLayout() {
    // Each size check marks a section boundary, so a length error points to its section.
    const PlayerView v = sampleView();
    const OwnPlayer& o = v.own;
    Layout l;
    l.u8(21);
    // Header: tick u32, levels started u32, level u16, level state u8, timer f32, save point u8
    // and player id u16, 18 bytes in all.
    l.u32(0x01020304).u32(7).u16(4).u8(1).f32(9.5f).u8(2).u16(0x0A0B);
    EXPECT_EQ(l.size(), 1u + 18);
    l.u8(1).f32(100.5f).f32(-200.25f).f32(0.6f).f32(-0.8f).f32(0.1f).f32(0.7f).u8(3).f32(12.0f).f32(-13.0f);
    // Aim π is half a turn, because angles go out as u16 with 65536 standing for a full turn.
    l.u16(32768);
    l.f32(80.0f).f32(120.0f).f32(10.0f).f32(60.0f).u8(5).u8(0x23);
    for (int i = 0; i < 8; ++i) l.u16(100 + i);
    for (int i = 0; i < 6; ++i) l.f32(1.0f + i);
    for (int i = 0; i < 5; ++i) l.u8(i + 1);
    l.f32(2.5f).f32(1.25f).u32(123456).u16(77).u16(3).u32(0xCAFEBABE).u8(2);
    // Coins -5 as a 32-bit two's-complement value.
    l.f32(4.0f).f32(0.5f).f32(66.0f).f32(0.25f).f32(1.3f).u32(0xFFFFFFFB).u16(0x0403);
    for (uint16_t g : o.gear) l.u16(g);
    l.u8(0x14);
    // The own block up to and including the worn bag is 157 bytes, which puts the bag count at
    // kBagCount.
    EXPECT_EQ(l.size(), 1u + 18 + 157);
    // The bag count byte comes first, then one u16 for each item code.
    l.u8(3).u16(0x8050).u16(0x8005).u16(0x0081);
    const size_t second = l.size();
    l.f32(0.1f).f32(0.2f).f32(0.3f).f32(6.0f).u8(7).u8(255).f32(1.5f).f32(0.0f).f32(3.0f).f32(4.0f);
    for (int i = 0; i < 9; ++i) l.u8(i % 3).u8(i + 1);
    l.u8(4).u8(1).u8(2).u8(8).u8(2).u8(10).u8(255).u8(0).u8(1).u8(3).u32(0x80000001u);
    l.u8(1).u16(0x0505).u8(2).u8(1).f32(0.75f).f32(0.5f);
    // Debuffs to cell time take 34, powerups 18, offers 9, queued 1, closets 4 and the boss 13,
    // for 79 bytes.
    EXPECT_EQ(l.size() - second, 79u);

    size_t start = l.size();
    // Every list begins with a u16 count; a player entry is 34 bytes.
    l.u16(1).u16(0x0A0B).f32(1.0f).f32(2.0f).u16(0).u8(200).u8(1).u8(3).u16(0x0119).u8(0x21).u8(6).u8(1);
    l.u16(9).u8(128).u16(1).u16(2).u16(3).u16(4).u16(5).u8(0x22);
    EXPECT_EQ(l.size() - start, 2u + 34);
    start = l.size();
    // Facing π/2 is a quarter turn, 16384.
    l.u16(1).u16(300).u8(7).u8(1).f32(-50.0f).f32(60.0f).u16(16384).u8(255).u8(0).u8(4).u8(0x19).u16(0xFFFF);
    EXPECT_EQ(l.size() - start, 2u + 20);
    start = l.size();
    l.u16(1).u16(12).u8(3).f32(5.0f).f32(6.0f).u16(32000).u16(0xFFF4);  // 40000 -> 32000, -12.9 -> -12
    EXPECT_EQ(l.size() - start, 2u + 15);
    start = l.size();
    l.u16(1).u16(13).u8(9).u8(1).u16(1).f32(7.0f).f32(8.0f);
    EXPECT_EQ(l.size() - start, 2u + 14);
    start = l.size();
    l.u16(1).u16(14).u8(2).f32(9.0f).f32(10.0f).f32(90.0f).f32(0.8f).f32(1.2f);
    EXPECT_EQ(l.size() - start, 2u + 23);
    start = l.size();
    l.u16(1).u8(2).u8(17).f32(11.0f).f32(12.0f).f32(3.5f).f32(8.0f);
    EXPECT_EQ(l.size() - start, 2u + 18);
    // The leader id sits between the spills and the mines.
    l.u16(0x0A0B);
    start = l.size();
    l.u16(1).u16(15).f32(13.0f).f32(14.0f).u8(1);
    EXPECT_EQ(l.size() - start, 2u + 11);
    start = l.size();
    l.u16(1).u16(16).u8(4).u8(1).u8(0).u16(0xFFFF).f32(15.0f).f32(16.0f).u16(65535).f32(2.0f).f32(4.0f);
    EXPECT_EQ(l.size() - start, 2u + 25);
    start = l.size();
    // Events come last in the message.
    l.u16(1).u8(22).f32(17.0f).f32(18.0f).f32(25.0f).u16(1).u16(0x0A0B);
    EXPECT_EQ(l.size() - start, 2u + kEventBytes);
    return l.b;
}

// Offset of a field within the whole message (type byte at 0).
constexpr size_t kOwnAt = 1 + 18;
// kOwnAt skips the type byte and the 18-byte header. Position follows the alive byte, and each
// offset below adds the widths of the own-block fields before it.
constexpr size_t kOwnPositionX = kOwnAt + 1;
constexpr size_t kOwnDashDirX = kOwnAt + 9;
constexpr size_t kOwnDashTime = kOwnAt + 17;
constexpr size_t kOwnDriftX = kOwnAt + 26;
// 1 alive + 33 movement + 2 aim + 16 health and shield + 2 weapon bytes + 16 ammo + 24 buffs + 5
// stat-ups + 8 respawn and guard + 4 score + 4 kills and deaths + 4 sequence = 119.
constexpr size_t kOwnRole = kOwnAt + 119;
// After the role byte come four f32s (ability recharge, ability time, energy, drained), so 120 +
// 16 = 136.
constexpr size_t kOwnSpeed = kOwnAt + 136;
// Speed 4, coins 4, bought offers 2, five gear codes 10 and the bag code 1 bring 136 to 157.
constexpr size_t kBagCount = kOwnAt + 157;

// Copies the host's float bytes, which match the wire only on a little-endian host.
void putF32At(Bytes& b, size_t at, float v) { std::memcpy(&b[at], &v, 4); }

}  // namespace

// Every field at its default, and every list count zero.
TEST(ViewLayout, EmptyViewIs264BytesOfDefaults) {
    Layout l;
    l.u8(21).zeros(8).u16(1).zeros(8);                       // header, level 1
    l.zeros(40).f32(1.0f).f32(0.0f).f32(1.0f).u8(0).u8(1);  // alive .. max shield, weapons 1
    l.zeros(16 + 24 + 5 + 8 + 4 + 4 + 4 + 1 + 16);          // ammo .. drained time
    l.f32(1.0f).zeros(4 + 2 + 10 + 1);                       // speed factor .. worn bag
    l.u8(0);                                                 // bag count
    l.zeros(16).u8(255).u8(255).zeros(8 + 8 + 18);           // debuffs .. powerups
    // Three empty offers, each with powerup 255, tier 0 and level 1.
    l.u8(255).u8(0).u8(1).u8(255).u8(0).u8(1).u8(255).u8(0).u8(1);
    l.u8(0).u32(0).u8(0);                                    // queued, closets, no boss
    l.zeros(6 * 2 + 2 + 3 * 2);                              // counts and the leader
    ASSERT_EQ(l.size(), kEmptyViewBytes);
    EXPECT_EQ(encodeView(PlayerView{}), l.b);

    // Items placed before decoding are gone afterwards, because the reader replaces the whole
    // view.
    PlayerView back;
    back.own.items = {1, 2};
    ASSERT_TRUE(decodeBytes(l.b, back));
    EXPECT_TRUE(back.own.items.empty());
    EXPECT_EQ(back.level, 1);
    EXPECT_EQ(back.own.maxHealth, 1.0f);
    EXPECT_EQ(back.own.offer[1].powerup, 255);
    EXPECT_EQ(back.own.actionPowerups[0], 255);
}

TEST(ViewLayout, FullViewMatchesTheLayoutAndReadsBack) {
    const PlayerView v = sampleView();
    const Bytes expected = sampleLayout();
    EXPECT_EQ(encodeView(v), expected);

    PlayerView back;
    ASSERT_TRUE(decodeBytes(expected, back));
    EXPECT_EQ(back.tick, v.tick);
    EXPECT_EQ(back.levelState, 1);
    EXPECT_EQ(back.levelTimer, 9.5f);
    EXPECT_EQ(back.playerId, 0x0A0B);
    EXPECT_EQ(back.own.movement.position.y, -200.25f);
    EXPECT_EQ(back.own.movement.dashDirection.y, -0.8f);
    EXPECT_EQ(back.own.movement.prevButtons, 3u);
    EXPECT_EQ(back.own.movement.drift.x, 12.0f);
    EXPECT_FLOAT_EQ(back.own.aim, 3.1415927f);
    EXPECT_EQ(back.own.ammo[7], 107);
    EXPECT_EQ(back.own.buffs[5], 6.0f);
    EXPECT_EQ(back.own.statUps[4], 5);
    EXPECT_EQ(back.own.lastSequence, 0xCAFEBABEu);
    EXPECT_EQ(back.own.role, 2);
    EXPECT_EQ(back.own.speedFactor, 1.3f);
    EXPECT_EQ(back.own.coins, -5);
    EXPECT_EQ(back.own.gear[4], 0x0304);
    EXPECT_EQ(back.own.items, v.own.items);
    EXPECT_EQ(back.own.rations, 20);
    EXPECT_EQ(back.own.cells, 1);
    EXPECT_EQ(back.own.debuffs[2], 0.3f);
    EXPECT_EQ(back.own.actionPowerups[0], 7);
    EXPECT_EQ(back.own.powerups[8].tier, 2);
    EXPECT_EQ(back.own.powerups[8].level, 9);
    EXPECT_EQ(back.own.offer[1].powerup, 8);
    EXPECT_EQ(back.own.offer[1].level, 10);
    EXPECT_EQ(back.own.queuedOffers, 3);
    EXPECT_EQ(back.closets, 0x80000001u);
    EXPECT_EQ(back.boss.enemyId, 0x0505);
    EXPECT_EQ(back.boss.secret, 1);
    EXPECT_EQ(back.boss.enraged, 0);
    EXPECT_EQ(back.boss.shield, 0.5f);
    ASSERT_EQ(back.players.size(), 1u);
    EXPECT_EQ(back.players[0].flags, 0x0119);
    EXPECT_EQ(back.players[0].bagCode, 0x22);
    ASSERT_EQ(back.enemies.size(), 1u);
    EXPECT_EQ(back.enemies[0].healTarget, 0xFFFF);
    EXPECT_FLOAT_EQ(back.enemies[0].facing, 1.5707964f);
    ASSERT_EQ(back.projectiles.size(), 1u);
    EXPECT_EQ(back.projectiles[0].velocity.x, 32000.0f);
    EXPECT_EQ(back.projectiles[0].velocity.y, -12.0f);
    EXPECT_EQ(back.pickups.at(0).value, 1);
    EXPECT_EQ(back.strikes.at(0).duration, 1.2f);
    EXPECT_EQ(back.spills.at(0).room, 17);
    EXPECT_EQ(back.leader, 0x0A0B);
    EXPECT_EQ(back.mines.at(0).armed, 1);
    ASSERT_EQ(back.hazards.size(), 1u);
    EXPECT_EQ(back.hazards[0].room, -1);
    EXPECT_EQ(back.hazards[0].kind, 4);
    EXPECT_EQ(back.hazards[0].phaseLength, 4.0f);
    ASSERT_EQ(back.events.size(), 1u);
    EXPECT_EQ(back.events[0].type, 22);
    EXPECT_EQ(back.events[0].value, 25.0f);
    EXPECT_EQ(back.events[0].b, 0x0A0B);

    // Writing what was read gives the same bytes: nothing is lost or moved on the way round.
    EXPECT_EQ(encodeView(back), expected);
}

// The writer keeps at most 16 item codes. When 20 go in, 16 codes (32 bytes) are written, and the
// reader recounts cells from what arrived.
TEST(ViewLayout, WriterCutsTheBagAndReaderRecountsSupplies) {
    PlayerView v;
    for (int i = 0; i < 20; ++i) v.own.items.push_back(0x8005);  // one shield cell each
    const Bytes b = encodeView(v);
    EXPECT_EQ(b[kBagCount], 16);
    EXPECT_EQ(b.size(), kEmptyViewBytes + 32);
    PlayerView back;
    ASSERT_TRUE(decodeBytes(b, back));
    EXPECT_EQ(back.own.items.size(), 16u);
    EXPECT_EQ(back.own.cells, 16);
    EXPECT_EQ(back.own.rations, 0);

    // Invalid supply codes count for nothing.
    PlayerView odd;
    // Only 0x8050, the code the sample uses for its 20 rations, adds anything.
    odd.own.items = {0x8000, 0x8052, 0x8054, 0x8050};
    ASSERT_TRUE(decodeBytes(encodeView(odd), back));
    EXPECT_EQ(back.own.rations, 20);
    EXPECT_EQ(back.own.cells, 0);
}

// Each patched byte is outside its field's range; the reader clamps or replaces the value rather
// than refusing the message.
TEST(ViewReader, OutOfRangeBytesAreMended) {
    Bytes b = sampleLayout();
    // Header offset 10 comes after tick 4, levels started 4 and level 2.
    b[1 + 10] = 2;             // level state
    b[kOwnAt] = 9;             // alive
    b[kOwnRole] = 5;           // role
    // The speed factor is held to 0.1..4, as this case and the zero case below show.
    putF32At(b, kOwnSpeed, 10.0f);
    // Past the bag count, 3 item codes (6 bytes) and 34 bytes of debuffs to cell time reach the
    // first powerup's tier.
    const size_t powerups = kBagCount + 1 + 6 + 34;
    b[powerups] = 5;           // tier
    b[powerups + 1] = 12;      // level
    // After 18 bytes of powerups come offers of 3 bytes each: +2 is the first offer's level and +5
    // the second's. Levels are held to 1..10 and tiers to at most 2.
    b[powerups + 18 + 2] = 0;  // offered level
    b[powerups + 18 + 5] = 11;
    PlayerView back;
    ASSERT_TRUE(decodeBytes(b, back));
    EXPECT_EQ(back.levelState, 0);
    EXPECT_EQ(back.own.alive, 1);
    EXPECT_EQ(back.own.role, 2);
    EXPECT_EQ(back.own.speedFactor, 4.0f);
    EXPECT_EQ(back.own.powerups[0].tier, 2);
    EXPECT_EQ(back.own.powerups[0].level, 10);
    EXPECT_EQ(back.own.offer[0].level, 1);
    EXPECT_EQ(back.own.offer[1].level, 10);

    putF32At(b, kOwnSpeed, 0.0f);
    ASSERT_TRUE(decodeBytes(b, back));
    EXPECT_EQ(back.own.speedFactor, 0.1f);

    PlayerView v = sampleView();
    v.hazards[0].kind = 7;
    v.players[0].role = 4;
    ASSERT_TRUE(decodeBytes(encodeView(v), back));
    EXPECT_EQ(back.hazards[0].kind, 1);
    EXPECT_EQ(back.players[0].role, 1);
}

// Fields that drive movement prediction are clamped to limits rather than refused.
TEST(ViewReader, MovementThatDrivesPredictionIsHeldInRange) {
    Bytes b = sampleLayout();
    putF32At(b, kOwnPositionX, 1e30f);
    putF32At(b, kOwnPositionX + 4, -1e30f);
    // A 3:4 direction of any size is scaled back to unit length, 0.6 and 0.8.
    putF32At(b, kOwnDashDirX, 3.0e30f);
    putF32At(b, kOwnDashDirX + 4, 4.0e30f);
    putF32At(b, kOwnDashTime, 1e9f);
    putF32At(b, kOwnDriftX, -1e12f);
    PlayerView back;
    ASSERT_TRUE(decodeBytes(b, back));
    const MoveState& m = back.own.movement;
    EXPECT_EQ(m.position.x, kMaxViewCoordinate);
    EXPECT_EQ(m.position.y, -kMaxViewCoordinate);
    EXPECT_NEAR(m.dashDirection.x, 0.6f, 1e-6f);
    EXPECT_NEAR(m.dashDirection.y, 0.8f, 1e-6f);
    EXPECT_EQ(m.dashTime, kMaxViewDashTime);
    EXPECT_EQ(m.drift.x, -kMaxViewDrift);

    // A negative dash time is raised to 0.
    putF32At(b, kOwnDashTime, -3.0f);
    ASSERT_TRUE(decodeBytes(b, back));
    EXPECT_EQ(back.own.movement.dashTime, 0.0f);

    // Other entities' positions are held to the same range.
    PlayerView far = sampleView();
    far.enemies[0].position = {5e20f, -5e20f};
    far.hazards[0].position = {-5e20f, 1.0f};
    ASSERT_TRUE(decodeBytes(encodeView(far), back));
    EXPECT_EQ(back.enemies[0].position.x, kMaxViewCoordinate);
    EXPECT_EQ(back.hazards[0].position.x, -kMaxViewCoordinate);
}

// A NaN or infinity in any of these fields makes the whole message fail. The writer passes such
// values through, so each spoiled view is encoded and then refused on reading.
TEST(ViewReader, NonFiniteFloatsAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        void (*spoil)(PlayerView&, float);
    };
    const Case cases[] = {
        {"level timer", [](PlayerView& v, float f) { v.levelTimer = f; }},
        {"own position", [](PlayerView& v, float f) { v.own.movement.position.x = f; }},
        {"dash direction", [](PlayerView& v, float f) { v.own.movement.dashDirection.y = f; }},
        {"drift", [](PlayerView& v, float f) { v.own.movement.drift.y = f; }},
        {"speed factor", [](PlayerView& v, float f) { v.own.speedFactor = f; }},
        {"buff", [](PlayerView& v, float f) { v.own.buffs[3] = f; }},
        {"cell time", [](PlayerView& v, float f) { v.own.cellTime = f; }},
        {"boss health", [](PlayerView& v, float f) { v.boss.health = f; }},
        {"player position", [](PlayerView& v, float f) { v.players[0].position.y = f; }},
        {"strike radius", [](PlayerView& v, float f) { v.strikes[0].radius = f; }},
        {"spill duration", [](PlayerView& v, float f) { v.spills[0].duration = f; }},
        {"mine position", [](PlayerView& v, float f) { v.mines[0].position.x = f; }},
        {"hazard time", [](PlayerView& v, float f) { v.hazards[0].timeLeft = f; }},
        {"event value", [](PlayerView& v, float f) { v.events[0].value = f; }},
        {"event x", [](PlayerView& v, float f) { v.events[0].x = f; }},
    };
    for (const Case& c : cases) {
        for (float bad : {nan, inf, -inf}) {
            PlayerView v = sampleView();
            c.spoil(v, bad);
            PlayerView back;
            EXPECT_FALSE(decodeBytes(encodeView(v), back)) << c.what << " " << bad;
        }
    }
}

TEST(ViewReader, EveryTruncationFailsAndTrailingBytesAreIgnored) {
    const Bytes full = sampleLayout();
    PlayerView back;
    // Every shorter prefix must fail, down to the type byte alone; the ASSERT stops at the first
    // cut that decodes.
    for (size_t n = 1; n < full.size(); ++n) {
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        ASSERT_FALSE(decodeBytes(cut, back)) << "cut at " << n;
    }
    // Extra bytes after the events are left unread.
    Bytes longer = full;
    longer.insert(longer.end(), {1, 2, 3});
    EXPECT_TRUE(decodeBytes(longer, back));
    EXPECT_EQ(back.events.size(), 1u);

    // Three hazards and no events: the hazards are followed only by the event count.
    PlayerView v;
    v.hazards.resize(3);
    const Bytes threeHazards = encodeView(v);
    // Each hazard entry is 25 bytes, so 3 × 25 = 75, and no event bytes follow the zero count.
    EXPECT_EQ(threeHazards.size(), kEmptyViewBytes + 75);
    ASSERT_TRUE(decodeBytes(threeHazards, back));
    EXPECT_EQ(back.hazards.size(), 3u);
}

// Counts are checked against their limits even when every byte they claim is present.
TEST(ViewReader, CountsMustFitTheBytesAndTheirLimits) {
    PlayerView back;
    Bytes bag = encodeView(PlayerView{});
    // 17 exceeds the 16 codes the writer ever sends.
    bag[kBagCount] = 17;
    bag.insert(bag.begin() + kBagCount + 1, 34, 0);  // 17 codes really follow
    EXPECT_FALSE(decodeBytes(bag, back));

    // An event count that claims more entries than the bytes hold.
    Bytes events = encodeView(sampleView());
    // The event count's u16 sits just before the sample's single 17-byte event.
    const size_t eventCount = events.size() - 2 - kEventBytes;
    events[eventCount] = 2;
    EXPECT_FALSE(decodeBytes(events, back));
    events[eventCount] = 0xFF;
    events[eventCount + 1] = 0xFF;
    // 0xFFFF claims 65535 events, needing far more bytes than remain.
    EXPECT_FALSE(decodeBytes(events, back));

    // More hazards than any level runs, every byte present: refused.
    PlayerView many;
    many.hazards.resize(kMaxViewHazards + 1);
    EXPECT_FALSE(decodeBytes(encodeView(many), back));
    // Exactly the limit is accepted.
    many.hazards.resize(kMaxViewHazards);
    EXPECT_TRUE(decodeBytes(encodeView(many), back));
}

// The event is 17 bytes: type 1, three f32s 12, and two u16s 4. The leading 0 is the byte
// ByteWriter(0) starts with.
TEST(ViewEvents, EventIsSeventeenBytesAndAFailedReaderGivesZeros) {
    GameEvent e;
    e.type = 5;
    e.x = 1.5f;
    e.y = -2.0f;
    e.value = 30.0f;
    e.a = 2;
    e.b = 0x0102;
    ByteWriter w(0);
    writeEvent(w, e);
    const Bytes expected = Layout{}.u8(0).u8(5).f32(1.5f).f32(-2.0f).f32(30.0f).u16(2).u16(0x0102).b;
    EXPECT_EQ(w.bytes, expected);
    EXPECT_EQ(w.bytes.size(), 1 + kEventBytes);

    ByteReader r(w.bytes.data(), w.bytes.size());
    const GameEvent back = decodeEvent(r);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(back.type, 5);
    EXPECT_EQ(back.y, -2.0f);
    EXPECT_EQ(back.b, 0x0102);

    // One byte short: the reader reports failure, and the event comes back all zeros rather than
    // partly filled.
    ByteReader shortReader(w.bytes.data(), w.bytes.size() - 1);
    const GameEvent cut = decodeEvent(shortReader);
    EXPECT_FALSE(shortReader.ok());
    EXPECT_EQ(cut.type, 0);
    EXPECT_EQ(cut.x, 0.0f);
    EXPECT_EQ(cut.b, 0);
}

// Velocities are clamped to ±32000 and truncated toward zero, and NaN becomes 0.
TEST(ViewEvents, VelocityQuantisation) {
    EXPECT_EQ(encodeVelocity16(40000.0f), 32000);
    EXPECT_EQ(encodeVelocity16(-40000.0f), -32000);
    EXPECT_EQ(encodeVelocity16(-12.9f), -12);
    EXPECT_EQ(encodeVelocity16(12.9f), 12);
    EXPECT_EQ(encodeVelocity16(std::nanf("")), 0);
}

// reset empties every list while keeping its allocation and restores the defaults, so the result
// encodes exactly like a new view.
TEST(PlayerViewRecord, ResetRestoresDefaultsAndKeepsStorage) {
    PlayerView v = sampleView();
    v.enemies.resize(500);
    v.own.items.resize(40);
    const size_t enemyCapacity = v.enemies.capacity();
    const size_t itemCapacity = v.own.items.capacity();
    v.reset();
    EXPECT_TRUE(v.enemies.empty());
    EXPECT_TRUE(v.players.empty());
    EXPECT_TRUE(v.events.empty());
    EXPECT_TRUE(v.own.items.empty());
    EXPECT_EQ(v.enemies.capacity(), enemyCapacity);
    EXPECT_EQ(v.own.items.capacity(), itemCapacity);
    EXPECT_EQ(v.level, 1);
    EXPECT_EQ(v.own.alive, 0);
    EXPECT_EQ(v.own.speedFactor, 1.0f);
    EXPECT_EQ(v.own.weapons, 1);
    EXPECT_EQ(v.boss.present, 0);
    EXPECT_EQ(v.closets, 0u);
    EXPECT_EQ(encodeView(v), encodeView(PlayerView{}));
}
