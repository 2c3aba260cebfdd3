/*
 * Judges a login by one of two routes: a block with a non-zero securIdStep goes to the SecurID
 * object, any other to the account library's AmQuery. A smart card takes a third way in, which has
 * the library verify the certificate, writes the owner's name into the login block and then joins
 * the ordinary query. The block is changed in place throughout, so flags and names have to be
 * settled before AmQuery reads them. Codes from SecurID and the library are passed on unchanged.
 */
#include "securityserver/service/authority.h"

#include "common/basics/fixed_text.h"
#include "engine/util/text.h"
#include "securityserver/base/trace.h"
#include "securityserver/protocol/packet.h"

namespace qov {
namespace {

// The top byte of the flags holds the login kind as a number, the lower 24 bits hold single flags.
constexpr int kLoginKindShift = 24;
constexpr uint32_t kBelowLoginKind = (1u << kLoginKindShift) - 1;
enum LoginKind : uint32_t { kKindCertificateUpn = 1, kKindPlainName = 2, kKindThree = 3, kKindCertificateName = 4 };

// The library learns a certificate's length only from the certificate, so it gets room for any length claimed in 16
// bits.
constexpr size_t kCertificateRoom = 4 + UINT16_MAX;

// Adds the flags that follow from the filled-in fields, then works out the kind. The tests run in
// order of precedence, so a name without a domain outranks KVR_LF_CERTIFICATE_UPN. With gstName
// "anna", no gstDomain and neither of the two flags tested first, the top byte becomes 2. When no
// test matches, the kind already in the top byte stays.
uint32_t CompletedFlags(const KvrLoginParam& param) {
    uint32_t flags = param.flags;
    const bool nameAlone = param.gstName[0] != '\0' && param.gstDomain[0] == '\0';
    if (nameAlone)
        flags |= KVR_LF_NO_DOMAIN;
    if (param.gstText1[0] != '\0')
        flags |= KVR_LF_TEXT1;
    if (param.gstText2[0] != '\0')
        flags |= KVR_LF_TEXT2;

    uint32_t kind = flags >> kLoginKindShift;
    if (flags & KVR_LF_KIND_3)
        kind = kKindThree;
    else if (flags & KVR_LF_CERTIFICATE_NAME)
        kind = kKindCertificateName;
    else if (nameAlone || (flags & KVR_LF_KIND_2))
        kind = kKindPlainName;
    else if (flags & KVR_LF_CERTIFICATE_UPN)
        kind = kKindCertificateUpn;
    // The old kind is masked out first; otherwise an old 1 and a new 2 would merge into 3, which
    // is another kind.
    return (flags & kBelowLoginKind) | kind << kLoginKindShift;
}

}  // namespace

uint32_t Authority::KvrGetRights(KvrLoginArea& login, KvrAnswerTexts& texts) {
    // The fields are read as C strings from here on, so each must end within its own array.
    TerminateTexts(login.param);
    // The flag tells the library that a certificate has been verified, which is not for the client to say.
    login.param.flags &= ~KVR_LF_SMARTCARD;
    if (login.param.securIdStep == 0)
        return QueryRights(login, texts);

    KvrTracePlain("RSA KvrGetRights begin Command : %X", login.param.securIdStep);
    // AmQuery, which would supply the texts, is not called on this route. Empty strings stand in,
    // because HostCallback::KvrPackMoreData reports a null text as missing.
    texts = {"", ""};
    const uint32_t code = securId_.Step(login.param, login.result, environment_.Ticks());
    KvrTracePlain("RSA KvrGetRights End Handle  : %i\r\nRSA KvrGetRights End Retcode : %i",
                  static_cast<int>(login.result.securIdHandle), login.result.securIdStatus);
    return code;
}

uint32_t Authority::QueryRights(KvrLoginArea& login, KvrAnswerTexts& texts) {
    KvrLoginParam& param = login.param;
    param.flags = CompletedFlags(param);
    host_.RightsQuery();
    // The trimmed text goes through a string of its own, since it may point into the very field
    // that is being overwritten.
    CopyTextCut(param.hstHostId, std::string(QovStrTrim(FieldText(param.hstHostId))));

    KvrTracePlain("pAmQuery begin: %i", static_cast<int>(environment_.Ticks()));
    const uint32_t code = accounts_.AmQuery(&login, &texts);
    KvrTracePlain("pAmQuery end: %i", static_cast<int>(environment_.Ticks()));

    KvrTrace(KvrLevel::Request,
             "Retcode : 0x%x ExError : 0x%x:, GstDomain : %.10s, GstName : %.20s, HstLogDomain : %.10s, "
             "HstLogName : %.20s, HstCompDomain : %.10s, HstCompName : %.20s, HstHostID : %.20s.",
             code, login.result.extendedError, param.gstDomain, param.gstName, param.hstLogDomain, param.hstLogName,
             param.hstCompDomain, param.hstCompName, param.hstHostId);
    return code;
}

// Returns either KVR_ERR_SMARTCARD_UPN with the library's check error, or the code of the rights
// query with a check error of 0.
Authority::SmartCardOutcome Authority::GetSmartCardRights(KvrLoginArea& login, ByteView certificate,
                                                          CertificateNaming naming, KvrAnswerTexts& texts) {
    std::vector<uint8_t> padded(certificate.begin(), certificate.end());
    // A certificate of 1,200 bytes grows to 65,539, the added bytes being zero. The maximum keeps
    // a longer one from being cut.
    padded.resize(std::max(padded.size(), kCertificateRoom));

    KvrLoginParam& param = login.param;
    // The client's flag settles that the user principal name is wanted. Without it the library is
    // asked, and any value but 1, including the initial 0, means no.
    uint32_t wantUpn = 1;
    if (!(param.flags & KVR_LF_CERTIFICATE_UPN)) {
        uint32_t value = 0;
        accounts_.AmSmartCardValue(padded.data(), &value);
        wantUpn = value == 1;
    }
    char name[KVR_TEXT_SIZE] = {};
    uint32_t checkError = 0;
    const uint32_t checkResult = accounts_.AmSmartCardVerify(padded.data(), wantUpn, name, sizeof name, &checkError);
    Terminate(name);
    param.flags |= KVR_LF_TEXT1 | KVR_LF_SMARTCARD;
    // The owner is named only after a check without error, so a refused certificate leaves the
    // name fields as they were. A check error of 0 next to this code means that the name could not
    // be turned into an account.
    if (checkError != 0 || !NameOwner(param, name, naming))
        return {KVR_ERR_SMARTCARD_UPN, checkError};

    KvrTracePlain("\r\n LoginParam.Flags:%d  SC Error:%d  GetUpn:%d  retcode:%d  ", static_cast<int>(param.flags),
                  static_cast<int>(checkError), static_cast<int>(wantUpn), static_cast<int>(checkResult));
    // Never a SecurID step: its "pending" and "denied" would reach a smart-card client as success.
    TerminateTexts(param);
    // Calling KvrGetRights here would also clear the KVR_LF_SMARTCARD flag that was just set.
    return {QueryRights(login, texts), 0};
}

bool Authority::NameOwner(KvrLoginParam& param, const char* name, CertificateNaming naming) const {
    const std::string_view text = name;
    // This flag outranks the naming mode: the whole name becomes the account, and the domain stays
    // as the client gave it.
    if (param.flags & KVR_LF_CERTIFICATE_NAME)
        return CopyText(param.gstName, text);

    if (naming == CertificateNaming::SplitAtSign) {
        KvrTracePlain("!!! Using old smart card authentication method - name from certificate: %s\n\r",
                      KvrPrintable(text).c_str());
        // "user@corp" gives the account "user" and the domain "corp". Without an at sign the whole
        // text is the account and gstDomain is left alone.
        const size_t at = text.find('@');
        return CopyText(param.gstName, text.substr(0, at)) &&
               (at == text.npos || CopyText(param.gstDomain, text.substr(at + 1)));
    }

    char account[KVR_TEXT_SIZE] = {};
    char domain[KVR_TEXT_SIZE] = {};
    // Both lookups must succeed before anything is written to the block, so a failed one leaves no
    // half-changed owner.
    if (!accounts_.AmFindAccountNameByUPN(name, account)) {
        KvrTracePlain("!!! pAmFindAccountNameByUPN failed\n\r");
        return false;
    }
    if (!accounts_.AmFindDomainFromUPN(name, domain)) {
        KvrTracePlain("!!! pAmFindDomainFromUPN failed\n\r");
        return false;
    }
    Terminate(account);
    Terminate(domain);

    // The library may have taken both from the certificate's name.
    const std::string shownAccount = KvrPrintable(account), shownDomain = KvrPrintable(domain);
    std::string_view domainText = domain;
    if (naming == CertificateNaming::LookUpShortDomain) {
        KvrTracePlain("!!! Obtained: account %s, domain %s\n\r", shownAccount.c_str(), shownDomain.c_str());
        // "corp.example" becomes "corp"; a domain without a dot is kept whole, since substr then
        // runs to the end.
        domainText = domainText.substr(0, domainText.find('.'));
    } else {
        KvrTracePlain("!!! Smart card authentication - obtained: account %s, domain %s\n\r", shownAccount.c_str(),
                      shownDomain.c_str());
    }
    return CopyText(param.gstName, FieldText(account)) && CopyText(param.gstDomain, domainText);
}

// The stamp has to come before the call, as the library receives the record as it stands at that
// moment.
uint32_t Authority::Log(KvrLogRecord& record) {
    environment_.StampDateAndTime(record);
    return accounts_.AmLog(&record);
}

}  // namespace qov
