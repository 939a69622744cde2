// Every game message reader and both pre-connect readers on arbitrary bytes. A message that
// decodes must write back into bytes that decode to the same message.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "session/protocol.h"

using namespace vxm;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// decode -> encode -> decode -> encode: the two encodings must agree.
template <typename Message, typename Decode, typename Encode>
void roundTrip(const uint8_t* data, size_t size, Decode decode, Encode encode) {
    ByteReader r(data, size);
    Message m;
    if (!decode(r, m)) return;
    const std::vector<uint8_t> first = encode(m);
    ByteReader again(first.data(), first.size());
    Message back;
    check(decode(again, back));
    check(encode(back) == first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    roundTrip<HelloMessage>(data, size, decodeHello, encodeHello);
    roundTrip<InputMessage>(data, size, decodeInput, encodeInput);
    roundTrip<CommandMessage>(data, size, decodeCommand, encodeCommand);
    roundTrip<WelcomeMessage>(data, size, decodeWelcome, encodeWelcome);
    roundTrip<RejectMessage>(data, size, decodeReject, encodeReject);
    roundTrip<LevelMessage>(data, size, decodeLevel, encodeLevel);
    roundTrip<PropDestroyedMessage>(data, size, decodePropDestroyed, encodePropDestroyed);
    roundTrip<RosterMessage>(data, size, decodeRoster, encodeRoster);
    roundTrip<NoticeMessage>(data, size, decodeNotice, encodeNotice);

    uint32_t nonce = 0, cookie = 0;
    if (decodeCookieRequest(data, size, nonce)) check(encodeCookieRequest(nonce)[3] == 'q');
    if (decodeCookieAnswer(data, size, nonce, cookie)) {
        const CookieDatagram answer = encodeCookieAnswer(nonce, cookie);
        check(std::equal(answer.begin(), answer.end(), data));
    }
    return 0;
}
