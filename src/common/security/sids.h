// The well-known security identifiers, the product family's own, and the text form of any.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <span>

namespace qov {

// A SID by value.
class KJSid {
public:
    template <class... Parts>
    constexpr explicit KJSid(BYTE authority, Parts... subAuthorities)
        : count_(sizeof...(Parts)),
          authority_{{0, 0, 0, 0, 0, authority}},
          parts_{static_cast<DWORD>(subAuthorities)...} {}

    // The system's functions do not say const, but only read.
    operator PSID() const { return const_cast<KJSid*>(this); }

private:
    BYTE revision_ = SID_REVISION;
    BYTE count_;
    SID_IDENTIFIER_AUTHORITY authority_;
    DWORD parts_[5];
};

constexpr BYTE kWorldAuthority = 1;
constexpr BYTE kCreatorAuthority = 3;
constexpr BYTE kNtAuthority = 5;

// The family's principals live in four domains that share a tag.
template <class... Account>
constexpr KJSid FamilySid(uint32_t domain, Account... account) {
    constexpr DWORD kTag[] = {0x766C6148, 0x766F516F};  // "HalvoQov"
    constexpr DWORD kFirstDomain = 0x41330280;
    return KJSid(kNtAuthority, SECURITY_NT_NON_UNIQUE, kTag[0], kTag[1], kFirstDomain + domain, account...);
}

constexpr uint32_t kFamilyAccount = 1001;
constexpr uint32_t kFirstSessionAccount = 1024;

inline constexpr KJSid kEveryoneSid(kWorldAuthority, SECURITY_WORLD_RID);
inline constexpr KJSid kLocalSystemSid(kNtAuthority, SECURITY_LOCAL_SYSTEM_RID);

inline constexpr std::array kBuiltInSids = {
    kEveryoneSid,
    KJSid(kNtAuthority, SECURITY_NETWORK_RID),
    KJSid(kNtAuthority, SECURITY_BATCH_RID),
    KJSid(kNtAuthority, SECURITY_INTERACTIVE_RID),
    KJSid(kNtAuthority, SECURITY_SERVICE_RID),
    kLocalSystemSid,
    KJSid(kNtAuthority, SECURITY_LOCAL_SERVICE_RID),
    KJSid(kNtAuthority, SECURITY_NETWORK_SERVICE_RID),
    KJSid(kNtAuthority, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS),
    KJSid(kNtAuthority, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS),
    KJSid(kCreatorAuthority, SECURITY_CREATOR_OWNER_RID),
    KJSid(kCreatorAuthority, SECURITY_CREATOR_GROUP_RID),
    KJSid(kNtAuthority, SECURITY_ANONYMOUS_LOGON_RID),
    FamilySid(0),
    FamilySid(1),
    FamilySid(2),
    FamilySid(3),
    FamilySid(0, kFamilyAccount),
    FamilySid(0, kFirstSessionAccount),
    FamilySid(2, kFirstSessionAccount),
};

// Each session has two principals, of kind 0 and 1.
constexpr KJSid KJSessionSidBuild(int32_t session, uint8_t kind) {
    return FamilySid(2 * kind + (session < 0), kFirstSessionAccount + (session & INT32_MAX));
}

// Both of the process's own session, by kind.
const std::array<KJSid, 2>& KJSessionSidInit();

// False when there is room for fewer than 32 characters, or when the text had to stop before its last part.
[[nodiscard]] bool KJSidToText(std::span<wchar_t> text, PSID sid);

}  // namespace qov
