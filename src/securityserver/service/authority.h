// The decisions about a user, for remote and local clients alike: the account library's and the SecurID agent's.
#pragma once

#include "common/basics/bytes.h"
#include "securityserver/service/account_api.h"
#include "securityserver/service/environment.h"
#include "securityserver/service/host_callback.h"
#include "securityserver/service/securid.h"

namespace qov {

// How the name on a certificate becomes an account and a domain.
enum class CertificateNaming {
    SplitAtSign,
    LookUp,
    LookUpShortDomain,  // the domain ends at its first dot
};

class Authority {
public:
    Authority(const AccountApi& accounts, SecurId& securId, const HostCallback& host,
              const ServiceEnvironment& environment)
        : accounts_(accounts), securId_(securId), host_(host), environment_(environment) {}

    // One SecurID step when the block names one, else the rights query.
    [[nodiscard]] uint32_t KvrGetRights(KvrLoginArea& login, KvrAnswerTexts& texts);

    // Puts the certificate's owner into the block and asks for the owner's rights.
    struct SmartCardOutcome {
        uint32_t code;
        uint32_t checkError;
    };
    SmartCardOutcome GetSmartCardRights(KvrLoginArea& login, ByteView certificate, CertificateNaming naming,
                                        KvrAnswerTexts& texts);

    [[nodiscard]] uint32_t Log(KvrLogRecord& record);

private:
    uint32_t QueryRights(KvrLoginArea& login, KvrAnswerTexts& texts);
    bool NameOwner(KvrLoginParam& param, const char* name, CertificateNaming naming) const;

    const AccountApi& accounts_;
    SecurId& securId_;
    const HostCallback& host_;
    const ServiceEnvironment& environment_;
};

}  // namespace qov
