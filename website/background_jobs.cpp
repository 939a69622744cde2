#include "website/background_jobs.h"

#include <chrono>
#include <cstdint>
#include <system_error>
#include <utility>

BackgroundJobs& backgroundJobs() {
    // Deliberately never freed: detached work may still be unwinding while the program exits.
    static BackgroundJobs* jobs = new BackgroundJobs();
    return *jobs;
}

namespace {

// Takes the threads of finished jobs out of the registry; the caller joins them without the lock.
std::vector<std::thread> takeFinishedWorkers(BackgroundJobs& jobs) {
    std::vector<std::thread> done;
    auto& workers = jobs.workers;
    for (size_t i = 0; i < workers.size();) {
        if (*workers[i].finished) {
            done.push_back(std::move(workers[i].thread));
            workers[i] = std::move(workers.back());
            workers.pop_back();
        } else {
            ++i;
        }
    }
    return done;
}

void joinAll(std::vector<std::thread>& threads) {
    for (std::thread& t : threads) {
        if (t.joinable()) t.join();
    }
}

}  // namespace

bool runInBackground(std::function<void()> job) {
    BackgroundJobs& jobs = backgroundJobs();
    std::vector<std::thread> finished;
    {
        std::lock_guard<std::mutex> lock(jobs.mutex);
        if (jobs.stopping.load()) return false;
        finished = takeFinishedWorkers(jobs);
        auto flag = std::make_shared<bool>(false);
        ++jobs.running;
        try {
            // The job's callable (and whatever it captured) is destroyed before the count drops,
            // so once `running` reads 0 no job touches shared state any more.
            std::thread thread([&jobs, flag, job = std::move(job)]() mutable {
                job();
                job = nullptr;
                std::lock_guard<std::mutex> endLock(jobs.mutex);
                *flag = true;
                if (--jobs.running == 0) {
                    jobs.stopping.store(false);
                    jobs.allDone.notify_all();
                }
            });
            jobs.workers.push_back({std::move(thread), std::move(flag)});
        } catch (const std::system_error&) {
            if (--jobs.running == 0) jobs.allDone.notify_all();
            joinAll(finished);
            return false;
        }
    }
    // These threads have finished their work; joining only waits for them to return.
    joinAll(finished);
    return true;
}

namespace {

using Clock = std::chrono::steady_clock;

// `milliseconds` after `from`, saturating at the clock's end; below 1: `from` itself.
Clock::time_point deadlineAfter(Clock::time_point from, int milliseconds) {
    if (milliseconds <= 0) return from;
    const auto wanted = std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(milliseconds));
    return from > Clock::time_point::max() - wanted ? Clock::time_point::max() : from + wanted;
}

// Waits with the registry's lock held until no job runs or the deadline has come.
void waitUntilIdle(BackgroundJobs& jobs, std::unique_lock<std::mutex>& lock, Clock::time_point deadline) {
    constexpr int64_t kLongestWaitMs = 86'400'000;
    while (jobs.running != 0) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) break;
        const auto left = deadline - now;
        int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
        if (std::chrono::milliseconds(ms) < left) ++ms;  // round up, or the last wait ends early
        if (ms > kLongestWaitMs) ms = kLongestWaitMs;
        jobs.allDone.wait_for(lock, std::chrono::milliseconds(ms));
    }
}

// Blocks until no job runs or the deadline has come.
void waitForJobsUntil(Clock::time_point deadline) {
    BackgroundJobs& jobs = backgroundJobs();
    std::unique_lock<std::mutex> lock(jobs.mutex);
    waitUntilIdle(jobs, lock, deadline);
}

// Tells every job to stop, waits for them until the deadline and joins those that ended; the rest
// are let go. True when every job has ended.
bool stopUntil(Clock::time_point deadline) {
    BackgroundJobs& jobs = backgroundJobs();
    std::vector<std::thread> ended;
    bool allEnded = false;
    {
        std::unique_lock<std::mutex> lock(jobs.mutex);
        if (jobs.running != 0) jobs.stopping.store(true);
        waitUntilIdle(jobs, lock, deadline);
        ended = takeFinishedWorkers(jobs);
        // Threads still at work are let go; their jobs end by themselves, seeing the stop.
        for (BackgroundJobs::Worker& w : jobs.workers) w.thread.detach();
        jobs.workers.clear();
        allEnded = jobs.running == 0;
    }
    joinAll(ended);
    return allEnded;
}

}  // namespace

void waitForBackgroundJobs(int milliseconds) { waitForJobsUntil(deadlineAfter(Clock::now(), milliseconds)); }

bool backgroundJobsStopping() { return backgroundJobs().stopping.load(std::memory_order_relaxed); }

bool stopBackgroundJobs(int milliseconds) { return stopUntil(deadlineAfter(Clock::now(), milliseconds)); }

bool endBackgroundJobs(int milliseconds) {
    const Clock::time_point start = Clock::now();
    // The first three quarters are the jobs' own to finish in: a sign-out still on its way should
    // reach the website rather than be cut off.
    waitForJobsUntil(deadlineAfter(start, milliseconds - milliseconds / 4));
    return stopUntil(deadlineAfter(start, milliseconds));
}
