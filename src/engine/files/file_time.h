// The dates of files: converting and comparing them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "common/launch/impersonation.h"
#include "engine/util/date_time.h"

namespace qov {

QovDateTime ToDateTime(const SYSTEMTIME& parts);
QovDateTime ToDateTime(const FILETIME& time);

// Nothing for a date that does not exist.
std::optional<FILETIME> ToFileTime(const QovDateTime& time);

// A date that cannot be converted comes back as it is.
QovDateTime KJDateUtcToLocal(const QovDateTime& time, UserContext context = kOwnIdentity);
QovDateTime KJDateLocalToUtc(const QovDateTime& time, UserContext context = kOwnIdentity);

// Whether `a` is earlier than `b`.
bool KJDateCompare(const QovDateTime& a, const QovDateTime& b);

// Minutes to add to local time to get UTC; 0 when unknown.
int32_t KJTimeZoneBias(UserContext context = kOwnIdentity);

// Between a number of seconds and the time half of a date. The hours wrap at 256.
QovDateTime QovSecondsToHms(uint32_t seconds);
uint32_t QovHmsToSeconds(const QovDateTime& time);

}  // namespace qov
