#pragma once
// SHA-256 (FIPS 180-4) as 64 lower-case hexadecimal digits, so that a file's digest compares byte
// for byte with the signed digest of a release.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace update {

class Sha256 {
public:
    Sha256();
    void add(const void* data, size_t size);
    // The digest of everything added; the object is spent afterwards.
    std::string finish();

private:
    // libsodium's running state, kept opaque so that users of this header need no libsodium.
    alignas(16) unsigned char state_[128];
};

// The digest of the file's bytes, read in 64 KiB pieces; empty when it cannot be opened or read,
// or when `stop`, asked before every piece, says to give up (a gigabyte takes seconds to read).
std::string sha256File(const std::filesystem::path& path, const std::function<bool()>& stop = nullptr);

}  // namespace update
