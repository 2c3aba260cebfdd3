// Giving a new process standard handles of the caller's choice.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string_view>

#include "common/basics/owned.h"

namespace qov {

// Input, output and error; null keeps the process's own.
using StdHandles = std::array<HANDLE, 3>;

// Three fields of 16 hexadecimal digits with a blank between them.
std::optional<StdHandles> KJLaunchParseStdHandles(std::string_view text);

// Swaps the process's standard handles for inheritable duplicates while it lives. Two must not live at once.
class StdHandleSwap {
public:
    StdHandleSwap() = default;
    ~StdHandleSwap();

    // 0 or a system error. Streams that name the same handle share one duplicate.
    [[nodiscard]] DWORD Install(const StdHandles& handles);

private:
    std::array<UniqueHandle, std::tuple_size_v<StdHandles>> duplicates_;
    std::array<std::optional<HANDLE>, std::tuple_size_v<StdHandles>> saved_;
};

}  // namespace qov
