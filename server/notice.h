#pragma once
// The operator's notice file: the unix time of a planned stop on the first line ("0": none), the
// message on the second. The server only shows the countdown; the operator still stops it.
#include <cstdint>
#include <string>

namespace vxm {

// Fills the message (sanitised) and the seconds until the stop (0 when none; a time already past
// counts as 1). False only when the first line is not 1-18 digits, trailing spaces and carriage
// returns aside; a text of nothing but white space is no notice and parses.
bool parseNotice(const std::string& text, int64_t nowUnixSeconds, std::string& message, double& secondsLeft);

}  // namespace vxm
