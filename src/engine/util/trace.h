// Diagnostic lines for the transport library's trace. Nothing is formatted while it is off.
#pragma once

#include <rurov.h>

#include "common/basics/strings.h"

namespace qov {

inline bool TraceEnabled() {
    static const bool enabled = PxrTraceEnabled() != 0;
    return enabled;
}

// Formats as printf does.
template <class... Arguments>
void Trace(const char* format, Arguments... arguments) {
    if (!TraceEnabled())
        return;
    if constexpr (sizeof...(arguments) == 0)
        PxrTrace(format);
    else
        PxrTrace(Format(format, arguments...).c_str());
}

}  // namespace qov
