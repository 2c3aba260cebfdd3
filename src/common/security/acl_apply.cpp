#include "common/security/acl_apply.h"

#include "common/basics/owned.h"

namespace qov {
namespace {

using Descriptor = Owned<PSECURITY_DESCRIPTOR, LocalFree>;

constexpr GENERIC_MAPPING kProcessMapping = {
    .GenericRead = 0x20410, .GenericWrite = 0x20BEB, .GenericExecute = 0x120000, .GenericAll = 0x1F0FFF};
constexpr SECURITY_DESCRIPTOR_CONTROL kInheritanceBits =
    SE_DACL_AUTO_INHERIT_REQ | SE_DACL_AUTO_INHERITED | SE_DACL_PROTECTED;

Descriptor KJGetSecurityInfo(HANDLE object, const KJSecurityAccessors& accessors) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ACL* dacl = nullptr;
    if (!accessors.getInformation ||
        accessors.getInformation(object, accessors.objectType, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                 nullptr, &descriptor) != ERROR_SUCCESS)
        return {};
    return Descriptor(descriptor);
}

Descriptor KJGetKernelObjectSecurity(HANDLE object, const KJSecurityAccessors& accessors) {
    SECURITY_DESCRIPTOR_RELATIVE probe{};
    DWORD needed = sizeof probe;
    accessors.getDescriptor(object, DACL_SECURITY_INFORMATION, &probe, sizeof probe, &needed);
    const DWORD size = needed + sizeof(DWORD);
    Descriptor descriptor(LocalAlloc(LPTR, size));
    if (!descriptor || !accessors.getDescriptor(object, DACL_SECURITY_INFORMATION, descriptor.get(), size, &needed))
        return {};
    return descriptor;
}

SECURITY_INFORMATION InformationToWrite(SECURITY_DESCRIPTOR_CONTROL inheritance) {
    if (inheritance & SE_DACL_PROTECTED)
        return DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION;
    if (inheritance & SE_DACL_AUTO_INHERITED)
        return DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION;
    return DACL_SECURITY_INFORMATION;
}

bool KJSetSecurityInfo(HANDLE object, const KJSecurityAccessors& accessors, ACL* dacl,
                       SECURITY_DESCRIPTOR_CONTROL inheritance) {
    const DWORD error = accessors.setInformation
                            ? accessors.setInformation(object, accessors.objectType, InformationToWrite(inheritance),
                                                       nullptr, nullptr, dacl, nullptr)
                            : ERROR_CALL_NOT_IMPLEMENTED;
    if (error != ERROR_SUCCESS)
        SetLastError(error);
    return error == ERROR_SUCCESS;
}

bool KJSetKernelObjectSecurity(HANDLE object, const KJSecurityAccessors& accessors, ACL* dacl,
                               SECURITY_DESCRIPTOR_CONTROL inheritance) {
    SECURITY_DESCRIPTOR descriptor{};
    descriptor.Revision = SECURITY_DESCRIPTOR_REVISION;
    descriptor.Control = SE_DACL_PRESENT | inheritance;
    descriptor.Dacl = dacl;
    return accessors.setDescriptor(object, InformationToWrite(inheritance), &descriptor);
}

}  // namespace

const KJSecurityAccessors& KJSecurityBind() {
    static const KJSecurityAccessors accessors = [] {
        KJSecurityAccessors bound{GetKernelObjectSecurity, SetKernelObjectSecurity, nullptr, nullptr,
                                  kProcessMapping,         SE_KERNEL_OBJECT};
        const HMODULE library = GetModuleHandleA("ADVAPI32.DLL");
        BindProcedure(bound.getInformation, library, "GetSecurityInfo");
        BindProcedure(bound.setInformation, library, "SetSecurityInfo");
        return bound;
    }();
    return accessors;
}

KJAclResult KJAclApply(const KJAclEdit& edit, HANDLE object, const KJSecurityAccessors& accessors, const KJOsInfo& os) {
    const bool knowsInheritance = os.version >= kWindows50;
    Descriptor descriptor = knowsInheritance ? KJGetSecurityInfo(object, accessors) : Descriptor();
    const auto write = descriptor ? KJSetSecurityInfo : KJSetKernelObjectSecurity;
    if (!descriptor)
        descriptor = KJGetKernelObjectSecurity(object, accessors);

    ACL* dacl = nullptr;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (!descriptor || !GetSecurityDescriptorDacl(descriptor.get(), &present, &dacl, &defaulted) ||
        !GetSecurityDescriptorControl(descriptor.get(), &control, &revision))
        return KJAclResult::Failed;

    KJMergedAcl merged = KJAclMerge(edit, present ? dacl : nullptr, control, accessors.mapping, os);
    if (merged.result != KJAclResult::Changed)
        return merged.result;
    const bool written =
        write(object, accessors, merged.Dacl(), knowsInheritance ? merged.control & kInheritanceBits : 0);
    return written ? KJAclResult::Changed : KJAclResult::Failed;
}

}  // namespace qov
