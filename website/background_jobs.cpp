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

// Waits with the registry's lock held until no job runs or `milliseconds` have passed.
void waitUntilIdle(BackgroundJobs& jobs, std::unique_lock<std::mutex>& lock, int milliseconds) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline = Clock::now();
    if (milliseconds > 0) {
        const auto wanted = std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(milliseconds));
        deadline = deadline > Clock::time_point::max() - wanted ? Clock::time_point::max() : deadline + wanted;
    }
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

}  // namespace

void waitForBackgroundJobs(int milliseconds) {
    BackgroundJobs& jobs = backgroundJobs();
    std::unique_lock<std::mutex> lock(jobs.mutex);
    waitUntilIdle(jobs, lock, milliseconds);
}

bool backgroundJobsStopping() { return backgroundJobs().stopping.load(std::memory_order_relaxed); }

bool stopBackgroundJobs(int milliseconds) {
    BackgroundJobs& jobs = backgroundJobs();
    std::vector<std::thread> ended;
    bool allEnded = false;
    {
        std::unique_lock<std::mutex> lock(jobs.mutex);
        if (jobs.running != 0) jobs.stopping.store(true);
        waitUntilIdle(jobs, lock, milliseconds);
        ended = takeFinishedWorkers(jobs);
        // Threads still at work are let go; their jobs end by themselves, seeing the stop.
        for (BackgroundJobs::Worker& w : jobs.workers) w.thread.detach();
        jobs.workers.clear();
        allEnded = jobs.running == 0;
    }
    joinAll(ended);
    return allEnded;
}
