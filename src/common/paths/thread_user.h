// The user that the calling thread acts for, in the two forms by which that user's folders are found.
#pragma once

#include <windows.h>

#include "common/basics/owned.h"
#include "common/system/os_info.h"

namespace qov {

class ThreadUser {
public:
    // Makes the calling thread the one that owns the process's view of the current user, whose predefined key every
    // thread shares. Only that thread makes the system look the user up again; the others open a key of their own.
    static void OwnProcessView();

    // A thread without a token of its own impersonates the process for as long as this lives.
    explicit ThreadUser(const KJOsInfo& os);
    ~ThreadUser();

    // Null when the thread has none.
    HANDLE Token() const { return token_.get(); }
    HKEY Hive() const { return hive_ ? hive_.get() : HKEY_CURRENT_USER; }

private:
    const bool releasesCurrentUser_;
    bool impersonatesSelf_ = false;
    UniqueHandle token_;
    UniqueKey hive_;
};

}  // namespace qov
