// Applying an edit to the access-control list of a live object.
#pragma once

#include <windows.h>

#include <accctrl.h>

#include "common/security/acl_edit.h"

namespace qov {

// How one type of object has its security read and written.
struct KJSecurityAccessors {
    BOOL(WINAPI* getDescriptor)(HANDLE, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR, DWORD, DWORD*);
    BOOL(WINAPI* setDescriptor)(HANDLE, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR);

    // These two understand inheritance; null where the system lacks them.
    DWORD(WINAPI* getInformation)
    (HANDLE, SE_OBJECT_TYPE, SECURITY_INFORMATION, PSID*, PSID*, ACL**, ACL**, PSECURITY_DESCRIPTOR*);
    DWORD(WINAPI* setInformation)(HANDLE, SE_OBJECT_TYPE, SECURITY_INFORMATION, PSID, PSID, ACL*, ACL*);

    GENERIC_MAPPING mapping;
    SE_OBJECT_TYPE objectType;
};

// Those for processes.
const KJSecurityAccessors& KJSecurityBind();

// After a failure the object's list is as it was.
KJAclResult KJAclApply(const KJAclEdit& edit, HANDLE object, const KJSecurityAccessors& accessors = KJSecurityBind(),
                       const KJOsInfo& os = KJOsProbe());

}  // namespace qov
