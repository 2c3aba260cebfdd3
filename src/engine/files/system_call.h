// What every operation of this folder does around its call to the system.
#pragma once

#include <windows.h>

#include <string>

#include "common/launch/impersonation.h"
#include "common/system/errors.h"
#include "engine/files/file_errors.h"
#include "engine/files/file_hook.h"

namespace qov {

// `call` returns whether it succeeded. A failure is never 0.
template <class Call>
DWORD CallAs(UserContext context, Call&& call) {
    const Impersonation user(context);
    if (user.Error())
        return user.Error();
    return call() ? ERROR_SUCCESS : LastErrorOfFailure();
}

template <class Call>
DWORD CallOnPath(FileOperation operation, const std::string& path, UserContext context, Call&& call) {
    if (path.size() >= kWorkingPathSize)
        return kBadFileArgument;
    size_t noLength = 0;
    if (const DWORD error = RunFileHook(operation, path, noLength))
        return error;

    // Windows says "not found" of a path that is too long for it, and callers delete what is not found.
    const DWORD error = CallAs(context, call);
    return IsNotFound(error) && path.size() >= MAX_PATH ? ERROR_FILENAME_EXCED_RANGE : error;
}

}  // namespace qov
