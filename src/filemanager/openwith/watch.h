// Waits for a program that works on a temporary copy.
#pragma once

#include <windows.h>

#include "common/basics/owned.h"
#include "common/threads/thread.h"
#include "filemanager/openwith/temporary_copy.h"

namespace qov {

class OpenWithWatch {
public:
    // Posts KJ_JOB_DONE to the window when the process ends.
    OpenWithWatch(HWND window, UniqueHandle process, TemporaryCopy copy);
    OpenWithWatch(const OpenWithWatch&) = delete;
    OpenWithWatch& operator=(const OpenWithWatch&) = delete;
    // The program runs on.
    ~OpenWithWatch() { SetEvent(stop_.get()); }

    bool ProgramHasEnded() const { return WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0; }
    const TemporaryCopy& Copy() const { return copy_; }

private:
    UniqueHandle process_;
    UniqueHandle stop_{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    TemporaryCopy copy_;
    QovThread watcher_;  // last, so that it is joined before the handles close
};

}  // namespace qov
