#include <string>
#include <vector>

#include "session/base64.h"
#include "update/release.h"

namespace update {

namespace {

// Public halves only: the base64 body of each release-signing key's PEM SubjectPublicKeyInfo. The
// first key that verifies a signature wins, so a new key can be added before an old one retires.
const char* const kReleaseKeyBodies[] = {
    "MCowBQYDK2VwAyEAuurCRU6Hw5YRt3hYkjlJ9cQ/LgbvFND7FOQEmrjnZ0I=",
};

}  // namespace

std::vector<ReleaseKey> buildReleaseKeys(const std::vector<std::string>& pemBodies) {
    std::vector<ReleaseKey> keys;
    for (const std::string& body : pemBodies) {
        const std::string pem = "-----BEGIN PUBLIC KEY-----\n" + body + "\n-----END PUBLIC KEY-----\n";
        ReleaseKey key{};
        if (vxm::readEd25519PublicKeyPem(pem, key)) keys.push_back(key);
    }
    return keys;
}

const std::vector<ReleaseKey>& releaseKeys() {
    static const std::vector<ReleaseKey> keys =
        buildReleaseKeys(std::vector<std::string>(std::begin(kReleaseKeyBodies), std::end(kReleaseKeyBodies)));
    return keys;
}

}  // namespace update
