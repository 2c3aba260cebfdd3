/*
 * Gives the process one thread on which windows, timers and posted work run. ClaimMainThread()
 * makes a hidden window that belongs to its caller's thread, so it has to come before anything is
 * posted. RunOnMainThread() sends that window a pointer to a function on the heap, and
 * HostWindowProc() runs and frees it. Quit() and Ctrl+C take the same path, while RunMessageLoop()
 * dispatches and ticks the module once a second.
 */
#include "message_loop.h"

#include <windows.h>

#include <qov/qov.h>
#include <qov/window.h>

#include <atomic>
#include <memory>

#include "command_line.h"

namespace qovhost {
namespace {

using Work = std::function<void()>;

constexpr UINT kRunWork = WM_APP;
constexpr UINT_PTR kKeepAliveTimer = 1;
constexpr UINT kMillisecondsPerSecond = 1000;
constexpr int kKeepAliveTicksPerSecond = 18;

HWND hostWindow;
Work interruptAction;
std::atomic<bool> interruptedBefore;
constexpr DWORD kInterruptPatience = 2000;

// Owns the work that a kRunWork message carries. Being noexcept, it ends the process when the work
// throws, as an exception must not unwind through the system's dispatching code.
LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message != kRunWork)
        return DefWindowProcA(window, message, wParam, lParam);
    const std::unique_ptr<Work> work(reinterpret_cast<Work*>(lParam));
    (*work)();
    return 0;
}

// A second's ticks at once, so that an idle process rarely wakes.
void CALLBACK TickKeepAlive(HWND, UINT, UINT_PTR, DWORD) {
    for (int tick = 0; tick < kKeepAliveTicksPerSecond; ++tick)
        QovKeepAlive();
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    // Shared with the posted work, because this handler may return before the main thread gets
    // there. Whichever lets go last closes the event.
    const std::shared_ptr<void> taken(CreateEventA(nullptr, TRUE, FALSE, nullptr), CloseHandle);
    RunOnMainThread([taken] {
        // Set before the action, so that the wait below measures whether the main thread responds,
        // not how long the action takes.
        SetEvent(taken.get());
        interruptAction();
    });
    // Once more, and the main thread does not come to it: the process ends, as Ctrl+C ends one by default.
    if (interruptedBefore.exchange(true) && WaitForSingleObject(taken.get(), kInterruptPatience) == WAIT_TIMEOUT)
        TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}

}  // namespace

// Each procedure needs a name of its own: a name already registered keeps its first procedure.
HWND CreateMessageWindow(const char* name, WNDPROC procedure) {
    const WNDCLASSA windowClass{.lpfnWndProc = procedure, .lpszClassName = name};
    RegisterClassA(&windowClass);
    const HWND window = CreateWindowA(name, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!window)
        throw Failure("cannot create a window");
    return window;
}

void ClaimMainThread() {
    hostWindow = CreateMessageWindow("QovHost", HostWindowProc);
}

int RunMessageLoop() {
    SetTimer(hostWindow, kKeepAliveTimer, kMillisecondsPerSecond, TickKeepAlive);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!ZWLIsDialogMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

void Quit(int exitCode) {
    // PostQuitMessage() ends only the calling thread's loop, so it has to run on the main thread.
    RunOnMainThread([exitCode] { PostQuitMessage(exitCode); });
}

void RunOnMainThread(Work work) {
    auto posted = std::make_unique<Work>(std::move(work));
    // Once posted, the work belongs to HostWindowProc(). If posting fails, it is freed here and
    // never runs.
    if (PostMessageA(hostWindow, kRunWork, 0, reinterpret_cast<LPARAM>(posted.get())))
        posted.release();
}

void OnInterrupt(Work action) {
    // Stored before the handler goes in, since an event may arrive on another thread at once.
    interruptAction = std::move(action);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

}  // namespace qovhost
