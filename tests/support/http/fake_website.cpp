#include "fake_website.h"

#include <sodium.h>

#include <chrono>

#include "session/json.h"

namespace testing_support {

namespace {

// sodium_base64_ENCODED_LEN counts the terminating NUL, so the buffer has room for it and the
// resize cuts the text at that NUL.
std::string encode(const unsigned char* bytes, size_t size, int variant) {
    std::string text(sodium_base64_ENCODED_LEN(size, variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size, variant);
    text.resize(text.find('\0'));
    return text;
}

std::string base64Url(const std::string& bytes) {
    return encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                  sodium_base64_VARIANT_URLSAFE_NO_PADDING);
}

// The buffer holds two hex digits per digest byte plus the NUL that sodium_bin2hex writes;
// returning it builds the string up to that NUL.
std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    char hex[2 * sizeof digest + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

HttpReply json(int status, const std::string& body) {
    HttpReply reply;
    reply.status = status;
    reply.headers.emplace_back("Content-Type", "application/json");
    reply.body = body;
    return reply;
}

HttpReply refusal(int status, const std::string& code, const std::string& message) {
    return json(status, "{\"error\":" + vxm::quoteJson(code) + ",\"message\":" + vxm::quoteJson(message) + "}");
}

// rfind at position 0 is a prefix test; substr(7) drops "Bearer ". A missing or differently shaped
// header gives an empty string, which matches no entry in tokens_.
std::string bearer(const HttpExchange& exchange) {
    const std::string header = exchange.header("authorization");
    return header.rfind("Bearer ", 0) == 0 ? header.substr(7) : std::string();
}

// When there is no '?', find gives npos and the whole target is kept.
std::string path(const HttpExchange& exchange) { return exchange.target.substr(0, exchange.target.find('?')); }

int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// If sodium_init fails, the constructor returns without generating a key pair.
TestKey::TestKey() {
    if (sodium_init() < 0) return;
    crypto_sign_keypair(publicKey.data(), secretKey.data());
}

// The detached signature is base64url-encoded without padding, the form used for the last part of
// the tickets built in makeTicket.
std::string TestKey::sign(const std::string& text) const {
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                         secretKey.data());
    return encode(signature, sizeof signature, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
}

std::string TestKey::publicKeyPem() const {
    // The DER of an Ed25519 SubjectPublicKeyInfo is this fixed prefix and the 32 key bytes.
    unsigned char der[44] = {0x30, 0x2a, 0x30, 0x05, 0x06, 0x03, 0x2b, 0x65, 0x70, 0x03, 0x21, 0x00};
    // The 32 key bytes follow the 12-byte prefix, filling the 44-byte buffer exactly.
    std::copy(publicKey.begin(), publicKey.end(), der + 12);
    return "-----BEGIN PUBLIC KEY-----\n" + encode(der, sizeof der, sodium_base64_VARIANT_ORIGINAL) +
           "\n-----END PUBLIC KEY-----\n";
}

// The handler captures this, so every request runs on a server thread against this object's state
// under mutex_.
FakeWebsite::FakeWebsite() {
    server_ = std::make_unique<LocalHttpServer>(LocalHttpServer::Transport::Tls,
                                                [this](const HttpExchange& e) { return answer(e); });
}

// Resetting server_ in the destructor body runs before any member is destroyed, so the server,
// whose handler reads those members, goes away while they still exist.
FakeWebsite::~FakeWebsite() { server_.reset(); }

std::string FakeWebsite::baseUrl() const { return server_->baseUrl(); }

void FakeWebsite::addAccount(const FakeAccount& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_.push_back(account);
}

void FakeWebsite::setGameServer(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    gameServer_ = address;
}

void FakeWebsite::setStatus(const std::string& status, const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = status;
    statusMessage_ = message;
}

void FakeWebsite::setRelease(const Release& release) {
    std::lock_guard<std::mutex> lock(mutex_);
    release_ = release;
    hasRelease_ = true;
}

void FakeWebsite::clearRelease() {
    std::lock_guard<std::mutex> lock(mutex_);
    hasRelease_ = false;
}

// Only the token strings are returned, in the map's iteration order, copied under the lock.
std::vector<std::string> FakeWebsite::liveTokens() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> live;
    for (const auto& entry : tokens_) live.push_back(entry.first);
    return live;
}

void FakeWebsite::endAllSignIns() {
    std::lock_guard<std::mutex> lock(mutex_);
    tokens_.clear();
}

// Each matching exchange adds the bool as 0 or 1; the path comparison ignores any query string.
int FakeWebsite::count(const std::string& method, const std::string& wanted) const {
    int n = 0;
    for (const HttpExchange& e : exchanges()) n += e.method == method && path(e) == wanted;
    return n;
}

std::vector<std::string> FakeWebsite::tickets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tickets_;
}

// Sign-out erases whatever bearer token was sent and answers 200 even if it was unknown. The
// download route exists only while hasRelease_ is set and its path equals the release's file name;
// everything else gets a 404.
HttpReply FakeWebsite::answer(const HttpExchange& e) {
    const std::string p = path(e);
    if (e.method == "POST" && p == "/api/game/login") return signIn(e);
    if (e.method == "POST" && p == "/api/game/login/2fa") return secondFactor(e);
    if (e.method == "POST" && p == "/api/game/ticket") return ticket(e);
    if (e.method == "POST" && p == "/api/game/logout") {
        std::lock_guard<std::mutex> lock(mutex_);
        tokens_.erase(bearer(e));
        return json(200, "{}");
    }
    if (e.method == "GET" && p == "/api/status") {
        std::lock_guard<std::mutex> lock(mutex_);
        return json(200, "{\"status\":" + vxm::quoteJson(status_) + ",\"message\":" + vxm::quoteJson(statusMessage_) +
                             "}");
    }
    if (e.method == "GET" && p == "/api/game/latest") return latest();
    std::lock_guard<std::mutex> lock(mutex_);
    if (e.method == "GET" && hasRelease_ && p == "/files/" + release_.fileName) {
        HttpReply reply;
        reply.headers.emplace_back("Content-Type", "application/gzip");
        reply.body = release_.archive;
        reply.pieceBytes = release_.pieceBytes;
        reply.pieceDelayMs = release_.pieceDelayMs;
        return reply;
    }
    return refusal(404, "not_found", "No such page.");
}

// The body is parsed before the lock is taken. The first account whose login and password both
// match wins. With no code set, a token is issued at once; otherwise a numbered pending handle is
// stored for secondFactor to redeem.
HttpReply FakeWebsite::signIn(const HttpExchange& e) {
    vxm::JsonValue body;
    if (!vxm::parseJson(e.body, body)) return refusal(400, "bad_request", "That request made no sense.");
    const std::string login = body.stringMember("login");
    const std::string password = body.stringMember("password");
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i < accounts_.size(); ++i) {
        const FakeAccount& a = accounts_[i];
        if (a.login != login || a.password != password) continue;
        if (a.code.empty()) {
            const std::string token = makeToken(a);
            tokens_[token] = i;
            return json(200, "{\"token\":" + vxm::quoteJson(token) + ",\"name\":" + vxm::quoteJson(a.name) + "}");
        }
        const std::string pending = "pending-" + std::to_string(++serial_);
        pending_[pending] = i;
        return json(200, "{\"pending\":" + vxm::quoteJson(pending) + "}");
    }
    return refusal(401, "credentials", "That name or email and password don't match an account.");
}

// An unknown handle is refused as expired. A wrong code leaves the handle in place, so the client
// can retry; only success erases it and turns it into a token for the same account index.
HttpReply FakeWebsite::secondFactor(const HttpExchange& e) {
    vxm::JsonValue body;
    if (!vxm::parseJson(e.body, body)) return refusal(400, "bad_request", "That request made no sense.");
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = pending_.find(body.stringMember("pending"));
    if (found == pending_.end()) return refusal(401, "expired", "That sign-in took too long. Start again.");
    const FakeAccount& a = accounts_[found->second];
    if (body.stringMember("code") != a.code) return refusal(401, "code", "That code isn't right.");
    const std::string token = makeToken(a);
    tokens_[token] = found->second;
    pending_.erase(found);
    return json(200, "{\"token\":" + vxm::quoteJson(token) + ",\"name\":" + vxm::quoteJson(a.name) + "}");
}

// The ticket's subject is the account index plus one, so the first account added is "1". The
// server address is included only once setGameServer has set a non-empty one. Each ticket is also
// kept in tickets_.
HttpReply FakeWebsite::ticket(const HttpExchange& e) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = tokens_.find(bearer(e));
    if (found == tokens_.end()) return refusal(401, "signed_out", "You were signed out. Sign in again.");
    const FakeAccount& a = accounts_[found->second];
    const std::string ticket = makeTicket(std::to_string(found->second + 1), a.name);
    tickets_.push_back(ticket);
    std::string answer = "{\"name\":" + vxm::quoteJson(a.name) + ",\"ticket\":" + vxm::quoteJson(ticket);
    if (!gameServer_.empty()) answer += ",\"server\":" + vxm::quoteJson(gameServer_);
    return json(200, answer + "}");
}

// The signed text joins the version, platform, archive size in bytes and its SHA-256 hex digest
// with spaces. The platform is "linux" when forThisPlatform is set and "windows" otherwise. When
// signedWell is false the signature comes from strangerKey_, so clients checking against
// releaseKey_ should reject it.
HttpReply FakeWebsite::latest() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!hasRelease_) return refusal(404, "no_release", "Nothing has been released yet.");
    const Release& r = release_;
    const std::string platform = r.forThisPlatform ? "linux" : "windows";
    const std::string digest = sha256Hex(r.archive);
    const std::string signedText = "vex-mor release " + r.version + " " + platform + " " +
                                   std::to_string(r.archive.size()) + " " + digest;
    const std::string signature = (r.signedWell ? releaseKey_ : strangerKey_).sign(signedText);
    return json(200, "{\"version\":" + vxm::quoteJson(r.version) + ",\"page\":" + vxm::quoteJson(r.page) +
                         ",\"downloads\":{" + vxm::quoteJson(platform) + ":{\"url\":" +
                         vxm::quoteJson(server_->baseUrl() + "/files/" + r.fileName) + ",\"sha256\":" +
                         vxm::quoteJson(digest) + ",\"size\":" + std::to_string(r.archive.size()) +
                         ",\"signature\":" + vxm::quoteJson(signature) + "}}}");
}

// serial_ is shared with pending handles and ticket ids, so every token is distinct; the suffix is
// the name's length. With serial_ at 2 and name "Ann" the token is "token-3-3".
std::string FakeWebsite::makeToken(const FakeAccount& account) {
    return "token-" + std::to_string(++serial_) + "-" + std::to_string(account.name.size());
}

// The ticket is valid from now until 300 seconds later, and serial_ gives it a unique jti. Both
// parts are base64url-encoded, joined with a dot, and that joined text is what ticketKey_ signs.
std::string FakeWebsite::makeTicket(const std::string& accountId, const std::string& name) {
    const int64_t now = unixNow();
    const std::string header = base64Url(R"({"alg":"EdDSA","typ":"JWT"})");
    const std::string payload =
        base64Url("{\"aud\":\"vexmor-game\",\"iat\":" + std::to_string(now) + ",\"nbf\":" + std::to_string(now) +
                  ",\"exp\":" + std::to_string(now + 300) + ",\"sub\":" + vxm::quoteJson(accountId) +
                  ",\"name\":" + vxm::quoteJson(name) + ",\"jti\":\"ticket-" + std::to_string(++serial_) + "\"}");
    const std::string signedPart = header + "." + payload;
    return signedPart + "." + ticketKey_.sign(signedPart);
}

}  // namespace testing_support
