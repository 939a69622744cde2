// The connection cookie filter on arbitrary datagrams: it never reads outside the datagram, only a
// well-formed request is answered, and the answer echoes the request's nonce.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "server/cookie.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vxm::CookieKey key{};
    key[0] = 7;
    // The first two bytes pick the sender's port and bucket; the filter sees only the rest, in a
    // buffer of exactly its length so that any read past the end is caught.
    const uint16_t port = size > 0 ? data[0] : 0;
    const uint64_t bucket = size > 1 ? data[1] % 3 : 0;
    const size_t skip = size < 2 ? size : 2;
    const size_t length = size - skip;
    uint8_t* datagram = static_cast<uint8_t*>(std::malloc(length > 0 ? length : 1));
    for (size_t i = 0; i < length; ++i) datagram[i] = data[skip + i];

    for (const size_t extra : {size_t{0}, size_t{4}}) {
        vxm::CookieDatagram answer{};
        const vxm::CookieVerdict verdict =
            vxm::judgeDatagram(key, datagram, length, 0x0100007F, port, bucket, extra, answer);
        uint32_t nonce = 0;
        const bool request = vxm::decodeCookieRequest(datagram, length, nonce);
        check((verdict == vxm::CookieVerdict::Answer) == request);
        if (request) {
            uint32_t echoed = 0;
            uint32_t cookie = 0;
            check(vxm::decodeCookieAnswer(answer.data(), answer.size(), echoed, cookie));
            check(echoed == nonce);
            check(cookie == vxm::connectionCookie(key, 0x0100007F, port, bucket));
        }
        if (length < 2) check(verdict == vxm::CookieVerdict::Drop);
    }
    std::free(datagram);
    return 0;
}
