// The main thread's message loop, on which the module's windows and scripts run.
#pragma once

#include <windows.h>

#include <functional>

namespace qovhost {

// Runs until Quit() and returns its exit code. Keeps the module's links alive meanwhile.
int RunMessageLoop();

// These two may be called from any thread, also before the loop runs and while a modal window has a loop of its own.
void Quit(int exitCode);
void RunOnMainThread(std::function<void()> work);

// What Ctrl+C does, on the main thread, in place of ending the process. A later one ends the process when the main
// thread does not come to it within two seconds.
void OnInterrupt(std::function<void()> action);

// Makes the calling thread the main thread. main() does this first.
void ClaimMainThread();

// A window that only receives messages.
HWND CreateMessageWindow(const char* name, WNDPROC procedure);

}  // namespace qovhost
