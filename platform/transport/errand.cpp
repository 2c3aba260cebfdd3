#include "errand.h"

#include <utility>

namespace rurov {

Errand::~Errand() {
    Finish();
    const std::scoped_lock held(runner_->monitor);
    runner_->dismissed = true;
    runner_->monitor.Notify();
}

void Errand::Start(Call call) {
    hasThread_ = hasThread_ || StartThread([runner = runner_] { runner->RunCalls(); });
    started_ = true;
    if (!hasThread_) {
        runner_->result = call();
        return;
    }
    {
        const std::scoped_lock held(runner_->monitor);
        runner_->call = std::move(call);
    }
    runner_->monitor.Notify();
}

std::optional<size_t> Errand::Finish() {
    if (!std::exchange(started_, false))
        return std::nullopt;
    const std::scoped_lock held(runner_->monitor);
    runner_->monitor.Wait([&] { return runner_->result.has_value(); });
    return std::exchange(runner_->result, std::nullopt);
}

void Errand::Runner::RunCalls() {
    std::unique_lock held(monitor);
    while (monitor.Wait([&] { return call || dismissed; }) && !dismissed) {
        const Call next = std::exchange(call, nullptr);
        held.unlock();
        const size_t outcome = next();
        held.lock();
        result = outcome;
        monitor.Notify();
    }
}

}  // namespace rurov
