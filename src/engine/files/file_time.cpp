#include "engine/files/file_time.h"

#include <tuple>

#include "engine/files/system_call.h"

namespace qov {
namespace {

template <class Convert>
QovDateTime ConvertAs(UserContext context, const QovDateTime& time, Convert convert) {
    const std::optional<FILETIME> from = ToFileTime(time);
    FILETIME to;
    return from && CallAs(context, [&] { return convert(&*from, &to); }) == ERROR_SUCCESS ? ToDateTime(to) : time;
}

}  // namespace

QovDateTime ToDateTime(const SYSTEMTIME& parts) {
    return {.day = static_cast<uint8_t>(parts.wDay),
            .month = static_cast<uint8_t>(parts.wMonth),
            .year = parts.wYear,
            .minute = static_cast<uint8_t>(parts.wMinute),
            .hour = static_cast<uint8_t>(parts.wHour),
            .second = static_cast<uint8_t>(parts.wSecond)};
}

QovDateTime ToDateTime(const FILETIME& time) {
    SYSTEMTIME parts;
    return FileTimeToSystemTime(&time, &parts) ? ToDateTime(parts) : QovDateTime{};
}

std::optional<FILETIME> ToFileTime(const QovDateTime& time) {
    const SYSTEMTIME parts{.wYear = time.year,
                           .wMonth = time.month,
                           .wDay = time.day,
                           .wHour = time.hour,
                           .wMinute = time.minute,
                           .wSecond = time.second};
    FILETIME converted;
    return SystemTimeToFileTime(&parts, &converted) ? std::optional(converted) : std::nullopt;
}

QovDateTime KJDateUtcToLocal(const QovDateTime& time, UserContext context) {
    return ConvertAs(context, time, FileTimeToLocalFileTime);
}

QovDateTime KJDateLocalToUtc(const QovDateTime& time, UserContext context) {
    return ConvertAs(context, time, LocalFileTimeToFileTime);
}

bool KJDateCompare(const QovDateTime& a, const QovDateTime& b) {
    const auto key = [](const QovDateTime& t) {
        return std::tuple(t.year, t.month, t.day, t.hour, t.minute, t.second);
    };
    return key(a) < key(b);
}

int32_t KJTimeZoneBias(UserContext context) {
    TIME_ZONE_INFORMATION zone;
    return CallAs(context, [&] { return GetTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID; }) ? 0 : zone.Bias;
}

QovDateTime QovSecondsToHms(uint32_t seconds) {
    return {.minute = static_cast<uint8_t>(seconds % kSecondsPerHour / kSecondsPerMinute),
            .hour = static_cast<uint8_t>(seconds / kSecondsPerHour),
            .second = static_cast<uint8_t>(seconds % kSecondsPerMinute)};
}

uint32_t QovHmsToSeconds(const QovDateTime& time) {
    return time.hour * kSecondsPerHour + time.minute * kSecondsPerMinute + time.second;
}

}  // namespace qov
