// Making and dropping the sessions that run in the client's own process: the bot-played title
// demo behind the menus, the player's single player game with its development starts (--god,
// --warp and the game side of --show), and leaving a game.
#include <algorithm>
#include <cmath>

#include "client/client_app.h"
#include "client/game_start.h"
#include "game/content.h"
#include "session/run_seed.h"
#include "session/text.h"
#include "world/level_theme.h"

namespace {

// Index into map.rooms of main-path entry i, the last entry when the path is shorter; -1 for a
// level without a path.
int32_t mainPathRoom(const TileMap& map, size_t i) {
    // A path-less level returns before `mainPath.size() - 1` could wrap around to the largest
    // size_t.
    if (map.mainPath.empty()) return -1;
    // Indexes past the end fall back to the last entry: with a path of 2 entries, asking for entry
    // 2 reads index 1.
    const int32_t room = map.mainPath[std::min(i, map.mainPath.size() - 1)];
    // A path entry that is negative or not below rooms.size() also gives -1, so callers only need
    // to check for a negative result before indexing map.rooms.
    return room >= 0 && static_cast<size_t>(room) < map.rooms.size() ? room : -1;
}

Vec2 add(Vec2 a, float dx, float dy) { return {a.x + dx, a.y + dy}; }

// Leading decimal digits, held at INT32_MAX.
int32_t leadingNumber(const std::string& text) {
    // The running value is 64-bit, so `n * 10 + digit` cannot overflow before the clamp: the
    // largest step is INT32_MAX * 10 + 9.
    int64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        // Stops at the first non-digit. "12ab" gives 12, an empty string gives 0, and any run of
        // more than ten digits stays at INT32_MAX.
        n = std::min<int64_t>(n * 10 + (c - '0'), INT32_MAX);
    }
    return static_cast<int32_t>(n);
}

// Where the terminal warp lands: in front of the supply terminal, or where the player stands on a
// level without one.
Vec2 terminalTarget(const TileMap& map, Vec2 fallback) {
    // The terminal target sits 46 units below terminalPos on the y axis.
    return map.hasTerminal ? add(map.terminalPos, 0.0f, 46.0f) : fallback;
}

// A full set of gear to try the terminal and the panels with.
void giveGearKit(World& world, uint16_t playerId, Vec2 at) {
    PlayerState* p = world.findPlayer(playerId);
    // A missing player gets no gear, coins or supplies.
    if (!p) return;
    p->coins = 400;
    p->bag = Bag{12, 2};
    static constexpr GearItem kKit[10] = {
        {1, 1, 0, 6, 0, 0}, {0, 2, 0, 9, 5, 0}, {4, 0, 0, 3, 0, 0}, {2, 1, 0, 5, 0, 0}, {1, 2, 0, 7, 1, 0},
        {0, 0, 1, 2, 0, 0}, {4, 1, 2, 4, 0, 0}, {2, 0, 1, 1, 0, 0}, {3, 1, 0, 6, 0, 0}, {3, 0, 2, 2, 0, 0},
    };
    // Every item in the kit is given with kFromTerminal at the same point `at`, one after another
    // in table order.
    for (const GearItem& g : kKit) world.giveGear(*p, g, kFromTerminal, at);
    world.giveItem(*p, Item::fromBag(Bag{8, 1}), kFromTerminal, at);
    world.addSupplies(*p, kSupplyRation, 14);
    // None of these gifts shows a pickup text.
    world.takeEvents();
}

// The point a warp starts the player at, with what the warp adds to the world on the way.
Vec2 warpTarget(World& world, uint16_t playerId, const std::string& warp) {
    const TileMap& map = world.map;
    const PlayerState* p = world.findPlayer(playerId);
    // `here` is the fallback for every warp whose target cannot be found, and the origin when the
    // player is missing.
    const Vec2 here = p ? p->position : Vec2{};
    if (warp == "boss") {
        // A lastRoom that is negative or past the room list leaves the player where they stand.
        if (map.lastRoom < 0 || static_cast<size_t>(map.lastRoom) >= map.rooms.size()) return here;
        return add(roomCentre(map.rooms[static_cast<size_t>(map.lastRoom)]), 0.0f, 220.0f);
    }
    if (warp == "secret") {
        if (map.secretRoom < 0 || static_cast<size_t>(map.secretRoom) >= map.rooms.size()) return here;
        return add(roomCentre(map.rooms[static_cast<size_t>(map.secretRoom)]), 0.0f, 200.0f);
    }
    if (warp == "dark") {
        for (const Room& r : map.rooms) {
            // The first dark room in map.rooms order wins, and the player stands at its entry
            // cell. With no dark room the player stays put.
            if (r.dark) return cellCentre(r.entryCol, r.entryRow);
        }
        return here;
    }
    if (warp == "shop" || warp == "closet") {
        Vec2 target = terminalTarget(map, here);
        // The closet warp overrides the terminal target only when the map has a closet; otherwise
        // it falls back to the terminal, or to `here`.
        if (warp == "closet" && !map.closets.empty()) target = Vec2{map.closets[0].x, map.closets[0].y + 40.0f};
        // Both warps hand over the same gear kit, dropped at the chosen target.
        giveGearKit(world, playerId, target);
        return target;
    }
    if (warp == "mines") {
        // Main path entry 1, clamped to the last entry on a one-room path.
        const int32_t room = mainPathRoom(map, 1);
        if (room < 0) return here;
        const Vec2 c = roomCentre(map.rooms[static_cast<size_t>(room)]);
        static constexpr Vec2 kOffsets[3] = {{-60.0f, 20.0f}, {40.0f, -70.0f}, {110.0f, 60.0f}};
        for (uint16_t i = 0; i < 3; ++i) {
            Mine m;
            // The three mines get ids 900, 901 and 902 and fixed offsets around the room centre.
            m.id = static_cast<uint16_t>(900 + i);
            m.position = add(c, kOffsets[i].x, kOffsets[i].y);
            m.fuse = -1.0f;
            m.exploded = 0;
            world.mines.push_back(m);
        }
        // The player lands 150 units left of the centre and 30 below it, further left than any of
        // the mines (offsets -60, 40 and 110).
        return add(c, -150.0f, 30.0f);
    }
    if (warp == "fire" || warp == "gas") {
        const int32_t room = mainPathRoom(map, 2);
        if (room < 0) return here;
        const Vec2 c = roomCentre(map.rooms[static_cast<size_t>(room)]);
        // The spill starts 70 right and 40 below the centre of main path entry 2; the warp name
        // picks fire or gas.
        world.startSpill(room, add(c, 70.0f, 40.0f), warp == "fire" ? kSpillFire : kSpillGas);
        // The player is fetched again by id and made invincible for this warp.
        if (PlayerState* q = world.findPlayer(playerId)) q->invincible = 1;
        return c;
    }
    // Any warp starting with a digit picks a save point by its leading number. "3x" picks index 3;
    // "99" on a map with 4 save points is clamped to index 3.
    if (!warp.empty() && warp[0] >= '0' && warp[0] <= '9') {
        if (map.savePoints.empty()) return here;
        const size_t n = std::min(static_cast<size_t>(leadingNumber(warp)), map.savePoints.size() - 1);
        return Vec2{map.savePoints[n].x, map.savePoints[n].y};
    }
    // Unknown names end up here, and so do the showcase names ("gallery" and the rest): those keep
    // the player's own position.
    return here;
}

// Adds a showcase model; nullptr when it could not be added. Pointers into the player list go
// stale with every add, so callers look players up again afterwards.
PlayerState* addModel(World& world, const std::string& name) {
    const uint16_t id = world.addPlayer(name, 0);
    PlayerState* m = world.findPlayer(id);
    // The guard time is zeroed so the model is shown without it.
    if (m) m->spawnGuard = 0.0f;
    return m;
}

// Sets role and wantedRole together.
void setRole(PlayerState& p, uint8_t role) {
    p.role = role;
    p.wantedRole = role;
}

void bagsScene(World& world, uint16_t playerId, Vec2 P) {
    // One bag per column, so every row shows the same seven bags left to right.
    static constexpr Bag kBags[7] = {{4, 0}, {6, 0}, {8, 1}, {10, 2}, {12, 3}, {14, 3}, {16, 3}};
    // 21 figures in three rows of seven. l == 0 is the player; every other figure is a newly added
    // model.
    for (int32_t l = 0; l <= 20; ++l) {
        PlayerState* m = l == 0 ? world.findPlayer(playerId) : addModel(world, "Model");
        // If an add fails, the scene stops with the figures made so far.
        if (!m) return;
        m->spawnGuard = 0.0f;
        // `(l + 3) % 7` puts the player (l = 0) in column 3, the middle, with x offset 0. l = 4
        // lands in column 0, at x offset -240.
        const int32_t column = (l + 3) % 7;
        const int32_t row = l / 7;
        // The row number doubles as the role, so row 0 is role 0, row 1 is role 1 and row 2 is
        // role 2.
        setRole(*m, static_cast<uint8_t>(row));
        // Columns run from -240 to +240 in steps of 80; rows sit at y offsets -110, -10 and 90.
        m->position = add(P, static_cast<float>(column * 80 - 240), static_cast<float>(row * 100 - 110));
        m->aim = row == 1 ? -1.6f : 1.2f;
        m->bag = kBags[column];
    }
}

void wardrobeScene(World& world, uint16_t playerId, Vec2 P) {
    // 24 figures in four rows of six; l == 0 is the player, at column 0 of row 0.
    for (int32_t l = 0; l <= 23; ++l) {
        PlayerState* m = l == 0 ? world.findPlayer(playerId) : addModel(world, "Model");
        if (!m) return;
        m->spawnGuard = 0.0f;
        // k is the column and r the row. The role `k % 3` shows each role twice per row, and the
        // left three columns aim differently from the right three.
        const int32_t k = l % 6;
        const int32_t r = l / 6;
        setRole(*m, static_cast<uint8_t>(k % 3));
        // x runs from -200 to +200 in steps of 80; y sits at -150, -55, 40 and 135.
        m->position = add(P, static_cast<float>(k * 80 - 200), static_cast<float>(r * 95 - 150));
        m->aim = k < 3 ? 1.2f : -1.6f;
        for (uint8_t s = 0; s < kGearSlotCount; ++s) {
            // Row 0 wears nothing; rows 1 to 3 wear one outfit each.
            GearItem g;
            // Row r fills every slot s with the same pattern. Row 2, for example, gives `{s, 1, 1,
            // 6, 0, 0}` in each slot.
            if (r > 0) g = GearItem{s, static_cast<uint8_t>(r - 1), static_cast<uint8_t>(r - 1),
                                    static_cast<uint8_t>(r == 1 ? 3 : (r == 2 ? 6 : 10)), 0, 0};
            m->gear[s] = g;
        }
        // Stats are refreshed after every slot of this figure is replaced.
        world.refreshStats(*m);
    }
}

void crowdScene(World& world, uint16_t playerId, Vec2 P, int32_t chosenRole) {
    // The gunner is placed through map.moveCircle at offset (-190, 80) and woken at once.
    Enemy& gunner = world.spawnEnemy(kGunner, world.map.moveCircle(add(P, -190.0f, 80.0f), {0.1f, 0.0f}, 16.0f), -1,
                                     0.0f, 0);
    gunner.awake = 1;
    struct Friend {
        float dx, dy;
        uint8_t role;
    };
    static constexpr Friend kFriends[6] = {{12, 4, 0}, {-24, -10, 2}, {4, 30, 1}, {30, -40, 0}, {-90, 20, 0}, {160, -60, 0}};
    for (const Friend& f : kFriends) {
        PlayerState* m = addModel(world, "Friend");
        // A failed add ends the scene before the player's role is set.
        if (!m) return;
        setRole(*m, f.role);
        m->position = add(P, f.dx, f.dy);
        m->aim = 0.3f;
    }
    // The player is looked up only after all six friends are added.
    PlayerState* p = world.findPlayer(playerId);
    if (!p) return;
    p->spawnGuard = 0.0f;
    // chosenRole is clamped to 0..2, so 5 becomes 2 and -1 becomes 0.
    const uint8_t role = static_cast<uint8_t>(std::clamp(chosenRole, 0, 2));
    setRole(*p, role);
    p->aim = 0.3f;
    world.normalizeWeapons(*p);
    // Role 0 keeps only what normalizeWeapons left.
    if (role == 0) return;
    const uint8_t weapon = role == 1 ? kWeaponBastion : kWeaponRemedy;
    // Sets the role's weapon bit, fills its ammo to the weapon's maxAmmo and selects it.
    p->weapons = static_cast<uint8_t>(p->weapons | (1u << weapon));
    p->ammo[weapon] = static_cast<uint16_t>(weaponInfo(weapon).maxAmmo);
    p->weapon = weapon;
    if (role == 1) {
        for (PlayerState& q : world.players) {
            // Compared against a squared distance, 57600 is a 240-unit radius around P. Every
            // player inside it, the friends included, gets guard 2.5.
            if (squaredDistance(q.position, P) <= 57600.0f) q.guard = 2.5f;
        }
    } else {
        // The doses fly toward (160, -60), the offset of the last friend.
        const Vec2 d = normalizeVec2(Vec2{160.0f, -60.0f});
        for (int32_t i = 0; i < 3; ++i) {
            // Three doses start 40, 78 and 116 units out along that line, each moving at 760.
            const float along = 40.0f + 38.0f * static_cast<float>(i);
            world.spawnProjectile(kProjectileDose, add(P, d.x * along, d.y * along), Vec2{d.x * 760.0f, d.y * 760.0f},
                                  4.0f, 0.5f, 1, playerId);
        }
    }
}

void gunsScene(World& world, uint16_t playerId, Vec2 P) {
    // 16 figures in two rows of eight, one weapon per column. l == 0 is the player, holding weapon
    // 0.
    for (int32_t l = 0; l <= 15; ++l) {
        PlayerState* m = l == 0 ? world.findPlayer(playerId) : addModel(world, "Gun " + std::to_string(l));
        if (!m) return;
        m->spawnGuard = 0.0f;
        const uint8_t w = static_cast<uint8_t>(l % 8);
        // Weapon 6 goes with role 2, weapon 7 with role 1, and every other weapon with role 0.
        setRole(*m, w == 6 ? 2 : (w == 7 ? 1 : 0));
        // x runs from -260 to +272 in steps of 76. l < 8 forms the top row at -55 and the rest the
        // bottom row at +55, each position passed through moveCircle with radius 13.
        m->position = world.map.moveCircle(add(P, static_cast<float>(w * 76 - 260), l < 8 ? -55.0f : 55.0f),
                                           {0.1f, 0.0f}, 13.0f);
        // The weapon bit is OR-ed into the mask the figure already has.
        m->weapons = static_cast<uint8_t>(m->weapons | (1u << w));
        m->weapon = w;
        m->aim = l < 8 ? 0.12f : 3.0215929f;
    }
}

void galleryScene(World& world, uint16_t playerId, Vec2 P) {
    // Kinds come in pairs, except the last two.
    static constexpr uint8_t kKinds[12] = {kScout, kScout, kGunner, kGunner, kBomber, kBomber,
                                           kLancer, kLancer, kHealer, kHealer, kTank,   kElite};
    static constexpr float kFacing[4] = {0.5f, 2.6f, 1.5f, -1.5f};
    for (int32_t j = 0; j < 12; ++j) {
        // e is 1 for the second of a pair, giving it a different facing. j = 0 uses kFacing[2] =
        // 1.5, while j = 1 uses kFacing[(1 + 2) % 4] = -1.5.
        const int32_t e = j > 0 && kKinds[j - 1] == kKinds[j] ? 1 : 0;
        // j < 7 fills the top row at y -120; j = 7..11 reuse columns 0..4 at y 95. Columns step 62
        // units from x -190.
        Enemy& enemy = world.spawnEnemy(kKinds[j], add(P, static_cast<float>((j % 7) * 62 - 190), j < 7 ? -120.0f : 95.0f),
                                        -1, 0.6f, 0);
        enemy.facing = kFacing[(j + 2 * e) % 4];
    }
    struct Model {
        uint8_t role;
        float dx, dy, aim;
    };
    static constexpr Model kModels[2] = {{1, -60.0f, 10.0f, 2.4f}, {2, 60.0f, 10.0f, 0.9f}};
    for (const Model& md : kModels) {
        // Each model is named after its role's roleInfo name.
        PlayerState* m = addModel(world, roleInfo(md.role).name);
        if (!m) return;
        setRole(*m, md.role);
        m->position = add(P, md.dx, md.dy);
        m->aim = md.aim;
    }
    PlayerState* p = world.findPlayer(playerId);
    if (!p) return;
    p->spawnGuard = 0.0f;
    p->aim = 1.3f;
    // Enemies were cleared before the scene was built, so this wakes only the gallery's twelve.
    for (Enemy& enemy : world.enemies) enemy.awake = 1;
    // Every role 1 and role 2 figure, the player included, gets the drained, exhausted and damaged
    // states in the gallery.
    for (PlayerState& q : world.players) {
        if (q.role == 1) {
            q.drained = 3.0f;
            q.energy = 0.0f;
            q.shield = 30.0f;
        } else if (q.role == 2) {
            q.exhausted = 1;
            q.energy = 12.0f;
            q.health = 35.0f;
        }
    }
    // Every field of the strike is set here, placed 260 right and 40 below P, and pushed straight
    // into world.strikes.
    AreaStrike pulse;
    pulse.id = 1;
    pulse.kind = kStrikeDisrupt;
    pulse.position = add(P, 260.0f, 40.0f);
    pulse.radius = 120.0f;
    pulse.fuse = 0.5f;
    pulse.duration = 1.2f;
    pulse.damage = 20.0f;
    pulse.owner = 0;
    pulse.done = 0;
    world.strikes.push_back(pulse);
}

// Powerups held, supplies and recharging skills, for previews of the action bar and the choice.
void prepareSkillPreview(World& world, PlayerState& p, const std::string& show) {
    p.powerups[kPowerupMight] = PowerupLevel{1, 3};
    p.powerups[kPowerupSwiftness] = PowerupLevel{0, 2};
    p.powerups[kPowerupLongDash] = PowerupLevel{2, 4};
    p.powerups[kPowerupStunPulse] = PowerupLevel{0, 3};
    p.powerups[kPowerupArcLightning] = PowerupLevel{1, 2};
    // Stun pulse and arc lightning fill the two action slots. Only the second slot is given a
    // recharge.
    p.actionPowerups = {kPowerupStunPulse, kPowerupArcLightning};
    p.actionRecharge[1] = 3.0f;
    world.addSupplies(p, kSupplyRation, 3);
    world.addSupplies(p, kSupplyCell, 1);
    p.skillRecharge = 4.0f;
    // tip6 to tip9 rest the pointer on the badge of an offer put off, with a second one waiting.
    if (show == "offer" || show == "later" || showRestsOnBadge(show)) world.offerPowerups(p, 2);
    // "later" and tip6 to tip9 queue a second offer; "offer" alone opens just one.
    if (show == "later" || showRestsOnBadge(show)) world.offerPowerups(p, 1);
}

// Stands the player by the nearest shield recharge point with the shield low.
void prepareOutletPreview(World& world, PlayerState& p) {
    const TileMap& map = world.map;
    // With no outlets the player is left untouched.
    if (map.outlets.empty()) return;
    size_t best = 0;
    // A linear scan for the nearest outlet; on equal distances the earlier outlet is kept.
    float bestD2 = squaredDistance(p.position, Vec2{map.outlets[0].x, map.outlets[0].y});
    for (size_t i = 1; i < map.outlets.size(); ++i) {
        const float d2 = squaredDistance(p.position, Vec2{map.outlets[i].x, map.outlets[i].y});
        if (d2 < bestD2) {
            best = i;
            bestD2 = d2;
        }
    }
    // The player stands 36 units below the outlet, placed through moveCircle with radius 13.
    p.position = map.moveCircle(Vec2{map.outlets[best].x, map.outlets[best].y + 36.0f}, {0.1f, 0.0f}, 13.0f);
    // The shield is set to 20% of the player's maxShield().
    p.shield = 0.2f * p.maxShield();
}

}  // namespace

bool showRestsOnBadge(const std::string& show) {
    // Exactly four characters are required: "tip6" to "tip9" pass, "tip5" fails the digit test and
    // "tip10" fails the size test.
    return show.size() == 4 && show.rfind("tip", 0) == 0 && show[3] >= '6' && show[3] <= '9';
}

bool isShowcaseWarp(const std::string& warp) {
    return warp == "gallery" || warp == "guns" || warp == "crowd" || warp == "wardrobe" || warp == "bags";
}

WorldConfig singlePlayerConfig(const Options& options, uint32_t randomSeed) {
    WorldConfig config;
    // An explicit --seed overrides the drawn seed.
    config.runSeed = options.hasSeed ? options.seed : randomSeed;
    // A level of 0 or below starts at level 1.
    config.startLevel = std::max(1, options.level);
    config.clearDelay = 10.0f;
    config.hazardsOn = 1;
    config.bagPrices = 0;
    config.options.alwaysSecret = options.secretBoss ? 1 : 0;
    // neverSecret is always cleared for a single player run.
    config.options.neverSecret = 0;
    return config;
}

bool prepareSinglePlayer(vxm::LocalSession& game, const Options& options, int32_t chosenRole, bool& onlineLook) {
    World& world = game.world();
    const uint16_t id = game.playerId();
    // onlineLook stays false on every path except a built showcase.
    onlineLook = false;
    PlayerState* p = world.findPlayer(id);
    // Without a player nothing is applied and no showcase is built.
    if (!p) return false;
    if (options.god) p->invincible = 1;

    if (!options.warp.empty()) {
        const Vec2 target = warpTarget(world, id, options.warp);
        // The player is fetched again because warpTarget can change the world: it may give gear,
        // add mines or start spills.
        p = world.findPlayer(id);
        if (!p) return false;
        p->position = world.map.moveCircle(target, {0.1f, 0.0f}, 13.0f);
        // 0x3F sets the six lowest weapon bits. The loop fills ammo for weapons 1 to kWeaponCount
        // - 1, leaving weapon 0 alone.
        p->weapons = 0x3F;
        for (int32_t k = 1; k < kWeaponCount; ++k) p->ammo[static_cast<size_t>(k)] = static_cast<uint16_t>(weaponInfo(k).maxAmmo);
    }

    const std::string& show = options.show;
    // Any show starting with "tip" gets the skill preview; only tip6 to tip9 also open offers
    // inside it.
    if (show == "skills" || show == "offer" || show == "later" || show.rfind("tip", 0) == 0) prepareSkillPreview(world, *p, show);
    if (show == "outlet") prepareOutletPreview(world, *p);

    const std::string& warp = options.warp;
    // A non-showcase start returns here with its warp and show previews already applied.
    if (!isShowcaseWarp(warp)) return false;
    // Showcase warps fall through warpTarget unchanged, so P is the player's start position after
    // moveCircle.
    const Vec2 P = p->position;
    // Only the scene's own enemies remain.
    world.enemies.clear();
    if (warp == "bags") bagsScene(world, id, P);
    if (warp == "wardrobe") wardrobeScene(world, id, P);
    if (warp == "crowd") crowdScene(world, id, P, chosenRole);
    if (warp == "guns") gunsScene(world, id, P);
    if (warp == "gallery") galleryScene(world, id, P);
    // Events raised while building the scene are discarded.
    world.takeEvents();
    game.resetView();
    game.setPaused(true);
    // Every showcase except "guns" asks for name plates.
    onlineLook = warp != "guns";
    return true;
}

void ClientApp::startTitleDemo() {
    WorldConfig config;
    // The demo uses a freshly drawn seed and level 1, with none of the options' secret settings.
    config.runSeed = vxm::drawRunSeed();
    config.startLevel = 1;
    config.clearDelay = 10.0f;
    config.hazardsOn = 1;
    config.bagPrices = 0;
    auto demo = std::make_unique<vxm::LocalSession>(config, "Demo");
    // The old demo goes only once the new one is in place.
    demoSession = std::move(demo);
    // The demo's player is made invincible.
    if (PlayerState* p = demoSession->world().findPlayer(demoSession->playerId())) p->invincible = 1;
    // Bot state slot 0 belongs to the demo; startSinglePlayer resets slot 1.
    botStates[0] = vxm::BotState{};
    effects.clear();
    lastLevelCounter = 0;
    cameraSnap = true;
}

void ClientApp::startSinglePlayer() {
    const WorldConfig config = singlePlayerConfig(options, vxm::drawRunSeed());
    auto game = std::make_unique<vxm::LocalSession>(config, vxm::sanitizePlayerName(nameField));
    bool onlineLook = false;
    // prepareSinglePlayer may already have reset the view and paused the game for a showcase.
    showcaseWarp = prepareSinglePlayer(*game, options, chosenRole, onlineLook);
    worldView.showAllNames = onlineLook ? 1 : 0;
    game->resetView();
    // The new game is installed before enterGame drops the demo.
    session = std::move(game);
    botStates[1] = vxm::BotState{};
    enterGame();
}

void ClientApp::leaveGame() {
    // The game session is dropped before the title demo starts, so both never run together.
    session.reset();
    joinedViaOnline = false;
    screen = Screen::Title;
    menu.reset();
    hud = HudState{};
    // The FPS setting carries over into the fresh HUD.
    hud.showFps = settings->fps;
    // A showcase's name plates are no part of the title demo.
    worldView.showAllNames = 0;
    audio.setMusicMode(kMusicLevel);
    audio.setMusicTrack(0);
    // A new title demo with a new seed begins each time a game is left.
    startTitleDemo();
}

void ClientApp::enterGame() {
    // Starting or joining a game ends the demo session.
    demoSession.reset();
    effects.clear();
    hud = HudState{};
    hud.showFps = settings->fps;
    // The notice preview outlives the fresh HUD of a game joined after start (--connect, --online).
    hud.noticePreview = options.show == "notice";
    lastLevelCounter = 0;
    cameraSnap = true;
    // The camera snaps on the first frame instead of easing from the demo's view.
    screen = Screen::Playing;
}
