// The asteroid colony's object: construction, the per-frame update and the pools the soak checks.
#include "art/asteroid/asteroid_art.h"

#include "art/asteroid/asteroid_art_class.h"

namespace art {

std::unique_ptr<ThemeArt> makeAsteroidArt() { return std::make_unique<AsteroidArt>(); }

AsteroidArt::AsteroidArt() {
    rovers.reserve(8);
    walkers.reserve(8);
}

AsteroidArt::~AsteroidArt() = default;

void AsteroidArt::update(const ArtView& view) {
    // The first update analyses the level from its view, so that view must already hold the map.
    // Every later frame only steps the traffic.
    if (!analysed) analyseLevel(view);
    stepTraffic(view);
}

void AsteroidArt::listPools(std::vector<ArtPool>& out) const {
    out.push_back({"rovers", rovers.size(), kMaxRovers});
    out.push_back({"walker groups", walkers.size(), kMaxWalkers});
    size_t trackPoints = 0;
    for (const Rover& r : rovers) trackPoints += static_cast<size_t>(r.trailCount);
    // The limit is every rover's full trail: 3 * 40 = 120 points.
    out.push_back({"rover track points", trackPoints, kMaxRovers * kTrailLength});
}

}  // namespace art
