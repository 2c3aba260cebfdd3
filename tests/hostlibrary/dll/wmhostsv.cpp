// The host library as tests need it, on one thread. It switches to nobody and starts nothing: it records its calls,
// and refuses odd user contexts.
#include <windows.h>

#include <string>
#include <utility>

namespace {

std::string calls;

DWORD Record(const std::string& call, DWORD context) {
    calls += call + '(' + std::to_string(context) + ')';
    SetLastError(ERROR_SUCCESS);
    return context % 2 != 0 ? ERROR_LOGON_FAILURE : ERROR_SUCCESS;
}

}  // namespace

extern "C" DWORD WINAPI OW(DWORD context) {
    return Record("user", context);
}

extern "C" DWORD WINAPI OX0033(DWORD out[4], DWORD context, const char* application, const char* commandLine,
                               const char* directory, const char* verb, DWORD show, HWND owner, DWORD flags) {
    std::string call = "launch";
    for (const char* text : {application, commandLine, directory, verb})
        call += ' ' + std::string(text ? text : "-");
    for (const DWORD number : {show, HandleToULong(owner), flags})
        call += ' ' + std::to_string(number);
    out[2] = GetCurrentProcessId();
    out[3] = GetCurrentThreadId();
    return Record(call, context);
}

// The calls since the last time; valid until the next.
extern "C" const char* WINAPI TakeCalls() {
    static std::string taken;
    taken = std::exchange(calls, {});
    return taken.c_str();
}
