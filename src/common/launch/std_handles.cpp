#include "common/launch/std_handles.h"

#include <algorithm>
#include <cstdint>

#include "common/system/errors.h"
#include "common/text/parse_int.h"

namespace qov {
namespace {

constexpr DWORD kStreams[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
constexpr size_t kFieldSize = 16;
constexpr int32_t kFieldRadix = 16;

// A 64-bit program may have written it, so the upper half is zero or repeats the sign.
std::optional<HANDLE> ParseField(std::string_view field) {
    const auto parsed = KJParseUInt64(field, kFieldRadix);
    const auto low = static_cast<int32_t>(parsed.value);
    if (parsed.length != kFieldSize || (parsed.value > UINT32_MAX && static_cast<int64_t>(parsed.value) != low))
        return std::nullopt;
    const HANDLE handle = LongToHandle(low);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

}  // namespace

std::optional<StdHandles> KJLaunchParseStdHandles(std::string_view text) {
    StdHandles handles{};
    for (size_t stream = 0; stream < handles.size(); ++stream) {
        const size_t start = stream * (kFieldSize + 1);
        if (text.size() < start + kFieldSize || (start > 0 && text[start - 1] != ' '))
            return std::nullopt;
        const auto handle = ParseField(text.substr(start, kFieldSize));
        if (!handle)
            return std::nullopt;
        handles[stream] = *handle;
    }
    return handles;
}

DWORD StdHandleSwap::Install(const StdHandles& handles) {
    const HANDLE self = GetCurrentProcess();
    for (size_t stream = 0; stream < handles.size(); ++stream) {
        if (!handles[stream])
            continue;
        UniqueHandle& duplicate = duplicates_[std::ranges::find(handles, handles[stream]) - handles.begin()];
        if (!duplicate &&
            !DuplicateHandle(self, handles[stream], self, duplicate.put(), 0, TRUE, DUPLICATE_SAME_ACCESS))
            return LastErrorOfFailure();
        saved_[stream] = GetStdHandle(kStreams[stream]);
        SetStdHandle(kStreams[stream], duplicate.get());
    }
    return ERROR_SUCCESS;
}

StdHandleSwap::~StdHandleSwap() {
    for (size_t stream = 0; stream < saved_.size(); ++stream) {
        if (saved_[stream])
            SetStdHandle(kStreams[stream], *saved_[stream]);
    }
}

}  // namespace qov
