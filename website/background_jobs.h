#pragma once
// Background jobs: every slow operation of the client (a website call, an update download and
// installation) runs on a thread of its own so that the frame loop never blocks. The registry
// counts the jobs so that the program can wait for them at exit, and keeps their threads so that
// the program can join them: stopBackgroundJobs asks every job to stop and joins those that end
// within its time.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One record for the whole process, made on first use and never destroyed, so a job that is still
// finishing while static objects are torn down never touches a destroyed registry.
struct BackgroundJobs {
    std::mutex mutex;
    std::condition_variable allDone;  // notified (all waiters) when `running` drops to 0
    int running = 0;                  // jobs started and not yet finished; guarded by `mutex`

    // The thread of every job not yet joined; a finished job sets its flag and the next start
    // joins it, so finished threads do not pile up. Guarded by `mutex`.
    struct Worker {
        std::thread thread;
        std::shared_ptr<bool> finished;
    };
    std::vector<Worker> workers;
    // Set by stopBackgroundJobs while jobs run; the job that brings `running` to 0 clears it, even
    // after the stop has given up waiting. Jobs poll it without the lock.
    std::atomic<bool> stopping{false};
};

BackgroundJobs& backgroundJobs();

// Counts the job and starts it on a thread of its own; never waits for it. The count goes up
// before the thread exists, so a wait that begins right after this call already sees the job.
// False, with the job dropped unrun, when no thread could be made or the jobs are being stopped.
bool runInBackground(std::function<void()> job);

// Blocks until no job runs or `milliseconds` have passed, whichever comes first. Below 1: no wait.
void waitForBackgroundJobs(int milliseconds);

// True from a stopBackgroundJobs until every job has ended. Long jobs poll it (the HTTPS client
// does, between pieces and while it waits for the network; so does the update job's digest) and
// end early, reporting "Cancelled".
bool backgroundJobsStopping();

// Asks every job to stop, waits at most `milliseconds` for all of them to end (below 1: no wait)
// and joins the threads of those that have. A job still running then is let go: its thread is
// detached and runs on, still told to stop, and no new job starts until it has ended. True when
// every job has ended.
bool stopBackgroundJobs(int milliseconds = 1000);

// The program's one wait for its jobs at exit, bounded by `milliseconds` in all: the jobs have the
// first three quarters of it to finish by themselves, then are stopped as by stopBackgroundJobs
// within what is left. True when every job has ended; a job still running at the end is let go.
bool endBackgroundJobs(int milliseconds);
