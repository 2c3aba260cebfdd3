// What the platform-free service needs from the server around it.
#pragma once

#include "qov/security.h"

namespace qov {

class ServiceEnvironment {
public:
    virtual uint64_t Now() const = 0;    // UTC, as a FILETIME
    virtual uint32_t Ticks() const = 0;  // milliseconds
    virtual void StampDateAndTime(KvrLogRecord& record) const = 0;

    virtual void EntryChanged(uint16_t index) = 0;

    // Another server has ordered this one to stop.
    virtual void Kill() = 0;

protected:
    ~ServiceEnvironment() = default;
};

}  // namespace qov
