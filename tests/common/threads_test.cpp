#include <gmock/gmock.h>

#include <atomic>
#include <memory>
#include <stdexcept>

#include "common/threads/lock.h"
#include "common/threads/thread.h"
#include "support/wait.h"

namespace qov {
namespace {

bool IsAtRest(const KJLock& lock) {
    return lock.lockCount == -1 && lock.owner == 0 && lock.waiterCount == -1 && lock.event == nullptr;
}

TEST(Threads, LockIsHandedOnOnlyByItsOwnersLastLeave) {
    KJLock lock;
    KJLockEnter(lock);
    KJLockEnter(lock);
    EXPECT_EQ(lock.event, nullptr);

    std::atomic<bool> entered = false;
    QovThread other;
    ASSERT_TRUE(other.Start([&] {
        KJLockLeave(lock);
        const KJLockGuard guard(lock);
        entered = true;
    }));
    EXPECT_TRUE(test::WaitUntil([&] { return lock.waiterCount == 0; }));
    KJLockLeave(lock);
    EXPECT_EQ(lock.owner, GetCurrentThreadId());
    EXPECT_FALSE(entered);
    KJLockLeave(lock);
    other.Join();
    EXPECT_TRUE(entered);
    KJLockLeave(lock);
    EXPECT_TRUE(IsAtRest(lock));
}

TEST(Threads, WaitersPollWhenNoEventCouldBeMade) {
    // As a first waiter leaves it that could not create the event.
    KJLock lock{.waiterCount = 0, .event = INVALID_HANDLE_VALUE};
    KJLockEnter(lock);
    std::atomic<bool> entered = false;
    QovThread other;
    ASSERT_TRUE(other.Start([&] {
        const KJLockGuard guard(lock);
        entered = true;
    }));
    EXPECT_TRUE(test::WaitUntil([&] { return lock.waiterCount == 1; }));
    EXPECT_FALSE(entered);
    KJLockLeave(lock);
    other.Join();
    EXPECT_TRUE(entered);
    EXPECT_FALSE(lock.wakeFlag);
}

TEST(Threads, ContendedLockLosesNoUpdate) {
    KJLock lock;
    int count = 0;
    const auto add = [&] {
        for (int i = 0; i < 250; ++i) {
            const KJLockGuard guard(lock);
            const int seen = count;
            SwitchToThread();
            count = seen + 1;
        }
    };
    {
        QovThread threads[4];
        for (QovThread& thread : threads)
            ASSERT_TRUE(thread.Start(add));
    }
    EXPECT_EQ(count, 1000);
    EXPECT_TRUE(IsAtRest(lock));
}

TEST(Threads, ABodyMayThrowOrDestroyItsOwnThread) {
    QovThread throwing;
    ASSERT_TRUE(throwing.Start([] { throw std::runtime_error("contained"); }));
    throwing.Join();

    auto owner = std::make_unique<QovThread>();
    std::atomic<bool> done = false;
    ASSERT_TRUE(owner->Start([&] {
        owner.reset();
        done = true;
    }));
    EXPECT_TRUE(test::WaitUntil([&] { return done.load(); }));
}

TEST(Threads, PriorityLevelsApplyToTheCallingThread) {
    std::atomic<bool> done = false;
    const auto routine = [](void* flag) {
        for (const auto& [level, priority] : {std::pair{0, -2}, {2, 1}, {3, 2}, {7, 15}, {1, 0}}) {
            EXPECT_TRUE(KJThreadSetPriority(KJThreadPriority{level}));
            EXPECT_EQ(GetThreadPriority(GetCurrentThread()), priority);
        }
        *static_cast<std::atomic<bool>*>(flag) = true;
    };
    ASSERT_NE(KJThreadStart(routine, 4096, &done), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(test::WaitUntil([&] { return done.load(); }));
}

}  // namespace
}  // namespace qov
