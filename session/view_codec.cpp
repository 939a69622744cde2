/*
 * Encodes a PlayerView into a View message and decodes one back. encodeView writes the header
 * fields, the own player up to its bag code, the bag codes, the rest of the own player with the
 * closets and boss bar, then nine counted lists with the leader id between spills and mines.
 * decodeView reads the same fields in the same order, so a field added to one side must be added
 * to the other at the same place. Decoding goes through ViewReader, which flags non-finite floats
 * and clamps positions, and through counts checked against the bytes left. Out-of-range
 * enumerations are wrapped by remainder and some levels are clamped rather than rejected.
 */
#include "session/view_codec.h"

#include <algorithm>
#include <cmath>

#include "game/loot.h"

namespace vxm {

namespace {

constexpr uint8_t bool8(bool v) { return v ? 1 : 0; }

template <typename T>
constexpr T wrapMod(T value, T n) {
    return static_cast<T>(value % n);
}

// The reader's side of a view. Every float must be finite: a NaN or an infinity has no place in a
// view and would reach integer conversions and loop bounds downstream, so it fails the decode.
class ViewReader {
public:
    explicit ViewReader(ByteReader& r) : r_(r) {}

    // False once the byte reader has failed or any float read through f32() was not finite.
    bool sound() const { return r_.ok() && !bad_; }
    ByteReader& raw() { return r_; }

    uint8_t u8() { return r_.readU8(); }
    uint16_t u16() { return r_.readU16(); }
    uint32_t u32() { return r_.readU32(); }
    // A bad float reads as 0 and decoding goes on; only sound() reports it.
    float f32() {
        const float v = r_.readF32();
        if (!std::isfinite(v)) {
            bad_ = true;
            return 0.0f;
        }
        return v;
    }
    float angle() { return decodeAngle16(r_.readU16()); }
    // f32() runs first, so a NaN, which std::clamp could not hold, is already 0; an infinity also
    // becomes 0 rather than the limit.
    float coordinate() { return std::clamp(f32(), -kMaxViewCoordinate, kMaxViewCoordinate); }
    // Not clamped, unlike position(); readOwnFirstPart applies the range limits afterwards through
    // holdMoveStateInViewRange.
    Vec2 vector() {
        Vec2 v;
        v.x = f32();
        v.y = f32();
        return v;
    }
    Vec2 position() {
        Vec2 p;
        p.x = coordinate();
        p.y = coordinate();
        return p;
    }
    // A u16 count that must fit in the bytes left at its entry size and stay within its limit.
    size_t count(size_t entryBytes, size_t limit) {
        const size_t n = r_.readU16();
        if (n > limit) r_.fail();
        if (!r_.fits(n, entryBytes)) return 0;
        return n;
    }

private:
    ByteReader& r_;
    bool bad_ = false;
};

void writeAngle(ByteWriter& w, float radians) { w.putU16(encodeAngle16(radians)); }

// Written unclamped; the reader holds each coordinate to ±kMaxViewCoordinate.
void writePosition(ByteWriter& w, Vec2 p) {
    w.putF32(p.x);
    w.putF32(p.y);
}

// A list count as sent: a list longer than a u16 can count is cut so that the count and the
// entries written agree.
size_t listCount(size_t size) { return std::min<size_t>(size, 65535); }

// A dash direction is a unit vector; one longer than that is scaled back to unit length. The
// length is taken in double so that huge components cannot overflow it. The tolerance lets a
// direction that was already scaled (and rounded to float) through unchanged the next time.
Vec2 limitToUnit(Vec2 v) {
    const double length = std::sqrt(double(v.x) * v.x + double(v.y) * v.y);
    // (3,4) has length 5 and becomes (0.6,0.8); read again, (0.6,0.8) passes unchanged.
    if (length <= 1.000001) return v;
    return {static_cast<float>(v.x / length), static_cast<float>(v.y / length)};
}

}  // namespace

// Holds position within ±kMaxViewCoordinate per axis, dash direction to at most unit length, dash
// time within 0..kMaxViewDashTime and drift within ±kMaxViewDrift; cooldown and buttons are left
// as they are. Decoded values arrive here finite because f32() replaces non-finite ones with 0.
void holdMoveStateInViewRange(MoveState& m) {
    m.position.x = std::clamp(m.position.x, -kMaxViewCoordinate, kMaxViewCoordinate);
    m.position.y = std::clamp(m.position.y, -kMaxViewCoordinate, kMaxViewCoordinate);
    m.dashDirection = limitToUnit(m.dashDirection);
    m.dashTime = std::clamp(m.dashTime, 0.0f, kMaxViewDashTime);
    m.drift.x = std::clamp(m.drift.x, -kMaxViewDrift, kMaxViewDrift);
    m.drift.y = std::clamp(m.drift.y, -kMaxViewDrift, kMaxViewDrift);
}

namespace {

// Reads the own player's fields up to the bag code in exactly the order encodeView writes them.
void readOwnFirstPart(ViewReader& in, OwnPlayer& own) {
    // Any non-zero byte counts as alive and is stored as exactly 1.
    own.alive = in.u8() != 0 ? 1 : 0;
    MoveState& m = own.movement;
    m.position = in.vector();
    m.dashDirection = in.vector();
    m.dashTime = in.f32();
    m.dashCooldown = in.f32();
    m.prevButtons = in.u8();
    m.drift = in.vector();
    // Position came through vector() unclamped, so all movement limits are applied here together.
    holdMoveStateInViewRange(m);
    own.aim = in.angle();
    own.health = in.f32();
    own.maxHealth = in.f32();
    own.shield = in.f32();
    own.maxShield = in.f32();
    own.weapon = in.u8();
    own.weapons = in.u8();
    for (uint16_t& a : own.ammo) a = in.u16();
    for (float& b : own.buffs) b = in.f32();
    for (uint8_t& s : own.statUps) s = in.u8();
    own.respawnTime = in.f32();
    own.spawnGuard = in.f32();
    own.score = in.u32();
    own.kills = in.u16();
    own.deaths = in.u16();
    own.lastSequence = in.u32();
    // The role byte is reduced mod 3, so 4 becomes 1.
    own.role = wrapMod<uint8_t>(in.u8(), 3);
    own.abilityRecharge = in.f32();
    own.abilityTime = in.f32();
    own.energy = in.f32();
    own.drained = in.f32();
    // Forced into 0.1..4; a non-finite value, already read as 0, becomes 0.1.
    own.speedFactor = std::clamp(in.f32(), 0.1f, 4.0f);
    // Coins travel as the u32 bit pattern of the signed value, so 0xFFFFFFFF comes back as -1.
    own.coins = static_cast<int32_t>(in.u32());
    own.boughtOffers = in.u16();
    for (uint16_t& g : own.gear) g = in.u16();
    own.bagCode = in.u8();
}

// The bag codes, and the supply units the client recomputes from them (they are not sent).
bool readBag(ViewReader& in, OwnPlayer& own) {
    ByteReader& r = in.raw();
    const size_t n = r.readU8();
    // The bag count is a u8. More than kMaxBagCodes codes, or fewer than 2 bytes left per claimed
    // code, ends the whole decode at once.
    if (n > kMaxBagCodes || !r.fits(n, 2)) {
        r.fail();
        return false;
    }
    own.items.resize(n);
    for (uint16_t& code : own.items) code = r.readU16();
    // Rations and cells are summed again from the codes, over supply items only; any supply type
    // other than ration counts as cells, and the sums wrap at 16 bits.
    own.rations = 0;
    own.cells = 0;
    for (uint16_t code : own.items) {
        const Item item = itemFromCode(code);
        if (item.kind != kItemSupplies) continue;
        if (item.supplyType == kSupplyRation)
            own.rations = static_cast<uint16_t>(own.rations + item.supplyCount);
        else
            own.cells = static_cast<uint16_t>(own.cells + item.supplyCount);
    }
    return true;
}

// Reads the own player after the bag, then the closets count and the boss bar, in the writer's
// order.
void readOwnSecondPart(ViewReader& in, PlayerView& view) {
    OwnPlayer& own = view.own;
    for (float& d : own.debuffs) d = in.f32();
    own.skillRecharge = in.f32();
    for (uint8_t& slot : own.actionPowerups) slot = in.u8();
    for (float& c : own.actionRecharge) c = in.f32();
    own.rationTime = in.f32();
    own.cellTime = in.f32();
    for (PowerupLevel& p : own.powerups) {
        p.tier = wrapMod<uint8_t>(in.u8(), 3);
        // Tier wraps mod 3 and level is capped at 10; offers below also raise level 0 to 1.
        p.level = std::min<uint8_t>(in.u8(), 10);
    }
    for (PowerupChoice& c : own.offer) {
        c.powerup = in.u8();
        c.tier = wrapMod<uint8_t>(in.u8(), 3);
        c.level = std::clamp<uint8_t>(in.u8(), 1, 10);
    }
    own.queuedOffers = in.u8();
    view.closets = in.u32();
    BossBar& boss = view.boss;
    boss.present = in.u8() != 0 ? 1 : 0;
    // The boss fields are on the wire only when the flag is set, so it decides whether they are
    // read at all; an absent boss keeps what reset() left.
    if (boss.present) {
        boss.enemyId = in.u16();
        boss.variant = in.u8();
        // Bit 0 is secret and bit 1 enraged; other bits are ignored.
        const uint8_t flags = in.u8();
        boss.secret = bool8(flags & 1);
        boss.enraged = bool8(flags & 2);
        boss.health = in.f32();
        boss.shield = in.f32();
    }
}

}  // namespace

// Clamps to ±32000 and truncates toward zero: 123.9 goes out as 123 and -40000 as -32000.
int16_t encodeVelocity16(float v) {
    // NaN fails both comparisons of std::clamp and would reach the cast; it goes out as 0.
    if (std::isnan(v)) return 0;
    return static_cast<int16_t>(std::trunc(std::clamp(v, -32000.0f, 32000.0f)));
}

// decodeEvent reads these six fields in this order, and the view code uses kEventBytes as the size
// of one event.
void writeEvent(ByteWriter& w, const GameEvent& e) {
    w.putU8(e.type);
    w.putF32(e.x);
    w.putF32(e.y);
    w.putF32(e.value);
    w.putU16(e.a);
    w.putU16(e.b);
}

// Floats are read raw, not through ViewReader, so decodeView checks them for finiteness itself.
GameEvent decodeEvent(ByteReader& r) {
    GameEvent e;
    e.type = r.readU8();
    e.x = r.readF32();
    e.y = r.readF32();
    e.value = r.readF32();
    e.a = r.readU16();
    e.b = r.readU16();
    if (r.ok()) return e;
    // Half an event is no event: nothing of a cut one is kept.
    GameEvent none;
    none.type = 0;
    none.x = 0.0f;
    none.y = 0.0f;
    none.value = 0.0f;
    none.a = 0;
    none.b = 0;
    return none;
}

std::vector<uint8_t> encodeView(const PlayerView& v) {
    // The size given to beginMessage counts a fixed 256 plus the enemies, projectiles and events
    // only.
    ByteWriter w = beginMessage(MessageType::View, 256 + 20 * v.enemies.size() +
                                                       15 * v.projectiles.size() +
                                                       kEventBytes * v.events.size());
    w.putU32(v.tick);
    w.putU32(v.levelsStarted);
    w.putU16(v.level);
    w.putU8(v.levelState);
    w.putF32(v.levelTimer);
    w.putU8(v.savePoint);
    w.putU16(v.playerId);

    const OwnPlayer& own = v.own;
    const MoveState& m = own.movement;
    // Position goes out unclamped; the decoder holds it to range.
    w.putU8(bool8(own.alive != 0));
    writePosition(w, m.position);
    w.putF32(m.dashDirection.x);
    w.putF32(m.dashDirection.y);
    w.putF32(m.dashTime);
    w.putF32(m.dashCooldown);
    w.putU8(static_cast<uint8_t>(m.prevButtons));
    w.putF32(m.drift.x);
    w.putF32(m.drift.y);
    writeAngle(w, own.aim);
    w.putF32(own.health);
    w.putF32(own.maxHealth);
    w.putF32(own.shield);
    w.putF32(own.maxShield);
    w.putU8(own.weapon);
    w.putU8(own.weapons);
    for (uint16_t a : own.ammo) w.putU16(a);
    for (float b : own.buffs) w.putF32(b);
    for (uint8_t s : own.statUps) w.putU8(s);
    w.putF32(own.respawnTime);
    w.putF32(own.spawnGuard);
    w.putU32(own.score);
    w.putU16(own.kills);
    w.putU16(own.deaths);
    w.putU32(own.lastSequence);
    w.putU8(own.role);
    w.putF32(own.abilityRecharge);
    w.putF32(own.abilityTime);
    w.putF32(own.energy);
    w.putF32(own.drained);
    w.putF32(own.speedFactor);
    w.putU32(static_cast<uint32_t>(own.coins));
    w.putU16(own.boughtOffers);
    for (uint16_t g : own.gear) w.putU16(g);
    w.putU8(own.bagCode);

    // Only the first kMaxBagCodes items are sent, keeping the count within the limit readBag
    // enforces.
    const size_t bagCount = std::min(own.items.size(), kMaxBagCodes);
    w.putU8(static_cast<uint8_t>(bagCount));
    for (size_t i = 0; i < bagCount; ++i) w.putU16(own.items[i]);

    for (float d : own.debuffs) w.putF32(d);
    w.putF32(own.skillRecharge);
    for (uint8_t slot : own.actionPowerups) w.putU8(slot);
    for (float c : own.actionRecharge) w.putF32(c);
    w.putF32(own.rationTime);
    w.putF32(own.cellTime);
    for (const PowerupLevel& p : own.powerups) {
        w.putU8(p.tier);
        w.putU8(p.level);
    }
    for (const PowerupChoice& c : own.offer) {
        w.putU8(c.powerup);
        w.putU8(c.tier);
        w.putU8(c.level);
    }
    w.putU8(own.queuedOffers);
    w.putU32(v.closets);
    const bool boss = v.boss.present != 0;
    w.putU8(bool8(boss));
    if (boss) {
        w.putU16(v.boss.enemyId);
        w.putU8(v.boss.variant);
        // Packs secret into bit 0 and enraged into bit 1, the layout readOwnSecondPart unpacks.
        w.putU8(static_cast<uint8_t>(bool8(v.boss.secret != 0) | (bool8(v.boss.enraged != 0) << 1)));
        w.putF32(v.boss.health);
        w.putF32(v.boss.shield);
    }

    // Each list is a u16 count followed by that many fixed-size entries; listCount cuts lists past
    // 65535 so count and entries agree.
    size_t n = listCount(v.players.size());
    w.putU16(static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const ViewPlayer& p = v.players[i];
        w.putU16(p.id);
        writePosition(w, p.position);
        writeAngle(w, p.aim);
        w.putU8(p.health);
        w.putU8(p.shield);
        w.putU8(p.weapon);
        w.putU16(p.flags);
        w.putU8(p.buffs);
        w.putU8(p.colour);
        w.putU8(p.role);
        w.putU16(p.beamTarget);
        w.putU8(p.energy);
        for (uint16_t g : p.gear) w.putU16(g);
        w.putU8(p.bagCode);
    }

    n = listCount(v.enemies.size());
    w.putU16(static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const ViewEnemy& e = v.enemies[i];
        w.putU16(e.id);
        w.putU8(e.kind);
        w.putU8(e.variant);
        writePosition(w, e.position);
        writeAngle(w, e.facing);
        w.putU8(e.health);
        w.putU8(e.shield);
        w.putU8(e.buffs);
        w.putU8(e.flags);
        w.putU16(e.healTarget);
    }

    n = listCount(v.projectiles.size());
    w.putU16(static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const ViewProjectile& p = v.projectiles[i];
        w.putU16(p.id);
        w.putU8(p.kind);
        writePosition(w, p.position);
        // Velocities travel as whole units in int16, sent as the u16 bit pattern.
        w.putU16(static_cast<uint16_t>(encodeVelocity16(p.velocity.x)));
        w.putU16(static_cast<uint16_t>(encodeVelocity16(p.velocity.y)));
    }

    n = listCount(v.pickups.size());
    w.putU16(static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const ViewPickup& p = v.pickups[i];
        w.putU16(p.id);
        w.putU8(p.kind);
        w.putU8(p.sub);
        w.putU16(p.value);
        writePosition(w, p.position);
    }

    n = listCount(v.strikes.size());
    w.putU16(static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const ViewAreaStrike& s = v.strikes[i];
        w.putU16(s.id);
        w.putU8(s.kind);
        writePosition(w, s.position);
        w.putF32(s.radius);
        w.putF32(s.fuse);
        w.putF32(s.duration);
    }

    n = listCount(v.spills.size());
    w.putU16(static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const ViewSpill& s = v.spills[i];
        w.putU8(s.kind);
        w.putU8(s.room);
        writePosition(w, s.origin);
        w.putF32(s.elapsed);
        w.putF32(s.duration);
    }

    // The leader id sits between the spill and mine lists, outside any list.
    w.putU16(v.leader);

    n = listCount(v.mines.size());
    w.putU16(static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const ViewMine& mine = v.mines[i];
        w.putU16(mine.id);
        writePosition(w, mine.position);
        w.putU8(bool8(mine.armed != 0));
    }

    n = listCount(v.hazards.size());
    w.putU16(static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const Hazard& h = v.hazards[i];
        w.putU16(h.id);
        w.putU8(h.kind);
        w.putU8(h.phase);
        w.putU8(h.prize);
        // The room goes out by bit pattern, so -1 is sent as 65535 and decodes to -1 again.
        w.putU16(static_cast<uint16_t>(h.room));
        writePosition(w, h.position);
        writeAngle(w, h.angle);
        w.putF32(h.timeLeft);
        w.putF32(h.phaseLength);
    }

    n = listCount(v.events.size());
    w.putU16(static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) writeEvent(w, v.events[i]);
    return std::move(w.bytes);
}

bool decodeView(ByteReader& r, PlayerView& out) {
    // out is reset first; when false is returned it may hold fields read before the failure, so it
    // must not be used.
    out.reset();
    ViewReader in(r);

    out.tick = in.u32();
    out.levelsStarted = in.u32();
    out.level = in.u16();
    // Only a byte of exactly 1 gives level state 1; any other byte gives 0.
    out.levelState = in.u8() == 1 ? 1 : 0;
    out.levelTimer = in.f32();
    out.savePoint = in.u8();
    out.playerId = in.u16();

    readOwnFirstPart(in, out.own);
    // A bad bag ends the decode at once; other failures are only recorded and reported by sound()
    // at the end.
    if (!readBag(in, out.own)) return false;
    readOwnSecondPart(in, out);

    // Each entry size passed to count() matches the bytes read per entry; an enemy, for example,
    // is 2+1+1+8+2+1+1+1+1+2 = 20.
    size_t n = in.count(34, kMaxViewPlayers);
    out.players.resize(n);
    for (ViewPlayer& p : out.players) {
        p.id = in.u16();
        p.position = in.position();
        p.aim = in.angle();
        p.health = in.u8();
        p.shield = in.u8();
        p.weapon = in.u8();
        p.flags = in.u16();
        p.buffs = in.u8();
        p.colour = in.u8();
        // The role byte wraps mod 3, as for the own player.
        p.role = wrapMod<uint8_t>(in.u8(), 3);
        p.beamTarget = in.u16();
        p.energy = in.u8();
        for (uint16_t& g : p.gear) g = in.u16();
        p.bagCode = in.u8();
    }

    n = in.count(20, kMaxViewEnemies);
    out.enemies.resize(n);
    for (ViewEnemy& e : out.enemies) {
        e.id = in.u16();
        e.kind = in.u8();
        e.variant = in.u8();
        e.position = in.position();
        e.facing = in.angle();
        e.health = in.u8();
        e.shield = in.u8();
        e.buffs = in.u8();
        e.flags = in.u8();
        e.healTarget = in.u16();
    }

    n = in.count(15, kMaxViewProjectiles);
    out.projectiles.resize(n);
    for (ViewProjectile& p : out.projectiles) {
        p.id = in.u16();
        p.kind = in.u8();
        p.position = in.position();
        // The u16 is read back as int16, so 65535 decodes as -1.0.
        p.velocity.x = static_cast<float>(static_cast<int16_t>(in.u16()));
        p.velocity.y = static_cast<float>(static_cast<int16_t>(in.u16()));
    }

    n = in.count(14, kMaxViewPickups);
    out.pickups.resize(n);
    for (ViewPickup& p : out.pickups) {
        p.id = in.u16();
        p.kind = in.u8();
        p.sub = in.u8();
        p.value = in.u16();
        p.position = in.position();
    }

    n = in.count(23, kMaxViewStrikes);
    out.strikes.resize(n);
    for (ViewAreaStrike& s : out.strikes) {
        s.id = in.u16();
        s.kind = in.u8();
        s.position = in.position();
        // Radius and timings are only checked for finiteness, not held to a range.
        s.radius = in.f32();
        s.fuse = in.f32();
        s.duration = in.f32();
    }

    n = in.count(18, kMaxViewSpills);
    out.spills.resize(n);
    for (ViewSpill& s : out.spills) {
        s.kind = in.u8();
        s.room = in.u8();
        s.origin = in.position();
        s.elapsed = in.f32();
        s.duration = in.f32();
    }

    out.leader = in.u16();

    n = in.count(11, kMaxViewMines);
    out.mines.resize(n);
    for (ViewMine& mine : out.mines) {
        mine.id = in.u16();
        mine.position = in.position();
        mine.armed = in.u8() != 0 ? 1 : 0;
    }

    n = in.count(25, kMaxViewHazards);
    out.hazards.resize(n);
    for (Hazard& h : out.hazards) {
        h.id = in.u16();
        // The hazard kind wraps mod 6.
        h.kind = wrapMod<uint8_t>(in.u8(), 6);
        h.phase = in.u8();
        h.prize = in.u8();
        h.room = static_cast<int16_t>(in.u16());
        h.position = in.position();
        h.angle = in.angle();
        h.timeLeft = in.f32();
        h.phaseLength = in.f32();
    }

    n = in.count(kEventBytes, kMaxViewEvents);
    out.events.resize(n);
    for (GameEvent& e : out.events) {
        // Events are read straight from the ByteReader, past the finite check of f32(), so their
        // floats are checked here and a bad one fails the reader.
        e = decodeEvent(r);
        if (!std::isfinite(e.x) || !std::isfinite(e.y) || !std::isfinite(e.value)) r.fail();
    }

    // True only when the reader never failed and every float read through f32() was finite.
    return in.sound();
}

}  // namespace vxm
