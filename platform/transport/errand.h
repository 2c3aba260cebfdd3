// One call at a time that runs on another thread, while its owner does something else.
#pragma once

#include <optional>

#include "threads.h"

namespace rurov {

// For one owning thread. The other thread is started by the first call.
class Errand {
public:
    using Call = std::function<size_t()>;

    Errand() = default;
    Errand(const Errand&) = delete;
    Errand& operator=(const Errand&) = delete;
    ~Errand();

    // The previous call must have been finished. Without a thread to be had, this one runs here and now.
    void Start(Call call);
    bool Started() const { return started_; }

    // Waits for the call's result. Nothing when none was started.
    std::optional<size_t> Finish();

private:
    struct Runner {
        Monitor monitor;
        Call call;
        std::optional<size_t> result;
        bool dismissed = false;

        void RunCalls();
    };

    const std::shared_ptr<Runner> runner_ = std::make_shared<Runner>();
    bool hasThread_ = false;
    bool started_ = false;
};

}  // namespace rurov
