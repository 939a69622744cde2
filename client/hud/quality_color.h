#pragma once
// The colour of a gear quality or powerup tier: green, blue, purple.
#include <cstdint>

#include "render/color.h"

// Index clamped to 0..2.
Color qualityColor(int32_t quality);
