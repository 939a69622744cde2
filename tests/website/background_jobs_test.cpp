/*
 * Tests the shared background job registry and HttpCall, whose request the tests expect to run as
 * one of those jobs. Jobs start with runInBackground and are counted under the registry's mutex.
 * They are awaited or stopped with waitForBackgroundJobs, stopBackgroundJobs or endBackgroundJobs,
 * each given a bound in milliseconds. Gate holds a job until the test releases it, so each test
 * decides when its jobs may end. Because the registry is shared by every test, each test that
 * starts jobs waits for them or stops them before it returns, so the next test begins with none
 * running.
 */
#include "website/background_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <future>
#include <mutex>
#include <thread>

#include "local_http_server.h"
#include "website/http_call.h"

using testing_support::HttpReply;
using testing_support::LocalHttpServer;
using Clock = std::chrono::steady_clock;

namespace {

// Holds jobs until opened; a test opens it before it ends so no job outlives the test.
class Gate {
public:
    // The predicate form checks the flag before sleeping, so a wait that begins after open()
    // returns at once, and a spurious wakeup sleeps again.
    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        opened_.wait(lock, [&] { return open_; });
    }
    void open() {
        // The flag is set under the same mutex the waiter holds while it checks, so a waiter
        // between its check and its sleep cannot miss the notify.
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        // notify_all releases every held job at once, which the eight-job test relies on.
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

int runningJobs() {
    BackgroundJobs& jobs = backgroundJobs();
    // The count is read while holding the registry's own mutex, so the read is ordered with any
    // other holder of that lock.
    std::lock_guard<std::mutex> lock(jobs.mutex);
    return jobs.running;
}

// Elapsed time as fractional seconds; 300 ms reads as 0.3.
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

TEST(BackgroundJobs, WaitWithNothingRunningReturnsAtOnce) {
    const auto start = Clock::now();
    waitForBackgroundJobs(1000);
    EXPECT_LT(secondsSince(start), 0.5);
}

TEST(BackgroundJobs, WaitEndsAtItsDeadlineWhileAJobRunsOn) {
    // Shared pointers keep the gate and flag alive for as long as the job's copy of the lambda,
    // even past the test body.
    auto gate = std::make_shared<Gate>();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    ASSERT_TRUE(runInBackground([gate, finished] {
        gate->wait();
        finished->store(true);
    }));
    EXPECT_EQ(runningJobs(), 1);  // counted before its thread could have begun

    auto start = Clock::now();
    // A zero bound returns at once, even with a job still held.
    waitForBackgroundJobs(0);
    EXPECT_LT(secondsSince(start), 0.5);
    start = Clock::now();
    // The job cannot end while the gate is shut, so this wait must use its whole 300 ms and leave
    // the job counted.
    waitForBackgroundJobs(300);
    EXPECT_GE(secondsSince(start), 0.3);
    EXPECT_FALSE(finished->load());
    EXPECT_EQ(runningJobs(), 1);

    gate->open();
    // The large bound only caps the wait; it returns as soon as the count reaches zero.
    waitForBackgroundJobs(60000);
    EXPECT_TRUE(finished->load());
    EXPECT_EQ(runningJobs(), 0);
}

TEST(BackgroundJobs, JobsEndingTogetherWakeTheWaiterOnce) {
    auto gate = std::make_shared<Gate>();
    auto finished = std::make_shared<std::atomic<int>>(0);
    // All eight wait on one gate, so they end nearly together once it opens.
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(runInBackground([gate, finished] {
            gate->wait();
            ++*finished;
        }));
    }
    EXPECT_EQ(runningJobs(), 8);
    gate->open();
    waitForBackgroundJobs(60000);
    EXPECT_EQ(finished->load(), 8);
    EXPECT_EQ(runningJobs(), 0);
}

TEST(BackgroundJobs, StoppingCancelsARequestAndJoinsItsThread) {
    LocalHttpServer server(LocalHttpServer::Transport::Plain, [](const auto&) {
        HttpReply reply;
        // The call is therefore still waiting for a head when the stop comes.
        reply.headDelayMs = 60000;  // never answers while the test runs
        return reply;
    });
    HttpRequest request;
    request.url = server.baseUrl() + "/api/status";
    request.timeoutSeconds = 60;
    // The loop below holds the test until the server has accepted the connection, so the stop hits
    // a request already in progress.
    HttpCall call(request);
    while (server.connections() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    // True means every job ended within 30 s, and the empty workers list shows their threads were
    // joined.
    EXPECT_TRUE(stopBackgroundJobs(30000));
    EXPECT_EQ(runningJobs(), 0);
    EXPECT_TRUE(backgroundJobs().workers.empty());
    ASSERT_TRUE(call.done());
    // A cancelled call reports status 0 with an error sentence rather than an HTTP status.
    EXPECT_EQ(call.result().status, 0);
    EXPECT_EQ(call.result().error, "Cancelled");

    // Stopping is over once it returned: jobs start again.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    ASSERT_TRUE(runInBackground([ran] { ran->store(true); }));
    waitForBackgroundJobs(60000);
    EXPECT_TRUE(ran->load());
}

// A job that never looks at the stop: stopping gives up at its bound and lets the job run on, still
// told to stop; nothing new starts until it has ended.
TEST(BackgroundJobs, StoppingWaitsNoLongerThanItsBound) {
    auto gate = std::make_shared<Gate>();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto sawStop = std::make_shared<std::atomic<bool>>(false);
    ASSERT_TRUE(runInBackground([gate, finished, sawStop] {
        gate->wait();
        sawStop->store(backgroundJobsStopping());
        finished->store(true);
    }));
    // Should the stop wait for the job after all, this opens the gate so the test ends and fails.
    std::promise<void> over;
    std::thread watchdog([gate, done = over.get_future()] {
        if (done.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) gate->open();
    });

    // The held job cannot end, so the 200 ms bound runs out and the stop reports false.
    EXPECT_FALSE(stopBackgroundJobs(200));
    EXPECT_FALSE(finished->load());
    EXPECT_TRUE(backgroundJobsStopping());
    EXPECT_FALSE(runInBackground([] {}));
    EXPECT_TRUE(backgroundJobs().workers.empty());  // let go, not left to be joined

    gate->open();
    waitForBackgroundJobs(60000);
    EXPECT_TRUE(finished->load());
    // The job ran on after the stop gave up and still saw the stop flag when the gate opened.
    EXPECT_TRUE(sawStop->load());
    // The flag is clear again once the last job running under it has ended.
    EXPECT_FALSE(backgroundJobsStopping());
    auto ran = std::make_shared<std::atomic<bool>>(false);
    ASSERT_TRUE(runInBackground([ran] { ran->store(true); }));
    // With a job that ends promptly, a stop returns true and the job has run.
    EXPECT_TRUE(stopBackgroundJobs(60000));
    EXPECT_TRUE(ran->load());
    // Fulfilling the promise lets the watchdog return at once, so the join does not wait out its
    // 20 s.
    over.set_value();
    watchdog.join();
}

// The exit's one wait: jobs first get the time to finish by themselves, then are told to stop, and
// the whole never takes longer than its one bound, even for a job that never looks at the stop.
TEST(BackgroundJobs, TheExitWaitKeepsToOneBoundForFinishingAndStopping) {
    const auto start = Clock::now();
    auto sawStopAt = std::make_shared<std::atomic<double>>(-1.0);
    // The job polls every 2 ms and records, in seconds since the test began, the moment it was
    // first told to stop.
    ASSERT_TRUE(runInBackground([start, sawStopAt] {
        while (!backgroundJobsStopping()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        sawStopAt->store(secondsSince(start));
    }));
    // With a 400 ms bound, 0.3 s is three quarters of it; the job sees the stop only after that,
    // then ends, so the exit reports true.
    EXPECT_TRUE(endBackgroundJobs(400));
    EXPECT_GE(sawStopAt->load(), 0.3) << "told to stop before its three quarters were up";
    EXPECT_TRUE(backgroundJobs().workers.empty());

    auto gate = std::make_shared<Gate>();
    auto early = std::make_shared<std::atomic<bool>>(false);
    // This job ends after 50 ms, well inside the finishing part, and records whether it ever saw
    // the stop.
    ASSERT_TRUE(runInBackground([early] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        early->store(!backgroundJobsStopping());
    }));
    ASSERT_TRUE(runInBackground([gate] { gate->wait(); }));
    std::promise<void> over;
    std::thread watchdog([gate, done = over.get_future()] {
        if (done.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) gate->open();
    });
    const auto begun = Clock::now();
    // The held job never ends, so the exit reports false. Taking at least 1.0 s but under 1.8 s
    // shows that finishing and stopping share one bound rather than each taking the whole of it,
    // which would come to about 2 s.
    EXPECT_FALSE(endBackgroundJobs(1000));
    const double waited = secondsSince(begun);
    EXPECT_GE(waited, 1.0);
    EXPECT_LT(waited, 1.8) << "finishing and stopping each took the whole bound";
    EXPECT_TRUE(early->load()) << "a job that ended within the first part was never told to stop";

    // Releasing the held job here keeps it from outliving the test.
    gate->open();
    waitForBackgroundJobs(60000);
    EXPECT_FALSE(backgroundJobsStopping());
    over.set_value();
    watchdog.join();
}

TEST(HttpCall, PublishesItsResultOnceDone) {
    LocalHttpServer server(LocalHttpServer::Transport::Plain, [](const auto&) {
        HttpReply reply;
        reply.body = R"({"status":"online"})";
        return reply;
    });
    HttpRequest request;
    request.url = server.baseUrl() + "/api/status";
    HttpCall call(request);
    // The call's result can be read only after its job has ended, which this wait ensures.
    waitForBackgroundJobs(60000);
    ASSERT_TRUE(call.done());
    EXPECT_EQ(call.result().status, 200);
    EXPECT_EQ(call.result().body, R"({"status":"online"})");
    EXPECT_EQ(call.result().error, "");
}

TEST(HttpCall, AnAbandonedCallStillCompletesItsRequest) {
    LocalHttpServer server(LocalHttpServer::Transport::Plain, [](const auto&) {
        HttpReply reply;
        reply.headDelayMs = 200;
        return reply;
    });
    {
        HttpRequest request;
        request.method = "POST";
        request.url = server.baseUrl() + "/api/game/logout";
        // The call is dropped at the end of this block, while the server still holds its 200 ms
        // delay.
        HttpCall dropped(request);
    }
    waitForBackgroundJobs(60000);
    EXPECT_EQ(runningJobs(), 0);
    // The server still saw exactly one request, and the job count fell back to zero.
    ASSERT_EQ(server.exchanges().size(), 1u);
    EXPECT_EQ(server.exchanges()[0].target, "/api/game/logout");
}
