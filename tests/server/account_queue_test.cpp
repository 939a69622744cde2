// The account queue's worker with a store the test scripts: saves coalesce per account, a save
// queued during a call is not lost, loads see pending saves, failed saves back off and are logged
// once, and the drain and the stop are bounded.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/account_queue.h"

using vxm::AccountQueue;
using vxm::AccountStatus;
using Clock = std::chrono::steady_clock;

namespace {

AccountProps coins(int32_t n) {
    AccountProps p;
    p.coins = n;
    return p;
}

// A store whose answers the test lines up, which can hold calls at a gate, and which records
// every call with its time.
class ScriptedStore : public vxm::AccountStore {
public:
    struct Call {
        std::string kind;  // "load" or "save"
        std::string account;
        AccountProps props;
        Clock::time_point at;
    };

    AccountStatus load(const std::string& account, AccountProps& props, std::string& error) override {
        AccountStatus status = enter("load", account, props);
        if (status == AccountStatus::Done) props = coins(500);
        if (status == AccountStatus::Failed) error = "down";
        return status;
    }
    AccountStatus save(const std::string& account, const AccountProps& props, std::string& error) override {
        const AccountStatus status = enter("save", account, props);
        if (status == AccountStatus::Failed) error = "down";
        return status;
    }

    // Answers for the coming calls, oldest first; Done once they run out.
    void answer(std::initializer_list<AccountStatus> statuses) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.insert(answers_.end(), statuses);
    }
    void closeGate() {
        std::lock_guard<std::mutex> lock(mutex_);
        gateOpen_ = false;
    }
    void openGate() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            gateOpen_ = true;
        }
        changed_.notify_all();
    }
    // Waits until a call is held at the gate.
    bool waitHeld() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [this] { return held_ > 0; });
    }
    std::vector<Call> calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    bool waitCalls(size_t n, double seconds = 5.0) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return calls_.size() >= n; });
    }

private:
    AccountStatus enter(const char* kind, const std::string& account, const AccountProps& props) {
        std::unique_lock<std::mutex> lock(mutex_);
        calls_.push_back(Call{kind, account, props, Clock::now()});
        held_ += 1;
        changed_.notify_all();
        changed_.wait(lock, [this] { return gateOpen_; });
        held_ -= 1;
        AccountStatus status = AccountStatus::Done;
        if (!answers_.empty()) {
            status = answers_.front();
            answers_.pop_front();
        }
        return status;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<AccountStatus> answers_;
    std::vector<Call> calls_;
    bool gateOpen_ = true;
    int held_ = 0;
};

class AccountQueueTest : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>();

    // Results and log lines collected until the condition holds (bounded).
    template <typename Done>
    bool collect(AccountQueue& q, Done done, double seconds = 5.0) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            for (auto& r : q.takeLoaded()) results.push_back(std::move(r));
            for (auto& l : q.takeLog()) log.push_back(std::move(l));
            if (done()) return true;
            if (Clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::vector<vxm::AccountLoadResult> results;
    std::vector<std::string> log;
};

TEST_F(AccountQueueTest, SavesOfOneAccountCoalesceAndNoneIsLostDuringACall) {
    AccountQueue q(store);
    // The worker is busy with a load while two saves of one account come in.
    store->closeGate();
    q.queueLoad(1, "9");
    ASSERT_TRUE(store->waitHeld());
    q.queueSave("5", coins(1));
    q.queueSave("5", coins(2));
    store->openGate();
    ASSERT_TRUE(store->waitCalls(2));
    ASSERT_TRUE(collect(q, [&] { return results.size() == 1; }));

    // A save queued while that account's save is under way goes out right after it.
    store->closeGate();
    q.queueSave("5", coins(3));
    ASSERT_TRUE(store->waitHeld());
    q.queueSave("5", coins(4));
    store->openGate();
    ASSERT_TRUE(store->waitCalls(4));
    EXPECT_EQ(q.drain(1.0), 0u);

    const auto calls = store->calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].kind, "save");
    EXPECT_EQ(calls[1].props, coins(2));
    EXPECT_EQ(calls[2].props, coins(3));
    EXPECT_EQ(calls[3].props, coins(4));
    EXPECT_EQ(results[0].connectionId, 1u);
    EXPECT_EQ(results[0].status, AccountStatus::Done);
    EXPECT_EQ(results[0].props, coins(500));
    EXPECT_TRUE(log.empty());
}

TEST_F(AccountQueueTest, ALoadSeesThePendingSaveAndFailuresComeBack) {
    // A save that cannot reach the store waits out its back-off; a load of that account meanwhile
    // gets the pending props without asking the store.
    store->answer({AccountStatus::Failed, AccountStatus::Failed, AccountStatus::Gone});
    AccountQueue q(store, 10.0);
    q.queueSave("5", coins(77));
    ASSERT_TRUE(store->waitCalls(1));
    q.queueLoad(3, "5");
    q.queueLoad(4, "6");
    ASSERT_TRUE(collect(q, [&] { return results.size() == 2; }));
    EXPECT_EQ(results[0].connectionId, 3u);
    EXPECT_EQ(results[0].status, AccountStatus::Done);
    EXPECT_EQ(results[0].props, coins(77));
    EXPECT_EQ(results[1].connectionId, 4u);
    EXPECT_EQ(results[1].status, AccountStatus::Failed);
    EXPECT_EQ(results[1].error, "down");
    EXPECT_EQ(results[1].props, AccountProps{});
    EXPECT_EQ(store->calls().size(), 2u);  // the save and the second load
    EXPECT_EQ(log, (std::vector<std::string>{"Could not save account 5, trying again: down"}));

    // The drain tries it at once; the account turns out to be gone, which is final.
    EXPECT_EQ(q.drain(2.0), 0u);
    for (auto& l : q.takeLog()) log.push_back(l);
    EXPECT_EQ(log.back(), "Account 5 is gone: its save was dropped");
    EXPECT_EQ(store->calls().size(), 3u);
}

TEST_F(AccountQueueTest, FailedSavesBackOffAndAreLoggedOnce) {
    store->answer({AccountStatus::Failed, AccountStatus::Failed, AccountStatus::Failed, AccountStatus::Failed});
    constexpr double kUnit = 0.05;
    AccountQueue q(store, kUnit);
    q.queueSave("5", coins(1));
    ASSERT_TRUE(store->waitCalls(5));
    ASSERT_TRUE(collect(q, [&] { return log.size() == 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"Could not save account 5, trying again: down",
                                             "Saved account 5 after 5 tries"}));
    const auto calls = store->calls();
    // The tries are 1, 2, 4 and 8 units apart (at least: a busy machine may add to each).
    for (size_t i = 1; i < calls.size(); ++i) {
        const double gap = std::chrono::duration<double>(calls[i].at - calls[i - 1].at).count();
        EXPECT_GE(gap, kUnit * static_cast<double>(1 << (i - 1)) - 0.002) << i;
    }
    EXPECT_EQ(q.drain(1.0), 0u);
}

// At the real unit: the first retry a second after the failure, the next two seconds later, each
// bounded from above by a whole further unit (a loaded machine may delay a wake-up, not by that
// much). Newer props queued during the back-off wait for it and go out in the retry. The account
// id is whatever a ticket named, and reaches the log sanitised.
TEST_F(AccountQueueTest, RetriesComeOneThenTwoSecondsLaterAndNewerPropsWaitForThem) {
    const std::string account = "ann\t@example.org\x01";
    store->answer({AccountStatus::Failed, AccountStatus::Failed});
    AccountQueue q(store);
    q.queueSave(account, coins(1));
    ASSERT_TRUE(collect(q, [&] { return !log.empty(); }));
    q.queueSave(account, coins(2));
    ASSERT_TRUE(store->waitCalls(3, 10.0));
    ASSERT_TRUE(collect(q, [&] { return log.size() == 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"Could not save account ann @example.org, trying again: down",
                                             "Saved account ann @example.org after 3 tries"}));

    const auto calls = store->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].props, coins(1));
    EXPECT_EQ(calls[1].props, coins(2));
    EXPECT_EQ(calls[2].props, coins(2));
    EXPECT_EQ(calls[2].account, account);
    const double first = std::chrono::duration<double>(calls[1].at - calls[0].at).count();
    const double second = std::chrono::duration<double>(calls[2].at - calls[1].at).count();
    EXPECT_GE(first, 0.998);
    EXPECT_LT(first, 2.0);
    EXPECT_GE(second, 1.998);
    EXPECT_LT(second, 4.0);
    EXPECT_EQ(q.drain(1.0), 0u);
}

TEST_F(AccountQueueTest, DrainIsBoundedAndEndsLoads) {
    AccountQueue idle(store);
    auto start = Clock::now();
    EXPECT_EQ(idle.drain(5.0), 0u);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    idle.queueLoad(1, "5");
    idle.queueSave("6", coins(1));
    ASSERT_TRUE(store->waitCalls(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(idle.takeLoaded().empty());
    EXPECT_EQ(store->calls()[0].kind, "save");  // saves are still taken after a drain

    // A save that keeps failing is still unsaved when the drain's time is up.
    const auto failing = std::make_shared<ScriptedStore>();
    failing->answer({AccountStatus::Failed, AccountStatus::Failed, AccountStatus::Failed, AccountStatus::Failed,
                     AccountStatus::Failed, AccountStatus::Failed, AccountStatus::Failed, AccountStatus::Failed});
    AccountQueue q(failing, 0.1);
    q.queueSave("5", coins(1));
    start = Clock::now();
    EXPECT_EQ(q.drain(0.4), 1u);
    const auto took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(390));
    EXPECT_LT(took, std::chrono::milliseconds(2000));
}

TEST_F(AccountQueueTest, StoppingWaitsForTheCallUnderWay) {
    std::atomic<bool> released{false};
    std::thread release;
    {
        store->closeGate();
        AccountQueue q(store);
        q.queueSave("5", coins(1));
        ASSERT_TRUE(store->waitHeld());
        release = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            released = true;
            store->openGate();
        });
    }
    // The destructor joined the worker only after the held call returned.
    EXPECT_TRUE(released.load());
    release.join();
}

}  // namespace
