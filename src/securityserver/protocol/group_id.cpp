#include "securityserver/protocol/group_id.h"

#include <algorithm>

#include "common/basics/strings.h"
#include "engine/util/text.h"
#include "securityserver/base/trace.h"

namespace qov {

KvrGroupId KvrMakeGroupId(std::string_view digits, uint8_t prefix) {
    KvrGroupId group{kGroupIdTag, prefix, {}};
    // An id that is not all hex digits still gives the same record on every machine.
    (void)QovHexToBytes(digits, std::span(group.bytes).first<16>());
    return group;
}

uint32_t KvrCompareGroupId(const KvrGroupId& a, const KvrGroupId& b) {
    if (!std::ranges::equal(a.bytes, b.bytes))
        return KVR_ERR_WRONG_GROUPID;
    if (a.prefix != b.prefix) {
        KvrTracePlain("\r\n PREFIX WRONG ");
        return KVR_ERR_WRONG_PREFIX;
    }
    return 0;
}

std::string KvrHexText16(std::span<const uint8_t, 16> bytes) {
    return HexText(bytes);
}

std::string KvrGroupIdText(const KvrGroupId& group) {
    return KvrHexText16(std::span(group.bytes).first<16>());
}

}  // namespace qov
