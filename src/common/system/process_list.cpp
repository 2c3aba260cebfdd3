#include "common/system/process_list.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

namespace qov {
namespace {

constexpr ULONG kProcessInformationClass = 5;
constexpr LONG kStatusLengthMismatch = static_cast<LONG>(0xC0000004);
constexpr LONG kStatusMoreEntries = 0x105;
constexpr uint64_t kFirstListSize = 64 << 10;
constexpr uint64_t kListSizeLimit = 256 << 20;

// An entry: this head, the rest of its fixed part, its threads, and on a terminal server the session record.
struct EntryHead {
    uint32_t nextOffset;
    uint32_t threadCount;
    uint8_t times[52];
    const void* imageName;
    uint32_t priority;
    uint32_t processId;
};
static_assert(offsetof(EntryHead, imageName) == 60 && offsetof(EntryHead, processId) == 68);

constexpr size_t kFixedSizeBefore50 = 136;
constexpr size_t kFixedSize = 184;
constexpr uint64_t kThreadSize = 64;

struct SessionRecord {
    uint32_t tag;
    uint32_t session;
    uint32_t reserved;
};
constexpr uint32_t kSessionTag = 0x23495452;  // "RTI#"

template <class Record>
Record Load(std::span<const uint8_t> bytes) {
    Record record;
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
}

// Empty on failure.
std::vector<uint8_t> QueryProcessList(const OsFunctions& functions) {
    if (!functions.ntQuerySystemInformation)
        return {};
    for (uint64_t size = kFirstListSize; size < kListSizeLimit;) {
        std::vector<uint8_t> list(static_cast<size_t>(size));
        ULONG reported = 0;
        const LONG status =
            functions.ntQuerySystemInformation(kProcessInformationClass, list.data(), list.size(), &reported);
        if (status == 0)
            return list;
        if (status != kStatusLengthMismatch && status != kStatusMoreEntries)
            break;
        size = 2 * std::max<uint64_t>(size, reported);
    }
    return {};
}

std::optional<uint32_t> SessionOf(std::span<const uint8_t> entry, const EntryHead& head, size_t fixedSize) {
    const uint64_t offset = fixedSize + head.threadCount * kThreadSize;
    if (offset + sizeof(SessionRecord) > entry.size())
        return std::nullopt;
    const auto bytes = entry.subspan(static_cast<size_t>(offset), sizeof(SessionRecord));
    const auto record = Load<SessionRecord>(bytes);
    // Without the record, the image name is what follows the threads.
    const bool beforeName = std::less_equal<const void*>()(bytes.data() + bytes.size(), head.imageName);
    return beforeName && record.tag == kSessionTag ? std::optional(record.session) : std::nullopt;
}

}  // namespace

std::optional<uint32_t> KJOsSessionFromProcessList(const KJOsInfo& os) {
    const std::vector<uint8_t> list = QueryProcessList(os.functions);
    for (std::span<const uint8_t> rest = list; rest.size() >= sizeof(EntryHead);) {
        const auto head = Load<EntryHead>(rest);
        const size_t extent = head.nextOffset == 0 ? rest.size() : std::min<size_t>(head.nextOffset, rest.size());
        if (head.processId == GetCurrentProcessId())
            return SessionOf(rest.first(extent), head, os.version < kWindows50 ? kFixedSizeBefore50 : kFixedSize);
        rest = rest.subspan(extent);
    }
    return std::nullopt;
}

}  // namespace qov
