/*
 * Runs account loads and saves against an AccountStore on one worker thread that the constructor
 * starts. Other threads queue work and collect load results and log lines through the take calls,
 * and mutex_ guards every queue, map and flag. The worker drops the lock only while a store call
 * runs. Loads always go before saves; saves are kept one per account, with the newest props
 * winning, and a failed save is retried after a doubling back-off. drain stops new loads and waits
 * for the saves, and the destructor stops the worker.
 */
#include "server/account_queue.h"

#include <algorithm>

#include "session/text.h"

namespace vxm {

namespace {

// Caps the back-off at 2^5 = 32 retry units.
constexpr int32_t kMaxBackoffDoublings = 5;

}  // namespace

AccountQueue::AccountQueue(std::shared_ptr<AccountStore> store, double retryUnitSeconds)
    : store_(std::move(store)), retryUnit_(retryUnitSeconds) {
    worker_ = std::thread([this] { runWorker(); });
}

// stopping_ is set under the lock, so the worker either sees it at the top of its loop or is
// already waiting and is woken by the notify.
AccountQueue::~AccountQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    // A call that hangs in the service would otherwise hold the stop up to its own deadlines.
    store_->abandonCalls();
    workAvailable_.notify_all();
    worker_.join();
}

void AccountQueue::queueLoad(uint64_t connectionId, const std::string& accountId) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Once drain has run, loads are dropped and no result is ever produced for them.
        if (refusing_) return;
        loads_.push_back(AccountLoad{connectionId, accountId});
    }
    workAvailable_.notify_all();
}

std::vector<AccountLoadResult> AccountQueue::takeLoaded() {
    std::vector<AccountLoadResult> out;
    std::lock_guard<std::mutex> lock(mutex_);
    out.swap(loaded_);
    return out;
}

void AccountQueue::queueSave(const std::string& accountId, const AccountProps& props) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // One entry per account: a second save before the first goes out replaces its props. The
        // sequence number tells the worker whether the props changed during its store call.
        PendingSave& save = pendingSaves_[accountId];
        save.props = props;
        save.sequence = ++saveCounter_;
        // Newer props of an account that is waiting out a back-off wait for the same moment.
        if (save.attempts == 0) save.dueTime = Clock::now();
    }
    workAvailable_.notify_all();
}

std::vector<std::string> AccountQueue::takeLog() {
    std::vector<std::string> out;
    std::lock_guard<std::mutex> lock(mutex_);
    out.swap(logLines_);
    return out;
}

// Refuses further loads, drops queued ones, makes every save due at once, and waits until the
// saves are gone or seconds have passed. Returns how many saves are still pending.
size_t AccountQueue::drain(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    refusing_ = true;
    loads_.clear();
    const Clock::time_point now = Clock::now();
    for (auto& [id, save] : pendingSaves_) save.dueTime = now;
    workAvailable_.notify_all();
    const auto deadline = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (!pendingSaves_.empty() && Clock::now() < deadline) saveFinished_.wait_until(lock, deadline);
    return pendingSaves_.size();
}

// Called only after a failure has raised attempts to at least 1: 1 attempt waits one unit, 3 wait
// 4 units, and 6 or more wait 32.
AccountQueue::Clock::duration AccountQueue::backoff(int32_t attempts) const {
    const int32_t doublings = std::min(attempts - 1, kMaxBackoffDoublings);
    const double seconds = retryUnit_ * static_cast<double>(int64_t{1} << doublings);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void AccountQueue::runWorker() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (!loads_.empty()) {
            const AccountLoad load = std::move(loads_.front());
            loads_.pop_front();
            AccountLoadResult result;
            result.connectionId = load.connectionId;
            if (const auto pending = pendingSaves_.find(load.accountId); pending != pendingSaves_.end()) {
                // The player came back before the save reached the service: the server's own copy
                // is the newest there is.
                result.status = AccountStatus::Done;
                result.props = pending->second.props;
            } else {
                lock.unlock();
                result.status = store_->load(load.accountId, result.props, result.error);
                lock.lock();
            }
            loaded_.push_back(std::move(result));
            continue;
        }
        // Nothing is queued, so the worker sleeps until a queue call or the destructor notifies
        // it.
        if (pendingSaves_.empty()) {
            workAvailable_.wait(lock);
            continue;
        }
        // The save due soonest goes first. If even that one is not due yet, the worker sleeps
        // until then or until new work arrives, then looks again, since a load may have come in.
        auto next = pendingSaves_.begin();
        for (auto it = pendingSaves_.begin(); it != pendingSaves_.end(); ++it) {
            if (it->second.dueTime < next->second.dueTime) next = it;
        }
        if (next->second.dueTime > Clock::now()) {
            workAvailable_.wait_until(lock, next->second.dueTime);
            continue;
        }
        // Copied because the entry may change while the lock is released for the store call.
        const std::string accountId = next->first;
        const AccountProps props = next->second.props;
        const uint64_t sequence = next->second.sequence;
        lock.unlock();
        std::string error;
        const AccountStatus status = store_->save(accountId, props, error);
        lock.lock();
        // Only the worker removes entries, so the account's entry is still there.
        PendingSave& save = pendingSaves_.at(accountId);
        // Ids are whatever the tickets named; the log gets them sanitised.
        const std::string shownId = sanitizeText(accountId);
        if (status == AccountStatus::Failed) {
            save.attempts += 1;
            // Only the first failure of a run is logged; later retries stay quiet until the save
            // succeeds or is dropped.
            if (save.attempts == 1) {
                logLines_.push_back("Could not save account " + shownId + ", trying again: " + sanitizeText(error));
            }
            save.dueTime = Clock::now() + backoff(save.attempts);
        } else {
            if (status == AccountStatus::Gone) {
                logLines_.push_back("Account " + shownId + " is gone: its save was dropped");
            } else if (save.attempts > 0) {
                logLines_.push_back("Saved account " + shownId + " after " + std::to_string(save.attempts + 1) +
                                    " tries");
            }
            if (save.sequence == sequence) {
                pendingSaves_.erase(accountId);
            } else {
                // Newer props came in during the call: they go out at once.
                save.attempts = 0;
                save.dueTime = Clock::now();
            }
        }
        // Wakes drain after every attempt, successful or not, so it can check again how many saves
        // are left.
        saveFinished_.notify_all();
    }
}

}  // namespace vxm
