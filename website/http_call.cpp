#include "website/http_call.h"

#include <utility>

#include "website/background_jobs.h"

HttpCall::HttpCall(HttpRequest request) : state_(std::make_shared<State>()) {
    const bool started = runInBackground([state = state_, request = std::move(request)] {
        HttpResult result = httpJsonRequest(request);
        state->result.status = result.status;
        state->result.body = std::move(result.body);
        state->result.error = std::move(result.error);
        state->done.store(true, std::memory_order_release);
    });
    if (!started) {
        // No thread (or the program is stopping): the call ends at once as a failure the
        // interface already knows how to show.
        state_->result.error = "Cancelled";
        state_->done.store(true, std::memory_order_release);
    }
}
