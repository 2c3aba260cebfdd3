// The hosting application of a test: it records what the engine posts, and answers as the test says.
#pragma once

#include <functional>
#include <vector>

#include "common/basics/sync.h"
#include "engine/app/module_state.h"
#include "engine/app/posters.h"

namespace qov::test {

// One at a time.
class FakeApplication {
public:
    using Answer = std::function<uint32_t(QovAppMsg&)>;
    static constexpr uint32_t kContext = 0xC0DE;

    explicit FakeApplication(uint32_t mask = ~0u) {
        {
            const std::scoped_lock lock(mutex_);
            current_ = this;
        }
        StoreInitBlock({.version = QOV_VERSION, .callback = Callback, .context = kContext, .callbackMask = mask});
        PostUserGetTransports();  // Clears the latch that an earlier test may have set.
        Take(QOV_CMD_TRANSPORTS);
    }

    ~FakeApplication() {
        StoreInitBlock({});
        const std::scoped_lock lock(mutex_);
        current_ = nullptr;
    }

    void Grant(QovRights rights) {
        const std::scoped_lock lock(mutex_);
        rights_ = rights;
    }

    void AnswerWith(Answer answer) {
        const std::scoped_lock lock(mutex_);
        answer_ = std::move(answer);
    }

    // The messages with this command since the last time, as they were posted.
    std::vector<QovAppMsg> Take(QovAppCommand command) {
        const std::scoped_lock lock(mutex_);
        std::vector<QovAppMsg> taken;
        std::erase_if(posted_, [&](const QovAppMsg& message) {
            return message.command == command && (taken.push_back(message), true);
        });
        return taken;
    }

private:
    static uint32_t QOV_CALL Callback(QovAppMsg* message) {
        const std::scoped_lock lock(mutex_);
        if (!current_)
            return 0;
        current_->posted_.push_back(*message);
        if (message->command == QOV_CMD_RIGHTS)
            message->rights = current_->rights_;
        return current_->answer_ ? current_->answer_(*message) : 0;
    }

    static inline Mutex mutex_;
    static inline FakeApplication* current_ = nullptr;

    QovRights rights_{.rights = QOV_RIGHT_READ | QOV_RIGHT_WRITE};
    Answer answer_;
    std::vector<QovAppMsg> posted_;
};

}  // namespace qov::test
