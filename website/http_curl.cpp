// The HTTPS client over libcurl. One easy handle per call; curl's own callbacks carry the pieces of
// the answer, and every limit (size cap, deadline, cancel, the program stopping) is enforced in
// them by refusing the piece, which makes curl end the transfer at once.
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "session/protocol.h"
#include "website/background_jobs.h"
#include "website/http.h"
#include "website/web_address.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kMaxRedirects = 5;
constexpr long kDownloadTimeoutMs = 30'000;

std::mutex trustMutex;
std::string trustedFile;

std::string trustedCertificateFile() {
    std::lock_guard<std::mutex> lock(trustMutex);
    return trustedFile;
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string transportSentence(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return "The connection timed out";
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return "The server's name could not be found";
        case CURLE_COULDNT_CONNECT: return "Could not connect to the server";
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE: return "The connection was reset";
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR: return "The server's certificate was not accepted";
        case CURLE_URL_MALFORMAT: return "Bad address";
        default: return "Network error " + std::to_string(static_cast<int>(code));
    }
}

// The scheme, host and port of an address, the port filled in where the address names none; the
// scheme empty when the address does not parse.
struct Origin {
    std::string scheme;
    std::string host;
    std::string port;

    bool operator==(const Origin& o) const { return scheme == o.scheme && host == o.host && port == o.port; }
};

Origin originOf(const std::string& url) {
    Origin origin;
    CURLU* parsed = curl_url();
    if (parsed == nullptr) return origin;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            origin = {scheme, host, port};
            for (char& c : origin.host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(parsed);
    return origin;
}

// Empty when the address may be contacted, else the sentence; runs before any network activity.
std::string addressProblem(const std::string& url) {
    if (url.empty()) return "Bad address";
    const std::string scheme = originOf(url).scheme;
    if (scheme != "http" && scheme != "https") return "Bad address";
    if (!isSecureOrLocalAddress(url)) return "Only https addresses are allowed";
    return {};
}

// One request of a call: the first, or one that a redirect asked for.
struct Hop {
    std::string url;
    std::string method;
    std::string body;
    std::string token;  // empty: no Authorization header
};

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Turns `hop` into the request that a redirect to `location` asks for; else the sentence. A
// password or a token never follows a redirect to another site: a body that would be sent again
// refuses the redirect, and the token stays behind.
std::string followRedirect(Hop& hop, long status, const std::string& location) {
    const Origin from = originOf(hop.url);
    const Origin to = originOf(location);
    // Not even from an address on this computer may a redirect go to clear text.
    if (to.scheme == "http") return "The website redirected to an address without https";
    if (to.scheme != "https") return "Bad address";
    Hop next = hop;
    next.url = location;
    if (status == 303 || ((status == 301 || status == 302) && hop.method == "POST")) {
        next.method = "GET";
        next.body.clear();
    }
    if (from.scheme.empty() || !(from == to)) {
        if (!next.body.empty()) return "The website redirected the request to another site";
        next.token.clear();
    }
    hop = std::move(next);
    return {};
}

// Why a callback refused a piece; curl then reports a write or abort error, which this replaces.
enum class Stop { None, Cancelled, TimedOut, TooSlow, TooLong, BadStatus, TooLarge, WriteFailed };

// Each network wait of a transfer (name resolution, connecting, the secure handshake, sending the
// request, the head of the answer, each piece of its body) is bounded by the time-out on its own,
// as the system's HTTP stacks bound them: the watch starts again whenever the transfer gets
// anywhere and expires once it has got nowhere for the whole time-out. "Anywhere" is read from
// curl's own record: a step of connecting done, a byte sent, a byte of head or body received.
class WaitWatch {
public:
    explicit WaitWatch(long timeoutMs) : limit_(std::chrono::milliseconds(timeoutMs)) {}

    // A new transfer: its first wait begins now.
    void start(CURL* curl) {
        curl_ = curl;
        marks_ = {};
        last_ = Clock::now();
    }

    // True once nothing has moved for the whole time-out.
    bool expired(curl_off_t received, curl_off_t sent) {
        const Clock::time_point now = Clock::now();
        const Marks marks = marksNow(received, sent);
        if (marks != marks_) {
            marks_ = marks;
            last_ = now;
            return false;
        }
        return now - last_ > limit_;
    }

private:
    using Marks = std::array<curl_off_t, 8>;

    Marks marksNow(curl_off_t received, curl_off_t sent) const {
        Marks marks{};
        const CURLINFO steps[] = {CURLINFO_NAMELOOKUP_TIME_T, CURLINFO_CONNECT_TIME_T, CURLINFO_APPCONNECT_TIME_T,
                                  CURLINFO_PRETRANSFER_TIME_T, CURLINFO_STARTTRANSFER_TIME_T};
        size_t at = 0;
        for (CURLINFO step : steps) curl_easy_getinfo(curl_, step, &marks[at++]);
        long headBytes = 0;
        curl_easy_getinfo(curl_, CURLINFO_HEADER_SIZE, &headBytes);
        marks[at++] = headBytes;
        marks[at++] = received;
        marks[at++] = sent;
        return marks;
    }

    Clock::duration limit_;
    CURL* curl_ = nullptr;
    Marks marks_{};
    Clock::time_point last_;
};

struct Transfer {
    CURL* curl = nullptr;
    curl_slist* headers = nullptr;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        curl_slist_free_all(headers);
        if (curl != nullptr) curl_easy_cleanup(curl);
    }

    using KeepPiece = size_t (*)(char*, size_t, size_t, void*);
    using Watch = int (*)(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    // Runs the transfer: `keep` takes each piece of the answer, `watch` is called often while the
    // transfer waits, so a cancel is seen even when nothing arrives.
    CURLcode perform(KeepPiece keep, Watch watch, void* sink) {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keep);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, watch);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, sink);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        return curl_easy_perform(curl);
    }
};

// Sets up one request on a fresh handle: `headerLines`, then the content type and the token's
// Authorization header as the hop needs them. The hop is referenced, not copied: it must outlive
// the transfer. False with the sentence when the address is refused or curl cannot be set up.
bool openTransfer(Transfer& t, const Hop& hop, const std::vector<std::string>& headerLines, long timeoutMs,
                  std::string& error) {
    error = addressProblem(hop.url);
    if (!error.empty()) return false;
    initCurlOnce();
    t.curl = curl_easy_init();
    if (t.curl == nullptr) {
        error = "Network error " + std::to_string(static_cast<int>(CURLE_FAILED_INIT));
        return false;
    }
    std::vector<std::string> lines = headerLines;
    // An empty value keeps curl from announcing a form body of its own on a POST without body.
    lines.push_back(hop.body.empty() ? "Content-Type:" : "Content-Type: application/json");
    if (!hop.token.empty()) lines.push_back("Authorization: Bearer " + hop.token);
    for (const std::string& line : lines) {
        curl_slist* grown = curl_slist_append(t.headers, line.c_str());
        if (grown == nullptr) {
            error = "Network error " + std::to_string(static_cast<int>(CURLE_OUT_OF_MEMORY));
            return false;
        }
        t.headers = grown;
    }

    static const std::string userAgent = "vex-mor/" + std::string(vxm::kGameVersion);
    CURL* c = t.curl;
    curl_easy_setopt(c, CURLOPT_URL, hop.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed by runFollowingRedirects, which decides what goes along.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Plain http only ever goes to this computer, and a proxy in between would see the token.
    if (originOf(hop.url).scheme == "http") curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_USERAGENT, userAgent.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // runs on background threads
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string trusted = trustedCertificateFile();
    if (!trusted.empty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, trusted.c_str());  // curl copies the text
        curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }
    // The transfer's WaitWatch bounds each wait; this only backs it up for the three waits of
    // connecting (name, connection, handshake), should curl not report while it resolves.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 3 * timeoutMs);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, t.headers);

    if (hop.method == "GET" && hop.body.empty()) {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        if (hop.method == "POST") {
            curl_easy_setopt(c, CURLOPT_POST, 1L);
        } else {
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
        }
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(hop.body.size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, hop.body.data());
    }
    return true;
}

// What the last transfer of a call came to: curl's result, the answer's status, and the sentence
// of an address or a redirect that was refused.
struct Outcome {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string error;
};

// Runs the call, following up to kMaxRedirects redirects with a fresh transfer each. The sink's
// startHop runs before every transfer and drops whatever a redirect's body left in it.
template <class Sink>
Outcome runFollowingRedirects(Hop hop, const std::vector<std::string>& headerLines, long timeoutMs, Sink& sink,
                              Transfer::KeepPiece keep, Transfer::Watch watch) {
    Outcome out;
    for (long redirects = 0;; ++redirects) {
        Transfer t;
        if (!openTransfer(t, hop, headerLines, timeoutMs, out.error)) return out;
        sink.startHop(t.curl);
        out.code = t.perform(keep, watch, &sink);
        if (sink.stop != Stop::None || out.code != CURLE_OK) return out;
        curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &out.status);
        char* location = nullptr;
        if (!isRedirect(out.status) || curl_easy_getinfo(t.curl, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
            location == nullptr) {
            return out;
        }
        // A site that keeps redirecting gets no further hop: its last redirect is the answer, and
        // reads as any status the call did not expect.
        if (redirects == kMaxRedirects) return out;
        out.error = followRedirect(hop, out.status, location);
        if (!out.error.empty()) return out;
    }
}

// ---- JSON requests ---------------------------------------------------------------------------

struct AnswerSink {
    std::string body;
    Clock::time_point deadline;  // of the whole call, redirects and all
    WaitWatch wait;
    Stop stop = Stop::None;

    void startHop(CURL* curl) {
        body.clear();
        wait.start(curl);
    }
};

size_t keepAnswerPiece(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<AnswerSink*>(user);
    const size_t bytes = size * count;
    if (bytes == 0) return 0;
    if (backgroundJobsStopping()) {
        sink->stop = Stop::Cancelled;
        return 0;
    }
    // Checked per piece, so an answer that keeps trickling in cannot hold the call forever.
    if (Clock::now() > sink->deadline) {
        sink->stop = Stop::TooSlow;
        return 0;
    }
    if (bytes > kMaxAnswerBytes - sink->body.size()) {
        sink->stop = Stop::TooLong;
        return 0;
    }
    sink->body.append(data, bytes);
    return bytes;
}

int watchAnswer(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
    auto* sink = static_cast<AnswerSink*>(user);
    if (backgroundJobsStopping()) {
        sink->stop = Stop::Cancelled;
        return 1;
    }
    if (sink->wait.expired(received, sent)) {
        sink->stop = Stop::TimedOut;
        return 1;
    }
    return 0;
}

// ---- Downloads -------------------------------------------------------------------------------

struct DownloadSink {
    explicit DownloadSink(long timeoutMs) : wait(timeoutMs) {}

    CURL* curl = nullptr;
    WaitWatch wait;
    const DownloadRequest* request = nullptr;
    int fd = -1;
    bool statusChecked = false;
    long status = 0;
    int64_t total = 0;
    Stop stop = Stop::None;

    void startHop(CURL* handle) {
        curl = handle;
        statusChecked = false;
        wait.start(handle);
    }

    bool cancelled() const {
        return backgroundJobsStopping() || (request->cancel != nullptr && request->cancel->load());
    }

    // Creates or truncates the file; never follows a link planted at its name.
    bool open() {
        if (fd >= 0) return true;
        fd = ::open(request->path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        return fd >= 0;
    }

    bool write(const char* data, size_t bytes) {
        while (bytes > 0) {
            const ssize_t n = ::write(fd, data, bytes);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            data += n;
            bytes -= static_cast<size_t>(n);
        }
        return true;
    }
};

size_t keepDownloadPiece(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<DownloadSink*>(user);
    const size_t bytes = size * count;
    if (bytes == 0) return 0;
    if (!sink->statusChecked) {
        curl_easy_getinfo(sink->curl, CURLINFO_RESPONSE_CODE, &sink->status);
        // A redirect's own body is not the file; should it lead nowhere, its status is the answer.
        if (isRedirect(sink->status)) return bytes;
        sink->statusChecked = true;
        if (sink->status != 200) {
            sink->stop = Stop::BadStatus;
            return 0;
        }
    }
    if (sink->cancelled()) {
        sink->stop = Stop::Cancelled;
        return 0;
    }
    if (!sink->open()) {
        sink->stop = Stop::WriteFailed;
        return 0;
    }
    if (static_cast<int64_t>(bytes) > sink->request->expectedSize - sink->total) {
        sink->stop = Stop::TooLarge;  // nothing of the crossing piece is written
        return 0;
    }
    sink->total += static_cast<int64_t>(bytes);
    if (!sink->write(data, bytes)) {
        sink->stop = Stop::WriteFailed;
        return 0;
    }
    if (sink->request->progress != nullptr) sink->request->progress->store(sink->total);
    return bytes;
}

int watchDownload(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
    auto* sink = static_cast<DownloadSink*>(user);
    if (sink->cancelled()) {
        sink->stop = Stop::Cancelled;
        return 1;
    }
    if (sink->wait.expired(received, sent)) {
        sink->stop = Stop::TimedOut;
        return 1;
    }
    return 0;
}

}  // namespace

bool isUsableToken(const std::string& token) {
    return !token.empty() && token.find_first_of("\r\n ") == std::string::npos;
}

void setTrustedCertificateFile(const std::string& pemPath) {
    std::lock_guard<std::mutex> lock(trustMutex);
    trustedFile = pemPath;
}

HttpResult httpJsonRequest(const HttpRequest& request) {
    HttpResult result;
    if (!request.token.empty() && !isUsableToken(request.token)) {
        result.error = "The sign-in token isn't usable";
        return result;
    }
    const std::vector<std::string> headers = {"Accept: application/json", "Expect:"};
    const int seconds = request.timeoutSeconds < 1 ? 1 : request.timeoutSeconds;
    AnswerSink sink{std::string(), Clock::now() + std::chrono::seconds(seconds), WaitWatch(seconds * 1000L)};

    const Hop first{request.url, request.method, request.body, request.token};
    const Outcome out = runFollowingRedirects(first, headers, seconds * 1000L, sink, keepAnswerPiece, watchAnswer);
    switch (sink.stop) {
        case Stop::Cancelled: result.error = "Cancelled"; return result;
        case Stop::TimedOut: result.error = transportSentence(CURLE_OPERATION_TIMEDOUT); return result;
        case Stop::TooSlow: result.error = "The website took too long to answer"; return result;
        case Stop::TooLong: result.error = "The answer was too long"; return result;
        default: break;
    }
    if (!out.error.empty() || out.code != CURLE_OK) {
        result.error = out.error.empty() ? transportSentence(out.code) : out.error;
        return result;
    }
    result.status = static_cast<int>(out.status);
    result.body = std::move(sink.body);
    return result;
}

std::string httpDownload(const DownloadRequest& request) {
    // No header of the game's own: not even curl's "Accept: */*".
    const std::vector<std::string> headers = {"Accept:", "Expect:"};
    DownloadSink sink(kDownloadTimeoutMs);
    sink.request = &request;
    const Hop first{request.url, "GET", std::string(), std::string()};
    const Outcome out =
        runFollowingRedirects(first, headers, kDownloadTimeoutMs, sink, keepDownloadPiece, watchDownload);
    std::string error;
    switch (sink.stop) {
        case Stop::Cancelled: error = "Cancelled"; break;
        case Stop::TimedOut: error = transportSentence(CURLE_OPERATION_TIMEDOUT); break;
        case Stop::BadStatus: error = "The website answered " + std::to_string(sink.status); break;
        case Stop::TooLarge: error = "The download is larger than it should be"; break;
        case Stop::WriteFailed: error = "Could not keep the download"; break;
        default:
            if (!out.error.empty() || out.code != CURLE_OK) {
                error = out.error.empty() ? transportSentence(out.code) : out.error;
                break;
            }
            if (out.status != 200) {
                error = "The website answered " + std::to_string(out.status);
            } else if (!sink.open()) {
                error = "Could not keep the download";  // an empty answer still leaves an empty file
            }
            break;
    }
    // A partly written file stays: the update job removes its whole folder.
    if (sink.fd >= 0 && ::close(sink.fd) != 0 && error.empty()) error = "Could not keep the download";
    return error;
}
