// What goes wrong in a round, in memory that the test shares with faulty_host.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "common/basics/owned.h"

namespace qov::test {

enum class Fault {
    None,
    LinkCut,
    Killed,
    DiskFull,    // from then on
    Unreadable,  // from then on
    OneError,    // of whatever operation is next
    Shrinks,
    Vanishes,
};

struct FaultPlan {
    std::atomic<Fault> fault;
    char path[MAX_PATH];             // only operations on paths that start so count
    std::atomic<int32_t> countdown;  // how many of them pass first
    uint32_t lag;                    // microseconds from there to a kill, so that it may come at any instruction
    std::atomic<bool> struck;
    std::atomic<bool> struckAttributes;  // the setting of them
};

inline FaultPlan& SharedFaultPlan() {
    static const UniqueHandle mapping(
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(FaultPlan), "QovFaultPlan"));
    static void* const view = MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, 0);
    return *static_cast<FaultPlan*>(view);
}

}  // namespace qov::test
