#include <gtest/gtest.h>

#include <cstdlib>

#include "qov/window.h"
#include "support/window_kit.h"
#include "zwl/system.h"

namespace qov::test {
namespace {

using Task = std::function<void()>;

LRESULT CALLBACK MailboxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message != WM_APP)
        return DefSubclassProc(window, message, wParam, lParam);
    const std::unique_ptr<Task> task(reinterpret_cast<Task*>(lParam));
    (*task)();
    return 0;
}

void RunMessageLoop() {
    for (MSG message; GetMessageA(&message, nullptr, 0, 0) > 0;) {
        if (ZWLIsDialogMessage(&message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

BOOL CALLBACK DestroyIfDialog(HWND window, LPARAM) {
    if (GetClassLongA(window, GCW_ATOM) == reinterpret_cast<uintptr_t>(WC_DIALOG))
        DestroyWindow(window);
    return TRUE;
}

}  // namespace

UiThread::UiThread() {
    std::promise<HWND> started;
    std::future<HWND> mailbox = started.get_future();
    thread_ = std::thread([started = std::move(started)]() mutable {
        ZWLInit(GetModuleHandleA(nullptr));
        const HWND window = CreateWindowA(WC_STATICA, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetWindowSubclass(window, MailboxProc, 0, 0);
        started.set_value(window);
        RunMessageLoop();
        EnumThreadWindows(GetCurrentThreadId(), DestroyIfDialog, 0);
        DestroyWindow(window);
    });
    mailbox_ = mailbox.get();
}

UiThread::~UiThread() {
    // A modal loop ends on a quit message. Not every one passes it on, so it is repeated.
    const bool ended = WaitUntil([&] {
        Post([] { PostQuitMessage(0); });
        return !IsWindow(mailbox_);
    });
    if (!ended) {
        ADD_FAILURE() << "The window thread does not end.";
        std::_Exit(EXIT_FAILURE);
    }
    thread_.join();
}

void UiThread::Post(Task task) {
    auto posted = std::make_unique<Task>(std::move(task));
    if (PostMessageA(mailbox_, WM_APP, 0, reinterpret_cast<LPARAM>(posted.get())))
        static_cast<void>(posted.release());
}

}  // namespace qov::test
