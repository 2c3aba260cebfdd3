#include "common/paths/profile.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "common/system/native.h"
#include "common/text/trace.h"
#include "common/text/unicode.h"

namespace qov {
namespace {

template <class Char>
using Name = std::array<Char, MAX_PATH + 1>;

template <class Char>
constexpr Name<Char> kFirstName = [] {
    Name<Char> name{};
    std::ranges::copy(kIniFileName, name.begin());
    return name;
}();

template <class Char>
constinit Name<Char> iniPath = kFirstName<Char>;
constinit KJLock profileLock;

// Takes the format in ASCII; the arguments are of the character type.
template <class Char, class... Texts>
void Trace(std::string_view format, const Texts*... texts) {
    Native<Char>(KJTraceFormatA, KJTraceFormatW)(std::basic_string<Char>(format.begin(), format.end()).c_str(),
                                                 texts...);
}

}  // namespace

KJLock& ProfileLock() {
    return profileLock;
}

template <class Char>
std::basic_string<Char> KJIniGetPath() {
    const KJLockGuard guard(profileLock);
    return iniPath<Char>.data();
}

template <class Char>
size_t KJIniSetPath(const Char* path) {
    const std::basic_string_view<Char> name = path ? path : kFirstName<Char>.data();
    const KJLockGuard guard(profileLock);
    Name<Char>& current = iniPath<Char>;
    Trace<Char>("\nHalvo.INI=\"%s\"\n   Chg To:\"%s\"...", current.data(), name.data());
    if (name.size() >= current.size() || name == current.data())
        return (name.size() + 1) * sizeof(Char);
    KJTextCopy<Char>(current, name);
    KJTraceA("Halvo.INI path changed ok.\r\n");
    return 0;
}

template <class Char>
size_t KJIniGetString(const Char* section, const Char* key, const Char* fallback, std::span<Char> buffer) {
    if (buffer.empty())
        return 0;
    const KJLockGuard guard(profileLock);
    const Char* const path = iniPath<Char>.data();
    buffer[0] = 0;
    Native<Char>(GetPrivateProfileStringA, GetPrivateProfileStringW)(section, key, fallback, buffer.data(),
                                                                     std::min<size_t>(buffer.size(), INT32_MAX), path);
    Trace<Char>("\n%s: [%s] %s=\"%s\" (def: %s) ", path, section, key, buffer.data(), fallback);
    return KJTextLength(buffer.data(), buffer.size());
}

template std::string KJIniGetPath();
template std::wstring KJIniGetPath();
template size_t KJIniSetPath(const char*);
template size_t KJIniSetPath(const wchar_t*);
template size_t KJIniGetString(const char*, const char*, const char*, std::span<char>);
template size_t KJIniGetString(const wchar_t*, const wchar_t*, const wchar_t*, std::span<wchar_t>);

}  // namespace qov
