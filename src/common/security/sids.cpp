#include "common/security/sids.h"

#include <string>

#include "common/basics/strings.h"
#include "common/system/os_info.h"
#include "common/text/unicode.h"

namespace qov {
namespace {

constexpr size_t kLeastTextRoom = 32;
constexpr size_t kPartRoom = sizeof "-4294967295";

std::string AuthorityText(const SID& sid) {
    const BYTE* const bytes = sid.IdentifierAuthority.Value;
    const DWORD low = MAKELONG(MAKEWORD(bytes[5], bytes[4]), MAKEWORD(bytes[3], bytes[2]));
    if (bytes[0] == 0 && bytes[1] == 0)
        return Format("S-%u-%lu", sid.Revision, low);
    return Format("S-%u-0x%02X%02X%08lX", sid.Revision, bytes[0], bytes[1], low);
}

}  // namespace

const std::array<KJSid, 2>& KJSessionSidInit() {
    const auto session = static_cast<int32_t>(KJOsProbe().sessionId);
    static const std::array KJSessionSid = {KJSessionSidBuild(session, 0), KJSessionSidBuild(session, 1)};
    return KJSessionSid;
}

bool KJSidToText(std::span<wchar_t> out, PSID address) {
    if (out.size() < kLeastTextRoom)
        return false;
    const SID& sid = *static_cast<const SID*>(address);
    if (sid.Revision != SID_REVISION) {
        KJAsciiToWide(out, Format("S-%u-?", sid.Revision));
        return true;
    }
    std::string text = AuthorityText(sid);
    DWORD part = 0;
    for (; part < sid.SubAuthorityCount && text.size() + kPartRoom <= out.size(); ++part)
        text += Format("-%lu", *GetSidSubAuthority(address, part));
    KJAsciiToWide(out, text);
    return part == sid.SubAuthorityCount;
}

}  // namespace qov
