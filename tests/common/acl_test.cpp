#include <windows.h>

#include <gmock/gmock.h>
#include <sddl.h>

#include <string>

#include "common/basics/owned.h"
#include "common/security/acl_apply.h"
#include "common/security/sids.h"

namespace qov {
namespace {

using Descriptor = Owned<PSECURITY_DESCRIPTOR, LocalFree>;

Descriptor Parse(const char* text) {
    Descriptor descriptor;
    EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(text, SDDL_REVISION_1, descriptor.put(), nullptr))
        << text;
    return descriptor;
}

// One spelling for each list, whatever the system's is.
std::string Spell(PSECURITY_DESCRIPTOR descriptor) {
    Owned<char*, LocalFree> text;
    ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                         text.put(), nullptr);
    return text ? text.get() : "invalid";
}

void ExpectMerge(const KJAclEdit& edit, const char* before, const char* after) {
    SCOPED_TRACE(before);
    const Descriptor old = Parse(before);
    ACL* dacl = nullptr;
    BOOL present, defaulted;
    GetSecurityDescriptorDacl(old.get(), &present, &dacl, &defaulted);
    KJMergedAcl merged =
        KJAclMerge(edit, dacl, static_cast<SECURITY_DESCRIPTOR*>(old.get())->Control, KJSecurityBind().mapping);
    ASSERT_EQ(merged.result, after ? KJAclResult::Changed : KJAclResult::Unchanged);
    if (after) {
        SECURITY_DESCRIPTOR result{.Revision = SECURITY_DESCRIPTOR_REVISION, .Dacl = merged.Dacl()};
        result.Control = merged.control & ~SE_SELF_RELATIVE;
        EXPECT_EQ(Spell(&result), Spell(Parse(after).get()));
    }
}

KJAclEdit LaunchGrants() {
    KJAclEdit edit;
    KJAclAddSid(edit, kEveryoneSid, SYNCHRONIZE, 0);
    KJAclAddSid(edit, kLocalSystemSid, GENERIC_ALL, 0);
    return edit;
}

TEST(Acl, GrantsOnlyWhatIsMissing) {
    const KJAclEdit edit = LaunchGrants();
    ExpectMerge(edit, "O:SY", nullptr);
    ExpectMerge(edit, "D:(A;;0x100000;;;WD)(A;;0x1f0fff;;;SY)", nullptr);
    ExpectMerge(edit, "D:(A;;GA;;;WD)", nullptr);
    ExpectMerge(edit, "D:(A;;0x1;;;SY)(A;;0x2;;;BA)", "D:PAI(A;;0x1f0fff;;;SY)(A;;0x2;;;BA)(A;;0x100000;;;WD)");
    ExpectMerge(edit, "D:AI(A;OIIO;GA;;;SY)(A;;GX;;;WD)", "D:AI(A;OIIO;GA;;;SY)(A;;GX;;;WD)(A;;0x1f0fff;;;SY)");
    ExpectMerge(edit, "D:(D;;0x1;;;BU)(A;ID;0x1;;;SY)",
                "D:AI(D;;0x1;;;BU)(A;;0x1f0fff;;;SY)(A;;0x100000;;;WD)(A;ID;0x1;;;SY)");
}

TEST(Acl, RemovingAnInheritedEntryCutsTheListLoose) {
    const KJAclEdit edit{.removals = {kEveryoneSid}};
    ExpectMerge(edit, "D:AI(A;;0x1;;;WD)(D;;0x4;;;WD)(A;ID;0x2;;;BA)", "D:AI(D;;0x4;;;WD)(A;ID;0x2;;;BA)");
    ExpectMerge(edit, "D:AI(A;;0x1;;;BA)(D;ID;0x2;;;BU)(A;ID;0x4;;;WD)", "D:PAI(D;;0x2;;;BU)(A;;0x1;;;BA)");
    ExpectMerge(edit, "O:SY", "D:PAI");
}

TEST(Acl, RefusesTooManyAliasesAndTooLongAList) {
    KJAclEdit edit;
    EXPECT_FALSE(KJAclAddEntry(edit, kLocalSystemSid, 0, SYNCHRONIZE, std::vector<PSID>(11, kEveryoneSid)));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
    edit.grants.assign(4000, {kLocalSystemSid, {}, 0, SYNCHRONIZE});
    const ACL empty{ACL_REVISION, 0, sizeof(ACL), 0, 0};
    EXPECT_EQ(KJAclMerge(edit, &empty, 0, {}).result, KJAclResult::Failed);
}

TEST(Acl, AppliesToALiveObjectOnOldAndNewSystems) {
    for (const uint16_t version : {kWindows40, kWindows60}) {
        const Descriptor initial = Parse("D:(A;;GA;;;BA)");
        SECURITY_ATTRIBUTES attributes{sizeof attributes, initial.get(), FALSE};
        const UniqueHandle event(CreateEventA(&attributes, FALSE, FALSE, nullptr));
        KJAclEdit edit;
        KJAclAddSid(edit, kLocalSystemSid, SYNCHRONIZE, 0);
        const KJOsInfo os{.version = version};
        EXPECT_EQ(KJAclApply(edit, event.get(), KJSecurityBind(), os), KJAclResult::Changed);
        EXPECT_EQ(KJAclApply(edit, event.get(), KJSecurityBind(), os), KJAclResult::Unchanged);
        EXPECT_EQ(KJAclApply(edit, nullptr, KJSecurityBind(), os), KJAclResult::Failed);
    }
}

TEST(Acl, SidsAsText) {
    wchar_t text[MAX_PATH];
    ASSERT_TRUE(KJSidToText(text, KJSessionSidBuild(INT32_MIN + 5, 1)));
    EXPECT_THAT(text, testing::AllOf(testing::StartsWith(L"S-1-5-21-"), testing::EndsWith(L"-1093862019-1029")));
    EXPECT_FALSE(KJSidToText(std::span(text, 32), KJSessionSidInit()[0]));

    SID wide{SID_REVISION, 1, {{1, 2, 0, 0, 3, 4}}, {7}};
    ASSERT_TRUE(KJSidToText(text, &wide));
    EXPECT_STREQ(text, L"S-1-0x010200000304-7");
}

}  // namespace
}  // namespace qov
