/*
 * Returns a std::random_device draw with the top bit cleared.
 */
#include "session/run_seed.h"

#include <random>

namespace vxm {

uint32_t drawRunSeed() {
    std::random_device source;
    return static_cast<uint32_t>(source()) & 0x7FFFFFFFu;
}

}  // namespace vxm
