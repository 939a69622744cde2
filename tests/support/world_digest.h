#pragma once
// Digest of a whole World: every record, field by field (never raw struct bytes, whose padding is
// undefined). Determinism tests record it and compare it across runs, compilers and optimisation
// levels. When a record gains a field, add it here.
#include <cstdint>

#include "game/world.h"
#include "test_support.h"

namespace testing_support {

void addToDigest(Digest& d, const PlayerInput& in);
void addToDigest(Digest& d, const GameEvent& e);
void addToDigest(Digest& d, const MoveState& m);
void addToDigest(Digest& d, const GearItem& g);
void addToDigest(Digest& d, const Item& item);
void addToDigest(Digest& d, const PlayerState& p);
void addToDigest(Digest& d, const Enemy& e);
void addToDigest(Digest& d, const Projectile& p);
void addToDigest(Digest& d, const Pickup& p);
void addToDigest(Digest& d, const Mine& m);
void addToDigest(Digest& d, const Closet& c);
void addToDigest(Digest& d, const Spill& s);
void addToDigest(Digest& d, const Hazard& h);
void addToDigest(Digest& d, const AreaStrike& s);
void addToDigest(Digest& d, const PendingExplosion& e);
void addToDigest(Digest& d, const RoomCounter& r);
void addToDigest(Digest& d, const World& w);

// The digest of the World's whole state, including the events not yet taken.
uint64_t worldDigest(const World& w);

}  // namespace testing_support
