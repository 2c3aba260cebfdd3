// The trace file.
#include <cstdio>
#include <cstring>

#include "profile.h"

using namespace rurov;

namespace {

HANDLE OpenTraceFile() {
    char path[MAX_PATH];
    if (PxrProfileString(kTransportSection, "Trace", "", path, sizeof path) == 0 || !PxrCompletePath(path, sizeof path))
        return INVALID_HANDLE_VALUE;
    // Appending only, so that several threads and processes can share it.
    return CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE TraceFile() {
    static const HANDLE file = OpenTraceFile();
    return file;
}

}  // namespace

int PXR_CALL PxrTraceEnabled() {
    return TraceFile() != INVALID_HANDLE_VALUE;
}

void PXR_CALL PxrTrace(const char* text) {
    if (!PxrTraceEnabled())
        return;
    const DWORD callersError = GetLastError();
    DWORD written = 0;
    WriteFile(TraceFile(), text, std::strlen(text), &written, nullptr);
    SetLastError(callersError);
}

void PXR_CALL PxrTrace16(const char* format, uint16_t value) {
    PxrTrace32(format, value);
}

void PXR_CALL PxrTrace32(const char* format, uint32_t value) {
    if (!PxrTraceEnabled())
        return;
    char line[1024];
    std::snprintf(line, sizeof line, format, value);
    PxrTrace(line);
}

void PXR_CALL PxrTraceHex(const char* text, const void* bytes, uint32_t length) {
    if (!PxrTraceEnabled())
        return;
    PxrTrace(text);
    for (uint32_t i = 0; i < length; ++i)
        PxrTrace32("%02X ", static_cast<const uint8_t*>(bytes)[i]);
}
