#include "securityserver/server/agent_library.h"

#include <shlobj.h>

#include "common/basics/fixed_text.h"
#include "common/basics/owned.h"
#include "common/system/os_info.h"
#include "securityserver/base/trace.h"

namespace qov {
namespace {

// Never called, but a library without them is not the agent that we know.
constexpr const char* kOtherEntryPoints[] = {
    "AceCleanup",           "AceClientCheck",          "AceGetMinPinLen", "AceGetMaxPinLen",
    "AceGetUserSelectable", "AceGetAlphanumeric",      "AceGetSystemPin", "AceGetTime",
    "AceGetShell",          "AceSetUserClientAddress", "AceSetUserData",  "AceSetTimeout"};

bool KvrIsWow64() {
    return KJOsProbe().wow64;
}

// The shell would give a 32-bit process the 32-bit folder.
bool ReadNativeCommonFiles(std::span<char> folder) {
    UniqueKey key;
    DWORD type = REG_NONE;
    auto size = static_cast<DWORD>(folder.size() - 1);
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, R"(SOFTWARE\Microsoft\Windows\CurrentVersion)", 0,
                         KEY_READ | KEY_WOW64_64KEY, key.put()) == ERROR_SUCCESS &&
           RegQueryValueExA(key.get(), "CommonFilesDir", nullptr, &type, reinterpret_cast<BYTE*>(folder.data()),
                            &size) == ERROR_SUCCESS &&
           type == REG_SZ;
}

Library LoadAgent() {
    if (Library library("ACECLNT.DLL"); library)
        return library;
    KvrTrace(KvrLevel::Critical, "ACECLNT load failed from default location");

    const auto folder = RSASharedFolder();
    if (!folder) {
        KvrTrace(KvrLevel::Critical, "Failed to get RSA shared folder");
        return {};
    }
    Library library(*folder + "\\ACECLNT.DLL");
    if (!library)
        KvrTrace(KvrLevel::Critical, "ACECLNT load failed from common files location");
    return library;
}

}  // namespace

std::optional<std::string> RSASharedFolder() {
    char common[MAX_PATH] = {};
    const bool found = KvrIsWow64() ? ReadNativeCommonFiles(common)
                                    : SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES_COMMON, nullptr, SHGFP_TYPE_CURRENT,
                                                       common) == S_OK;
    std::string folder(FieldText(common));
    if (!found || folder.empty())
        return {};
    if (!folder.ends_with('\\') && !folder.ends_with('/'))
        folder += '\\';
    return folder + "RSA Shared";
}

const AgentApi* AgentLibrary::RSALoad() {
    library_ = LoadAgent();
    if (library_ && !BindAll()) {
        library_ = {};
        KvrTrace(KvrLevel::Critical, "ACECLNT missing entry point");
    }
    return library_ ? &api_ : nullptr;
}

bool AgentLibrary::BindAll() {
    const Library& from = library_;
    return std::ranges::all_of(kOtherEntryPoints, [&](const char* name) { return from.Has(name); }) &&
           from.Bind(api_.AceInitialize, "AceInitialize") && from.Bind(api_.AceInitializeEx, "AceInitializeEx") &&
           from.Bind(api_.AceShutdown, "AceShutdown") && from.Bind(api_.AceInit, "AceInit") &&
           from.Bind(api_.AceLock, "AceLock") && from.Bind(api_.AceCheck, "AceCheck") &&
           from.Bind(api_.AceSendNextPasscode, "AceSendNextPasscode") && from.Bind(api_.AceSendPin, "AceSendPin") &&
           from.Bind(api_.AceCancelPin, "AceCancelPin") && from.Bind(api_.AceClose, "AceClose") &&
           from.Bind(api_.AceGetAuthenticationStatus, "AceGetAuthenticationStatus") &&
           from.Bind(api_.AceGetPinParams, "AceGetPinParams") && from.Bind(api_.AceGetUserData, "AceGetUserData") &&
           from.Bind(api_.AceSetPasscode, "AceSetPasscode") && from.Bind(api_.AceSetUsername, "AceSetUsername") &&
           from.Bind(api_.AceSetNextPasscode, "AceSetNextPasscode") && from.Bind(api_.AceSetPin, "AceSetPin");
}

}  // namespace qov
