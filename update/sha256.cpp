#include "update/sha256.h"

#include <sodium.h>

#include <fstream>
#include <new>
#include <vector>

namespace update {

namespace {

static_assert(sizeof(crypto_hash_sha256_state) <= 128 && alignof(crypto_hash_sha256_state) <= 16);

crypto_hash_sha256_state* sodiumState(unsigned char* storage) {
    return std::launder(reinterpret_cast<crypto_hash_sha256_state*>(storage));
}

}  // namespace

Sha256::Sha256() { crypto_hash_sha256_init(new (state_) crypto_hash_sha256_state); }

void Sha256::add(const void* data, size_t size) {
    crypto_hash_sha256_update(sodiumState(state_), static_cast<const unsigned char*>(data), size);
}

std::string Sha256::finish() {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(sodiumState(state_), digest);
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * sizeof digest);
    for (unsigned char byte : digest) {
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

std::string sha256File(const std::filesystem::path& path, const std::function<bool()>& stop) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    Sha256 hash;
    std::vector<char> buffer(65536);
    while (true) {
        if (stop && stop()) return {};
        file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = file.gcount();
        if (got > 0) hash.add(buffer.data(), static_cast<size_t>(got));
        if (!file) break;
    }
    if (file.bad()) return {};
    return hash.finish();
}

}  // namespace update
