#include "filemanager/openwith/watch.h"

#include <iterator>
#include <tuple>
#include <utility>

#include "engine/app/window_messages.h"

namespace qov {
namespace {

constexpr size_t kWatcherStackSize = 4096;

void OpenWithWatchThread(HWND window, HANDLE process, HANDLE stop) {
    const HANDLE handles[] = {process, stop};
    if (WaitForMultipleObjects(std::size(handles), handles, FALSE, INFINITE) == WAIT_OBJECT_0)
        PostMessageA(window, KJ_JOB_DONE, 0, 0);
}

}  // namespace

OpenWithWatch::OpenWithWatch(HWND window, UniqueHandle process, TemporaryCopy copy)
    : process_(std::move(process)), copy_(std::move(copy)) {
    // Without a watcher, the window's timer still finds the program ended.
    std::ignore =
        watcher_.Start([this, window] { OpenWithWatchThread(window, process_.get(), stop_.get()); }, kWatcherStackSize);
}

}  // namespace qov
