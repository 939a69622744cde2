/*
 * Parses the notice file's text, and keeps, logs and sends the server's current notice.
 * parseNotice turns the text into a message and the seconds remaining. Server::setNotice stores
 * the stop time against the server clock, logs it, and sends the encoded notice to each joined
 * connection. noticeMessage recomputes the countdown from the clock every time it is encoded.
 */
#include "server/notice.h"

#include <algorithm>
#include <cmath>

#include "server/server.h"
#include "session/enet_glue.h"
#include "session/protocol.h"
#include "session/text.h"

namespace vxm {

namespace {

// Eighteen digits reach at most 10^18 - 1, below the int64 maximum of about 9.22e18, so the loop
// below cannot overflow.
constexpr size_t kMaxTimeDigits = 18;  // stays inside a signed 64-bit value

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool parseNotice(const std::string& text, int64_t nowUnixSeconds, std::string& message, double& secondsLeft) {
    message.clear();
    secondsLeft = 0.0;
    // Blank text clears the notice, giving an empty message and no countdown.
    if (std::all_of(text.begin(), text.end(), isBlank)) return true;

    const size_t firstBreak = text.find('\n');
    std::string line = text.substr(0, firstBreak);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    if (line.empty() || line.size() > kMaxTimeDigits) return false;
    if (!std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    int64_t stopTime = 0;
    for (const char c : line) stopTime = stopTime * 10 + (c - '0');

    if (firstBreak != std::string::npos) {
        const size_t start = firstBreak + 1;
        const size_t end = text.find('\n', start);
        // Only the second line becomes the message, and anything after it is ignored.
        message = sanitizeText(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    // A stop time of 0 means no countdown. Otherwise, a stop at 1000 with now at 990 gives 10, and
    // now at 1005 gives 1.
    if (stopTime > 0) secondsLeft = std::max<double>(1.0, static_cast<double>(stopTime - nowUnixSeconds));
    return true;
}

// --- The notice in force on the server ---

void Server::setNotice(const std::string& message, double secondsLeft) {
    noticeText_ = sanitizeText(message);
    // A value of -1 marks a notice with no stop time.
    noticeStopTime_ = secondsLeft > 0.0 ? clock_ + secondsLeft : -1.0;
    if (noticeText_.empty() && noticeStopTime_ < 0.0) {
        log("Notice cleared");
    } else {
        std::string line = "Notice: " + (noticeText_.empty() ? std::string("(none)") : noticeText_);
        if (noticeStopTime_ >= 0.0) {
            line += " (shutting down in " + std::to_string(static_cast<int64_t>(std::ceil(secondsLeft))) + " s)";
        }
        log(line);
    }
    // Before start, or after close, the notice is only stored and logged.
    if (host_ == nullptr) return;
    const std::vector<uint8_t> bytes = noticeMessage();
    for (const auto& c : connections_) {
        if (c->joined) sendMessage(c->peer, kReliableChannel, bytes, true);
    }
}

std::vector<uint8_t> Server::noticeMessage() const {
    NoticeMessage m;
    m.text = noticeText_;
    if (noticeStopTime_ >= 0.0) {
        // The value is rounded up and clamped to the uint16 range: 0.2 s left sends 1, and 100000
        // s sends 65535.
        m.seconds = static_cast<uint16_t>(std::clamp(std::ceil(noticeStopTime_ - clock_), 1.0, 65535.0));
    }
    return encodeNotice(m);
}

}  // namespace vxm
