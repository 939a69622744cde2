#pragma once
#include <cstdint>

namespace vxm {

// A run seed from the system's random source, for a run started without one: 31 bits, the range
// that --seed takes in both programs, so a seed either one shows can be given back to replay the run.
uint32_t drawRunSeed();

}  // namespace vxm
