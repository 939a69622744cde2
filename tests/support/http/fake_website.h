#pragma once
// The game's website as the client and the server meet it, played by a local HTTPS server for the
// tests: accounts with and without a second factor, session tokens, the server status, sign-in
// tickets signed with an Ed25519 key of its own (the server is started with its public half), and
// a latest release with its download, signed with a release key of its own.
//
// Everything it answers follows the website's JSON API; every request it read is kept, so a test
// can see what the client asked and with which token.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "local_http_server.h"

namespace testing_support {

// An Ed25519 key pair made at random.
struct TestKey {
    std::array<uint8_t, 32> publicKey{};
    std::array<uint8_t, 64> secretKey{};

    TestKey();
    // 64 bytes, base64url without padding.
    std::string sign(const std::string& text) const;
    // The public half as a PEM SubjectPublicKeyInfo, as the server reads its ticket key.
    std::string publicKeyPem() const;
};

struct FakeAccount {
    std::string login;     // name or e-mail
    std::string password;
    std::string name;      // the display name the website answers with
    std::string code;      // the second factor; empty: none asked
};

class FakeWebsite {
public:
    FakeWebsite();
    ~FakeWebsite();
    FakeWebsite(const FakeWebsite&) = delete;
    FakeWebsite& operator=(const FakeWebsite&) = delete;

    // "https://127.0.0.1:PORT"; its certificate is LocalHttpServer::certificateFile().
    std::string baseUrl() const;
    const TestKey& ticketKey() const { return ticketKey_; }
    const TestKey& releaseKey() const { return releaseKey_; }

    void addAccount(const FakeAccount& account);
    // The game server address the ticket answer names; "" leaves "server" out of the answer.
    void setGameServer(const std::string& address);
    // "online", "offline" or "maintenance", and the message the status answer carries.
    void setStatus(const std::string& status, const std::string& message);

    // The release "/api/game/latest" answers with, its archive served at "/files/NAME". unsigned:
    // the signature is made with another key. pieceBytes and pieceDelayMs slow the download so
    // that its progress can be seen.
    struct Release {
        std::string version;
        std::string archive;  // the bytes of the .tar.gz
        std::string fileName = "vexmor-linux.tar.gz";
        bool signedWell = true;
        bool forThisPlatform = true;  // false: only a download for another platform
        std::string page;
        size_t pieceBytes = 0;
        int pieceDelayMs = 0;
    };
    void setRelease(const Release& release);
    void clearRelease();

    // Tokens handed out and not yet signed out.
    std::vector<std::string> liveTokens() const;
    // Forgets every token, as the website does when the account signs out elsewhere.
    void endAllSignIns();
    std::vector<HttpExchange> exchanges() const { return server_->exchanges(); }
    // Requests of that method and path seen so far.
    int count(const std::string& method, const std::string& path) const;
    // The tickets handed out, in order.
    std::vector<std::string> tickets() const;

private:
    HttpReply answer(const HttpExchange& exchange);
    HttpReply signIn(const HttpExchange& exchange);
    HttpReply secondFactor(const HttpExchange& exchange);
    HttpReply ticket(const HttpExchange& exchange);
    HttpReply latest() const;
    std::string makeToken(const FakeAccount& account);
    std::string makeTicket(const std::string& accountId, const std::string& name);

    TestKey ticketKey_;
    TestKey releaseKey_;
    TestKey strangerKey_;
    mutable std::mutex mutex_;
    std::vector<FakeAccount> accounts_;
    std::map<std::string, size_t> tokens_;   // token -> account index
    std::map<std::string, size_t> pending_;  // pending sign-in -> account index
    std::vector<std::string> tickets_;
    std::string gameServer_;
    std::string status_ = "online";
    std::string statusMessage_;
    bool hasRelease_ = false;
    Release release_;
    int serial_ = 0;
    std::unique_ptr<LocalHttpServer> server_;  // last: it stops before the state it reads goes
};

}  // namespace testing_support
