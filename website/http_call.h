#pragma once
// One website request run as a background job. The interface keeps the call, polls done() once a
// frame and reads the result once it is done; it never waits. Destroying a call that is still
// running abandons it: the job finishes on its thread and its result is dropped.
#include <atomic>
#include <memory>

#include "website/http.h"

class HttpCall {
public:
    // Shared between the call and its job, freed by whichever lets go last.
    struct State {
        std::atomic<bool> done{false};  // written last by the job, with release ordering
        HttpResult result;              // written only by the job, only before `done`
    };

    // Starts the job at once.
    explicit HttpCall(HttpRequest request);
    HttpCall(const HttpCall&) = delete;
    HttpCall& operator=(const HttpCall&) = delete;

    bool done() const { return state_->done.load(std::memory_order_acquire); }
    // Complete and unchanging once done() has returned true; not to be read before.
    const HttpResult& result() const { return state_->result; }
    const State& state() const { return *state_; }

private:
    std::shared_ptr<State> state_;
};
