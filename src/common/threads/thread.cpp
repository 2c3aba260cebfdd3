#include "common/threads/thread.h"

#include <process.h>

#include <memory>
#include <utility>

#include "common/basics/guarded.h"

namespace qov {
namespace {

using Body = std::function<void()>;

unsigned __stdcall RunBody(void* argument) {
    const std::unique_ptr<Body> body(static_cast<Body*>(argument));
    Guarded(*body);
    return 0;
}

int SystemPriority(KJThreadPriority level) {
    switch (level) {
    case KJThreadPriority::Lowest: return THREAD_PRIORITY_LOWEST;
    case KJThreadPriority::Normal: return THREAD_PRIORITY_NORMAL;
    case KJThreadPriority::AboveNormal: return THREAD_PRIORITY_ABOVE_NORMAL;
    case KJThreadPriority::Highest: return THREAD_PRIORITY_HIGHEST;
    default: return THREAD_PRIORITY_TIME_CRITICAL;
    }
}

}  // namespace

bool KJThreadSetPriority(KJThreadPriority level) {
    return SetThreadPriority(GetCurrentThread(), SystemPriority(level));
}

HANDLE KJThreadStart(void (*routine)(void*), size_t stackSize, void* argument) {
    return reinterpret_cast<HANDLE>(_beginthread(routine, stackSize, argument));
}

QovThread::QovThread(QovThread&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), id_(std::exchange(other.id_, 0)) {}

QovThread& QovThread::operator=(QovThread&& other) noexcept {
    if (this != &other) {
        Join();
        handle_ = std::exchange(other.handle_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

bool QovThread::Start(Body body, size_t stackSize) {
    Join();
    auto owned = std::make_unique<Body>(std::move(body));
    // Suspended, because the body may use or destroy this object as soon as it runs.
    unsigned id = 0;
    const uintptr_t thread = _beginthreadex(nullptr, stackSize, RunBody, owned.get(), CREATE_SUSPENDED, &id);
    if (thread == 0)
        return false;
    owned.release();
    handle_ = reinterpret_cast<HANDLE>(thread);
    id_ = id;
    ResumeThread(handle_);
    return true;
}

void QovThread::Join() {
    if (handle_ && !IsCurrent())
        WaitForSingleObject(handle_, INFINITE);
    Detach();
}

void QovThread::Detach() {
    if (handle_)
        CloseHandle(std::exchange(handle_, nullptr));
    id_ = 0;
}

bool QovThread::IsCurrent() const {
    return id_ == GetCurrentThreadId();
}

}  // namespace qov
