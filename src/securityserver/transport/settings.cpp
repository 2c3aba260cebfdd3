#include "securityserver/transport/settings.h"

#include <rurov.h>

#include "common/basics/fixed_text.h"
#include "engine/util/text.h"
#include "securityserver/base/trace.h"

namespace qov {
namespace {

constexpr char kSection[] = "KVR";

}  // namespace

bool KvrSwitch(const char* key, bool fallback) {
    return PxrProfileSwitch(kSection, key, fallback) != 0;
}

uint16_t KvrNumber(const char* key, uint16_t fallback, uint16_t least) {
    return static_cast<uint16_t>(std::clamp<int32_t>(PxrProfileInt(kSection, key, fallback), least, UINT16_MAX));
}

uint8_t KvrRetries(const char* key, uint8_t fallback) {
    return static_cast<uint8_t>(std::min<uint16_t>(KvrNumber(key, fallback), UINT8_MAX));
}

std::string KvrText(const char* key, const char* fallback) {
    char text[1024] = {};
    PxrProfileString(kSection, key, fallback, text, sizeof text);
    return text;
}

std::string KvrPassPhrase() {
    return KvrText("PassPhrase", "Qbzt");
}

KvrBlockCodec KvrConfiguredCodec() {
    const std::string hex = KvrText("KeyingBlock");
    KvrKeyingBlock keying;
    if (hex.size() == 2 * keying.size() && QovHexToBytes(hex, keying))
        return KvrBlockCodec(keying);
    if (!hex.empty())
        KvrTrace(KvrLevel::Critical, "KeyingBlock is not %zu hex digits; using the default", 2 * keying.size());
    return {};
}

void KvrCompleteDsn(KvrSetup& setup) {
    if (setup.dsn[0] == '\0' && !CopyText(setup.dsn, KvrText("DATASOURCENAME")))
        KvrTrace(KvrLevel::Critical, "DATASOURCENAME is too long");
}

}  // namespace qov
