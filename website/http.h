#pragma once
// The client's only HTTP code: a blocking JSON request to the game's website and a blocking
// download of a release file. Both run on background jobs, never on the main thread, and report
// every failure as an English sentence for the player (no closing full stop: callers put it in
// parentheses or add one). Nothing throws.
//
// Every call opens its own connection and closes it before it returns: no reuse, no cookies, no
// cache. Certificates are always checked against the system's store. Only addresses that
// isSecureOrLocalAddress accepts are contacted, and plain http (to this computer) never through a
// proxy. Redirects are followed a few hops and only to https; a request body is never sent on to
// another site (the redirect fails instead), and the token never leaves the site the call began with.
// A redirect beyond the last hop is not followed: it is the answer, with its status.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

struct HttpRequest {
    std::string method = "GET";
    std::string url;   // UTF-8, the full address
    std::string body;  // sent byte for byte; empty: no body
    std::string token;  // website session token; empty: no Authorization header
    int timeoutSeconds = 10;
};

// Longest answer body a JSON request accepts: exactly this many bytes pass, one more fails.
constexpr size_t kMaxAnswerBytes = 1048576;

struct HttpResult {
    // Status of a completely read answer; 0 when none was read (nothing reached, a failure while
    // reading, an answer too long or too slow).
    int status = 0;
    std::string body;   // at most kMaxAnswerBytes; empty whenever status is 0
    std::string error;  // the failure sentence; empty on success
};

struct DownloadRequest {
    std::string url;
    std::filesystem::path path;  // the file to write; created or truncated, never through a link
    int64_t expectedSize = 0;    // the download may not grow beyond this many bytes
    std::atomic<int64_t>* progress = nullptr;  // receives the bytes written so far, if given
    const std::atomic<bool>* cancel = nullptr;  // asks the download to stop, if given
};

// Sends "Accept: application/json", "Content-Type: application/json" with a body, and
// "Authorization: Bearer <token>" with a token. Each network wait (resolving, connecting, sending,
// the head, each piece of the body) is bounded by the time-out on its own ("The connection timed
// out"); a piece of the body that arrives when the time-out, counted from the start of the call,
// has passed ends the request with "The website took too long to answer". An answer without a body
// is never too late.
HttpResult httpJsonRequest(const HttpRequest& request);

// Streams the answer of a GET into request.path piece by piece. Sends no header of its own beyond
// the user agent. Each network wait is bounded by 30 seconds; the whole download has no limit.
// Empty on success (also when fewer bytes than expected arrived: the caller compares the size),
// else the failure sentence.
std::string httpDownload(const DownloadRequest& request);

// A token goes into a header line only when it is not empty and holds no carriage return, line
// feed or blank, so no answer from anywhere can add header lines of its own.
bool isUsableToken(const std::string& token);

// The certificates in this PEM file become the only ones trusted; an empty path restores the
// system's store. Tests use it to trust their own local server; the game never calls it.
void setTrustedCertificateFile(const std::string& pemPath);
