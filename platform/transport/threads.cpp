#include "threads.h"

#include <openssl/crypto.h>
#include <process.h>
#include <rurov.h>

namespace rurov {
namespace {

using Work = std::function<void()>;

unsigned __stdcall ThreadMain(void* argument) {
    try {
        const std::unique_ptr<Work> work(static_cast<Work*>(argument));
        (*work)();
    } catch (const std::exception& error) {
        PxrTrace("\r\nA transport thread failed: ");
        PxrTrace(error.what());
    }
    OPENSSL_thread_stop();  // A statically linked OpenSSL is not told when a thread ends.
    return 0;
}

}  // namespace

bool StartThread(Work work) noexcept {
    constexpr unsigned kStackSize = 512 * 1024;
    std::unique_ptr<Work> owned(new (std::nothrow) Work(std::move(work)));
    if (!owned)
        return false;
    const Handle thread(reinterpret_cast<HANDLE>(
        _beginthreadex(nullptr, kStackSize, ThreadMain, owned.get(), STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr)));
    if (thread)
        owned.release();
    return thread != nullptr;
}

}  // namespace rurov
