#include "common/security/acl_edit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <optional>

#include "common/security/sids.h"

namespace qov {
namespace {

constexpr size_t kMaxAclSize = 65528;
constexpr size_t kSidOffset = offsetof(ACCESS_ALLOWED_ACE, SidStart);

// A copy of one entry of a list. Mask and Sid are those of an allowing entry.
class Ace {
public:
    explicit Ace(const ACE_HEADER* header) : bytes_(header->AceSize) {
        std::memcpy(bytes_.data(), header, bytes_.size());
    }

    Ace(PSID sid, BYTE flags, ACCESS_MASK mask) : bytes_(kSidOffset + GetLengthSid(sid)) {
        Header() = {ACCESS_ALLOWED_ACE_TYPE, flags, static_cast<WORD>(bytes_.size())};
        Mask() = mask;
        CopySid(GetLengthSid(sid), Sid(), sid);
    }

    ACE_HEADER& Header() { return Fields().Header; }
    ACCESS_MASK& Mask() { return Fields().Mask; }
    PSID Sid() { return bytes_.data() + kSidOffset; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

    bool Allows() const { return Type() == ACCESS_ALLOWED_ACE_TYPE; }
    bool Denies() const { return Type() == ACCESS_DENIED_ACE_TYPE || Type() == ACCESS_DENIED_OBJECT_ACE_TYPE; }
    bool Inherited() const { return bytes_[offsetof(ACE_HEADER, AceFlags)] & INHERITED_ACE; }

private:
    ACCESS_ALLOWED_ACE& Fields() { return *reinterpret_cast<ACCESS_ALLOWED_ACE*>(bytes_.data()); }
    BYTE Type() const { return bytes_[offsetof(ACE_HEADER, AceType)]; }

    std::vector<uint8_t> bytes_;
};

// The access that entries give: on the object itself, on the objects and the containers in it, and further down.
class AccessSet {
public:
    AccessSet() = default;
    AccessSet(ACCESS_MASK mask, BYTE flags) { Add(mask, flags); }

    void Add(ACCESS_MASK mask, BYTE flags) {
        const bool objects = flags & OBJECT_INHERIT_ACE;
        const bool containers = flags & CONTAINER_INHERIT_ACE;
        const bool propagates = !(flags & NO_PROPAGATE_INHERIT_ACE);
        const std::array reaches = {!(flags & INHERIT_ONLY_ACE), objects, objects && propagates, containers,
                                    containers && propagates};
        for (size_t i = 0; i < masks_.size(); ++i)
            masks_[i] |= reaches[i] ? mask : 0;
    }

    bool Covers(const AccessSet& other) const {
        return std::ranges::equal(masks_, other.masks_,
                                  [](ACCESS_MASK has, ACCESS_MASK wants) { return (wants & ~has) == 0; });
    }

private:
    std::array<ACCESS_MASK, 5> masks_{};
};

bool Contains(std::span<const PSID> sids, PSID sid) {
    return std::ranges::any_of(sids, [&](PSID other) { return EqualSid(other, sid); });
}

ACCESS_MASK Mapped(ACCESS_MASK mask, GENERIC_MAPPING mapping) {
    MapGenericMask(&mask, &mapping);
    return mask;
}

std::optional<std::vector<Ace>> ReadAces(const ACL* dacl) {
    std::vector<Ace> aces;
    for (DWORD index = 0; dacl && index < dacl->AceCount; ++index) {
        void* ace = nullptr;
        if (!GetAce(const_cast<ACL*>(dacl), index, &ace))
            return std::nullopt;
        aces.emplace_back(static_cast<const ACE_HEADER*>(ace));
    }
    return aces;
}

// An inherited entry would only come back, so removing one means cutting the list loose from its parent.
void MakeExplicit(std::vector<Ace>& aces) {
    std::ranges::stable_partition(aces, &Ace::Denies);
    for (Ace& ace : aces)
        ace.Header().AceFlags &= ~INHERITED_ACE;
}

struct Shortfall {
    bool missing;
    Ace* widenable;  // the principal's own entry with the same flags, if there is one
};

Shortfall FindShortfall(const KJAclEntry& grant, std::vector<Ace>& aces, const GENERIC_MAPPING& mapping) {
    AccessSet existing;
    Ace* widenable = nullptr;
    for (Ace& ace : aces) {
        const bool own = ace.Allows() && EqualSid(ace.Sid(), grant.sid);
        if (own || (ace.Allows() && Contains(grant.others, ace.Sid())))
            existing.Add(Mapped(ace.Mask(), mapping), ace.Header().AceFlags);
        if (own && ace.Header().AceFlags == grant.aceFlags)
            widenable = &ace;
    }
    return {!existing.Covers({Mapped(grant.access, mapping), grant.aceFlags}), widenable};
}

// Whether any grant was missing.
bool AddGrants(const std::vector<KJAclEntry>& grants, std::vector<Ace>& aces, const GENERIC_MAPPING& mapping) {
    std::vector<Ace> added;
    bool changed = false;
    for (const KJAclEntry& grant : grants) {
        const auto [missing, widenable] = FindShortfall(grant, aces, mapping);
        if (missing && widenable)
            widenable->Mask() = Mapped(widenable->Mask() | grant.access, mapping);
        else if (missing)
            added.emplace_back(grant.sid, grant.aceFlags, Mapped(grant.access, mapping));
        changed = changed || missing;
    }
    aces.insert(std::ranges::find_if(aces, &Ace::Inherited), added.begin(), added.end());
    return changed;
}

// Empty when the list would be too long.
std::vector<uint8_t> WriteAcl(const std::vector<Ace>& aces, BYTE revision) {
    std::vector<uint8_t> bytes(sizeof(ACL));
    for (const Ace& ace : aces)
        bytes.insert(bytes.end(), ace.Bytes().begin(), ace.Bytes().end());
    if (bytes.size() > kMaxAclSize)
        return {};
    const ACL header{revision, 0, static_cast<WORD>(bytes.size()), static_cast<WORD>(aces.size()), 0};
    std::memcpy(bytes.data(), &header, sizeof header);
    return bytes;
}

SECURITY_DESCRIPTOR_CONTROL NewControl(SECURITY_DESCRIPTOR_CONTROL old, bool madeExplicit, bool inherits,
                                       const KJOsInfo& os) {
    const auto control = (old | SE_DACL_PRESENT) & ~(SE_DACL_DEFAULTED | SE_DACL_AUTO_INHERIT_REQ | SE_DACL_PROTECTED);
    if (inherits)
        return control | SE_DACL_AUTO_INHERITED;
    const bool followedParent =
        (old & (SE_DACL_AUTO_INHERITED | SE_DACL_AUTO_INHERIT_REQ)) && !(old & SE_DACL_PROTECTED);
    if (!madeExplicit && (os.version < kWindows50 || followedParent))
        return control;
    return control | SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED;
}

}  // namespace

bool KJAclAddEntry(KJAclEdit& edit, PSID sid, BYTE aceFlags, ACCESS_MASK access, std::span<const PSID> others) {
    if (!sid || access == 0)
        return true;
    KJAclEntry entry{sid, {}, aceFlags, access};
    std::ranges::remove_copy(others, std::back_inserter(entry.others), nullptr);
    if (entry.others.size() > kMaxOtherSids) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    edit.grants.insert(edit.grants.begin(), std::move(entry));
    return true;
}

bool KJAclAddSid(KJAclEdit& edit, PSID sid, ACCESS_MASK access, BYTE aceFlags) {
    const PSID everyone[] = {kEveryoneSid};
    return KJAclAddEntry(edit, sid, aceFlags, access, everyone);
}

KJMergedAcl KJAclMerge(const KJAclEdit& edit, const ACL* dacl, SECURITY_DESCRIPTOR_CONTROL control,
                       const GENERIC_MAPPING& mapping, const KJOsInfo& os) {
    if (!dacl && !Contains(edit.removals, kEveryoneSid))
        return {KJAclResult::Unchanged};
    auto read = ReadAces(dacl);
    if (!read)
        return {KJAclResult::Failed};
    std::vector<Ace>& aces = *read;

    const auto unwanted = [&](Ace& ace) { return ace.Allows() && Contains(edit.removals, ace.Sid()); };
    const bool madeExplicit = std::ranges::any_of(aces, [&](Ace& ace) { return ace.Inherited() && unwanted(ace); });
    if (madeExplicit)
        MakeExplicit(aces);
    const bool removed = std::erase_if(aces, unwanted) != 0;
    const bool granted = AddGrants(edit.grants, aces, mapping);
    if (dacl && !removed && !granted)
        return {KJAclResult::Unchanged};

    // Object entries are valid only in a list of the revision that they came in.
    std::vector<uint8_t> bytes = WriteAcl(aces, std::max<BYTE>(ACL_REVISION, dacl ? dacl->AclRevision : 0));
    if (bytes.empty())
        return {KJAclResult::Failed};
    return {KJAclResult::Changed, std::move(bytes),
            NewControl(control, madeExplicit, std::ranges::any_of(aces, &Ace::Inherited), os)};
}

}  // namespace qov
