// The entry points of the account-manager library, which decides who has which rights. They are called from
// several threads at once.
#pragma once

#include "qov/security.h"

namespace qov {

struct AccountApi {
    uint32_t(QOV_CALL* AmLogon)(KvrSetup* setup);
    uint32_t(QOV_CALL* AmLogoff)(KvrSetup* setup);
    uint32_t(QOV_CALL* AmQuery)(KvrLoginArea* login, KvrAnswerTexts* texts);
    uint32_t(QOV_CALL* AmLog)(KvrLogRecord* record);
    uint32_t(QOV_CALL* AmState)(const KvrAddress* server);

    // Runs until it is called with null.
    uint32_t(QOV_CALL* AmScheduler)(KvrSetup* setup);

    // A value of 1 asks for the certificate's user principal name.
    uint32_t(QOV_CALL* AmSmartCardValue)(const uint8_t* certificate, uint32_t* value);
    uint32_t(QOV_CALL* AmSmartCardVerify)(const uint8_t* certificate, uint32_t wantUpn, char* name, uint32_t size,
                                          uint32_t* error);

    // Non-zero when found. The buffers hold KVR_TEXT_SIZE bytes.
    uint32_t(QOV_CALL* AmFindDNByUPN)(const char* upn, char* distinguishedName);
    uint32_t(QOV_CALL* AmFindAccountNameByUPN)(const char* upn, char* account);
    uint32_t(QOV_CALL* AmFindDomainFromUPN)(const char* upn, char* domain);
};

}  // namespace qov
