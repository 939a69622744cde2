/*
 * Maps a quality or tier to one of three colours, clamping out-of-range values.
 */
#include "client/hud/quality_color.h"

#include <algorithm>

Color qualityColor(int32_t quality) {
    static constexpr Color kColours[3] = {0xff6edb4d, 0xffffa34d, 0xffff7bc0};
    return kColours[std::clamp(quality, 0, 2)];
}
