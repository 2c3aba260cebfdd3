#include "common/launch/launch.h"

#include <type_traits>
#include <utility>

#include "common/basics/guarded.h"
#include "common/launch/binding.h"
#include "common/launch/launch_text.h"
#include "common/launch/program.h"
#include "common/launch/std_handles.h"
#include "common/security/acl_apply.h"
#include "common/security/sids.h"
#include "common/system/errors.h"
#include "common/system/native.h"

namespace qov {
namespace {

constexpr size_t kMaxTextTotal = 0x10000000;
constexpr UINT kSilentErrorMode =
    SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOALIGNMENTFAULTEXCEPT | SEM_NOOPENFILEERRORBOX;

template <class Text>
auto* OrNull(Text& text) {
    return text.empty() ? nullptr : text.data();
}

template <class Char>
bool ToNative(std::basic_string<Char>& native, std::string_view text) {
    auto converted = Native<Char>(MarkedTextToAnsi, MarkedTextToWide)(text);
    if (converted)
        native = std::move(*converted);
    return converted.has_value();
}

// Whoever started it, anyone may wait for the process and the system may end it.
void GrantProcessAccess(HANDLE process) {
    KJAclEdit edit;
    KJAclAddSid(edit, kEveryoneSid, SYNCHRONIZE, 0);
    KJAclAddSid(edit, kLocalSystemSid, GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL, 0);
    KJAclApply(edit, process);
}

template <class Char>
DWORD OpenThroughShell(const KJExecBinding& binding, const KJLaunchRequest& request, const LaunchTarget<Char>& target,
                       KJLaunchResult& result) {
    std::basic_string<Char> verb;
    if (!(request.flags & KJ_LAUNCH_STD_HANDLES) && !ToNative(verb, request.verb))
        return LastErrorOfFailure();

    std::conditional_t<kIsWide<Char>, SHELLEXECUTEINFOW, SHELLEXECUTEINFOA> info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_DDEWAIT | SEE_MASK_FLAG_NO_UI |
                 (binding.hasZoneChecks ? SEE_MASK_NOZONECHECKS : 0) |
                 (request.flags & KJ_LAUNCH_NEW_CONSOLE ? SEE_MASK_NO_CONSOLE : 0);
    info.hwnd = request.owner;
    info.lpVerb = OrNull(verb);
    info.lpFile = OrNull(target.application.empty() ? target.commandLine : target.application);
    info.lpParameters = target.application.empty() ? nullptr : OrNull(target.commandLine);
    info.nShow = request.showCommand == SW_SHOWDEFAULT ? SW_SHOWNORMAL : request.showCommand;
    SetLastError(ERROR_SUCCESS);
    if (!Native<Char>(binding.shellExecuteA, binding.shellExecuteW)(&info))
        return LastErrorOfFailure();
    result.process.reset(info.hProcess);
    return ERROR_SUCCESS;
}

template <class Char>
auto StartupInfo(const KJLaunchRequest& request) {
    std::conditional_t<kIsWide<Char>, STARTUPINFOW, STARTUPINFOA> startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_FORCEOFFFEEDBACK;
    if (request.showCommand != SW_SHOWDEFAULT) {
        startup.dwFlags |= STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(request.showCommand);
    }
    if (request.flags & KJ_LAUNCH_STD_HANDLES) {
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    return startup;
}

template <class Char>
DWORD StartProgram(const KJLaunchRequest& request, LaunchTarget<Char>& target, KJLaunchResult& result) {
    if (!(request.flags & KJ_LAUNCH_RESOLVE))
        target.AdoptUnquotedPath();
    auto commandLine = request.flags & KJ_LAUNCH_NO_QUOTE ? target.commandLine : target.QuotedCommandLine();
    auto startup = StartupInfo<Char>(request);
    // Standard handles reach the child only by inheritance.
    const bool inherit = request.flags & KJ_LAUNCH_STD_HANDLES;
    const DWORD creation = NORMAL_PRIORITY_CLASS | CREATE_SEPARATE_WOW_VDM |
                           (request.flags & KJ_LAUNCH_NEW_CONSOLE ? CREATE_NEW_CONSOLE : 0);
    PROCESS_INFORMATION created{};
    if (!Native<Char>(CreateProcessA, CreateProcessW)(OrNull(target.application), OrNull(commandLine), nullptr, nullptr,
                                                      inherit, creation, nullptr, OrNull(target.directory), &startup,
                                                      &created))
        return LastErrorOfFailure();
    const UniqueHandle thread(created.hThread);
    result = {UniqueHandle(created.hProcess), created.dwProcessId, created.dwThreadId};
    if constexpr (kIsWide<Char>)
        Guarded([&] { GrantProcessAccess(created.hProcess); });
    return ERROR_SUCCESS;
}

template <class Char>
DWORD KJLaunchRun(const KJExecBinding& binding, const KJLaunchRequest& request, KJLaunchResult& result) {
    LaunchTarget<Char> target{.throughShell = (request.flags & KJ_LAUNCH_SHELL) != 0};
    if (!ToNative(target.application, request.application) || !ToNative(target.commandLine, request.commandLine) ||
        !ToNative(target.directory, request.directory))
        return LastErrorOfFailure();
    if (target.application.empty() && target.commandLine.empty())
        return ERROR_INVALID_PARAMETER;

    const ErrorModeScope silent(kSilentErrorMode);
    if (!target.CompleteDirectory())
        return LastErrorOfFailure();
    if (request.flags & KJ_LAUNCH_RESOLVE) {
        if (target.throughShell || !target.application.empty())
            return ERROR_INVALID_PARAMETER;
        target.ResolveBareName();
    }
    StdHandleSwap swap;
    if (request.flags & KJ_LAUNCH_STD_HANDLES) {
        const auto handles = KJLaunchParseStdHandles(MarkedTextToAnsi(request.verb).value_or(""));
        if (const DWORD error = handles ? swap.Install(*handles) : ERROR_INVALID_PARAMETER)
            return error;
    }
    return target.throughShell ? OpenThroughShell(binding, request, target, result)
                               : StartProgram(request, target, result);
}

// As the process's own user, so only for the contexts that mean just that.
DWORD KJLaunch(const KJExecBinding& binding, const KJLaunchRequest& request, KJLaunchResult& result) {
    if (const DWORD error = KJImpersonateNone(request.userContext))
        return error;
    if (request.application.size() + request.commandLine.size() + request.directory.size() + request.verb.size() >
        kMaxTextTotal)
        return ERROR_NOT_ENOUGH_MEMORY;
    const auto run = binding.wide ? KJLaunchRun<wchar_t> : KJLaunchRun<char>;
    return Guarded(ERROR_NOT_ENOUGH_MEMORY, [&] { return run(binding, request, result); });
}

DWORD LaunchByHost(const KJExecBinding& binding, const KJLaunchRequest& request, uint32_t flags,
                   KJLaunchResult& result) {
    PROCESS_INFORMATION out{};  // its thread handle is closed already
    const DWORD error =
        binding.hostLaunch(&out, request.userContext, OrNull(request.application), OrNull(request.commandLine),
                           OrNull(request.directory), OrNull(request.verb), request.showCommand, request.owner, flags);
    if (error == ERROR_SUCCESS)
        result = {UniqueHandle(flags & KJ_LAUNCH_KEEP_PROCESS ? out.hProcess : nullptr), out.dwProcessId,
                  out.dwThreadId};
    return error;
}

}  // namespace

DWORD LaunchThrough(const KJExecBinding& binding, const KJLaunchRequest& request, KJLaunchResult* result) {
    const uint32_t flags = result ? request.flags : request.flags & ~KJ_LAUNCH_KEEP_PROCESS;
    KJLaunchResult launched;
    const DWORD error =
        binding.hostLaunch ? LaunchByHost(binding, request, flags, launched) : KJLaunch(binding, request, launched);
    if (!(flags & KJ_LAUNCH_KEEP_PROCESS))
        launched.process.reset();
    if (result)
        *result = std::move(launched);
    SetLastError(error);
    return error;
}

DWORD KJLaunchProcess(const KJLaunchRequest& request, KJLaunchResult* result) {
    return LaunchThrough(ProcessExecBinding(), request, result);
}

}  // namespace qov
