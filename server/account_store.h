#pragma once
// Where accounts keep their bag, coins and consumables: an abstract store that the account queue
// calls on its worker thread, and the website's account service behind a Unix domain socket.
#include <cstddef>
#include <memory>
#include <string>

#include "server/account_props.h"

namespace vxm {

// Calls come from one thread, one at a time, and may take as long as the service takes (within
// the store's own deadlines). No call throws.
class AccountStore {
public:
    virtual ~AccountStore() = default;
    // With Done the props hold the account's values; otherwise they stay as the caller set them.
    virtual AccountStatus load(const std::string& accountId, AccountProps& props, std::string& error) = 0;
    virtual AccountStatus save(const std::string& accountId, const AccountProps& props, std::string& error) = 0;
    // Called from another thread when the server stops for good: a call under way ends at once as
    // Failed, and so does every later one. A store that never waits may ignore it.
    virtual void abandonCalls() {}
};

// How long one exchange with the account service may take, phase by phase, and how large its
// answer may be. A deadline that passes fails the call.
struct AccountServiceLimits {
    int connectMs = 3000;
    int writeMs = 3000;
    int readMs = 3000;
    size_t maxReplyBytes = 65536;
};

// The Host header sent to the account service.
inline constexpr const char* kAccountServiceHost = "accounts.vex-mor.internal";

// The longest socket path a Unix domain socket takes on this system (the terminating zero not
// counted).
size_t maxAccountSocketPath();

// The website's account service: HTTP/1.0 over the Unix domain socket at the path, one
// connection per call. GET and PUT on /api/server/accounts/ID/props; 200 is done (a GET only with
// a complete, valid props document), 404 means the account is gone, anything else fails. None
// when the path is empty or too long for a Unix socket.
std::unique_ptr<AccountStore> makeWebsiteAccounts(const std::string& socketPath, AccountServiceLimits limits = {});

}  // namespace vxm
