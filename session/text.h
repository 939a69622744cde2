#pragma once
// Sanitisers for texts that other people typed: player names and the notices and version texts
// that get shown on screen and sent over the network. Both keep printable ASCII only, so the
// built-in font can draw every byte and nothing steers a terminal.
#include <cstddef>
#include <string>

namespace vxm {

constexpr size_t kMaxPlayerNameBytes = 16;
constexpr size_t kMaxSanitizedTextBytes = 120;

// Bytes 32-126 only, at most 16 of them (counted before trimming, so leading spaces use places),
// no leading or trailing space; "Player" when nothing is left.
std::string sanitizePlayerName(const std::string& text);

// Printable ASCII with every run of white space (tab, line feed, carriage return, space) turned
// into one space; at most 120 bytes; no leading or trailing space. Other bytes are dropped.
std::string sanitizeText(const std::string& text);

}  // namespace vxm
