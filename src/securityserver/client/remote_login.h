// The login commands as requests to a validated server, moving on to the next when one does not answer.
#pragma once

#include <functional>

#include "securityserver/client/discovery.h"

namespace qov {

class RemoteLogin {
public:
    RemoteLogin(KvrSessionRecord& session, const ClientConfig& config)
        : session_(session), config_(config), discovery_(session, config) {}

    // Finds the servers, and gives the first one's flags.
    [[nodiscard]] uint32_t Begin(KvrLoginInitBlock& init);

    [[nodiscard]] uint32_t Rights(KvrLoginArea& login);
    [[nodiscard]] uint32_t SmartCardRights(KvrLoginParamSC& card);
    [[nodiscard]] uint32_t Log(const KvrLogRecord& record);
    [[nodiscard]] uint32_t KvrWinNTCheckCredentials(KvrWinNTCheckParam& check);
    [[nodiscard]] uint32_t MoreData(KvrMoreDataArea& area);

private:
    // Asks the current server. KVR_ERR_SERVER_NOT_AVAILABLE sends it on to the next.
    using Attempt = std::function<uint32_t()>;

    uint32_t FindFirstServer();
    uint32_t KvrLoginCmdCheck(const Attempt& attempt);
    uint32_t FailOver(uint8_t leastLevel, const Attempt& attempt);
    uint32_t ListAgain(int occasion);
    uint32_t Repeat(uint32_t whileResult, const Attempt& attempt) const;
    uint8_t LeastLevel(uint8_t overTransport) const;
    void NoteListVersion(uint32_t version);

    uint32_t KvrLoginRPCRights(KvrLoginArea& login);
    uint32_t KvrLoginRPCRightsSC(KvrLoginParamSC& card);
    uint32_t KvrLoginRPCLog(const KvrLogRecord& record);
    uint32_t KvrRPCWinNTCheckCredentials(KvrWinNTCheckParam& check);

    // Nothing when the server does not answer, or reports success in fewer than `answerSize` bytes.
    std::optional<KvrAnswer> Ask(const KvrServerSlot& server, KvrCommand command, ByteView payload, size_t answerSize,
                                 const char* traceName);

    KvrSessionRecord& session_;
    const ClientConfig& config_;
    Discovery discovery_;
};

}  // namespace qov
