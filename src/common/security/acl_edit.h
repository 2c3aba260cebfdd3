// Adding grants to an access-control list. Its entries all stay, in their order.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

#include "common/system/os_info.h"

namespace qov {

struct KJAclEntry {
    PSID sid;
    std::vector<PSID> others;  // whose access counts as this principal's too
    BYTE aceFlags;
    ACCESS_MASK access;
};

// The SIDs must outlive the edit.
struct KJAclEdit {
    std::vector<PSID> removals;      // lose their allowing entries
    std::vector<KJAclEntry> grants;  // newest first
};

constexpr size_t kMaxOtherSids = 10;

// Without a SID or any access it adds nothing. More than kMaxOtherSids fail with ERROR_INVALID_PARAMETER.
bool KJAclAddEntry(KJAclEdit& edit, PSID sid, BYTE aceFlags, ACCESS_MASK access, std::span<const PSID> others);

// Grants what the principal does not already have, by itself or as one of Everyone.
bool KJAclAddSid(KJAclEdit& edit, PSID sid, ACCESS_MASK access, BYTE aceFlags);

enum class KJAclResult { Failed = 0, Unchanged = 1, Changed = 2 };

struct KJMergedAcl {
    KJAclResult result = KJAclResult::Failed;
    std::vector<uint8_t> bytes;  // these two only after a change
    SECURITY_DESCRIPTOR_CONTROL control = 0;

    ACL* Dacl() { return reinterpret_cast<ACL*>(bytes.data()); }
};

// A null DACL lets everyone in, so only the removal of Everyone changes it. `control` is that of its descriptor.
KJMergedAcl KJAclMerge(const KJAclEdit& edit, const ACL* dacl, SECURITY_DESCRIPTOR_CONTROL control,
                       const GENERIC_MAPPING& mapping, const KJOsInfo& os = KJOsProbe());

}  // namespace qov
