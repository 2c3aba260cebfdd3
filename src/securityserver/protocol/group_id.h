// The identity that the servers and clients of one group share.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "qov/security.h"

namespace qov {

constexpr uint8_t kGroupIdTag = 0x0E;

// A server id record, from its 32 hex digits.
KvrGroupId KvrMakeGroupId(std::string_view digits, uint8_t prefix);

// 0, KVR_ERR_WRONG_GROUPID or, when only the prefixes differ, KVR_ERR_WRONG_PREFIX.
[[nodiscard]] uint32_t KvrCompareGroupId(const KvrGroupId& a, const KvrGroupId& b);

std::string KvrHexText16(std::span<const uint8_t, 16> bytes);
std::string KvrGroupIdText(const KvrGroupId& group);

}  // namespace qov
