#pragma once
// The account store runs on one worker thread: the account service may be slow or away, and the
// main thread runs the game. The main thread queues loads and saves and collects finished loads
// and log lines once a step; the worker serves every load before any save, keeps at most one
// pending save per account (the newest props), and retries failed saves with a back-off. Nothing
// else crosses between the threads.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/account_store.h"

namespace vxm {

struct AccountLoadResult {
    uint64_t connectionId = 0;
    AccountStatus status = AccountStatus::Failed;
    AccountProps props;  // the defaults unless the load filled them
    std::string error;   // as the store wrote it; sanitise before logging
};

class AccountQueue {
public:
    // retryUnitSeconds: the first back-off after a failed save; each further failure doubles it,
    // up to 32 times the unit. Tests shorten it.
    explicit AccountQueue(std::shared_ptr<AccountStore> store, double retryUnitSeconds = 1.0);
    // Stops the worker (a store call under way is abandoned) and joins it. Saves still pending are
    // dropped: drain first.
    ~AccountQueue();
    AccountQueue(const AccountQueue&) = delete;
    AccountQueue& operator=(const AccountQueue&) = delete;

    // Ignored once a drain began.
    void queueLoad(uint64_t connectionId, const std::string& accountId);
    std::vector<AccountLoadResult> takeLoaded();
    // Replaces any props still waiting for the account; taken in every state, also after a drain.
    void queueSave(const std::string& accountId, const AccountProps& props);
    std::vector<std::string> takeLog();
    // Refuses further loads, drops the waiting ones, tries every pending save now and waits up to
    // `seconds` for them. Returns how many accounts are still unsaved.
    size_t drain(double seconds);

private:
    using Clock = std::chrono::steady_clock;

    struct AccountLoad {
        uint64_t connectionId = 0;
        std::string accountId;
    };
    struct PendingSave {
        AccountProps props;
        uint64_t sequence = 0;
        int32_t attempts = 0;
        Clock::time_point dueTime;
    };

    void runWorker();
    Clock::duration backoff(int32_t attempts) const;

    std::shared_ptr<AccountStore> store_;
    double retryUnit_;
    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable saveFinished_;
    std::deque<AccountLoad> loads_;
    std::map<std::string, PendingSave> pendingSaves_;
    std::vector<AccountLoadResult> loaded_;
    std::vector<std::string> logLines_;
    uint64_t saveCounter_ = 0;
    bool refusing_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace vxm
