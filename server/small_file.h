#pragma once
// Reading the two small files an operator points the server at: the ticket key and the notice.
#include <cstddef>
#include <string>

namespace vxm {

inline constexpr size_t kSmallFileBytes = 4096;

// The first 4096 bytes of a regular file, or "" when the path names no readable regular file.
// The file is opened without blocking, so a FIFO or a device at the path cannot stall the
// caller; anything but a regular file reads as empty.
std::string readSmallFile(const std::string& path);

}  // namespace vxm
