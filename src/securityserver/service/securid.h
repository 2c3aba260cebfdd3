// SecurID logons. The agent works asynchronously: a step starts a chain of its calls, and the client polls with the
// same step until the chain has ended.
#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string>

#include "qov/security.h"
#include "securityserver/service/agent_api.h"

namespace qov {

class SecurId {
public:
    // The agent's callback carries no context, so at most one object may have an agent at a time. Without one, every
    // step fails. `sharedFolder` is where the agent keeps its files, when that is known.
    SecurId(const AgentApi* agent, std::optional<std::string> sharedFolder);
    ~SecurId();

    // Runs or polls the block's step and leaves handle, status and PIN rules in the result. Fails only for want of a
    // handle; a refusal is a status. `now` is a count of milliseconds.
    [[nodiscard]] uint32_t Step(const KvrLoginParam& param, KvrLoginResult& result, uint32_t now);

private:
    static constexpr size_t kMaxLogons = 100;

    enum class Stage : uint8_t { Closed, AwaitingClient, InitSent, LockSent, CheckSent, NextCodeSent, PinSent };

    struct Logon {
        uint32_t id = 0;        // 0: free
        uint32_t lastStep = 0;  // when the client was last heard
        Stage stage = Stage::Closed;
        uint8_t status = KVR_SECURID_DENIED;
        std::optional<AgentHandle> agentHandle;
        std::string user;
        std::array<char, sizeof KvrLoginParam::passcode + 1> passcode{};  // or the new PIN, until the agent has it

        bool Pending() const { return stage != Stage::Closed && stage != Stage::AwaitingClient; }
    };

    static void QOV_CALL RSACallback(AgentHandle handle);
    void OnAgentDone(AgentHandle handle);
    void Advance(Logon& logon, int32_t status);

    bool InitializeAgent();
    void ShutDownIdleAgent();
    uint32_t RSAHandleAlloc(Logon*& logon, uint32_t now);
    Logon* RSAHandleFind(uint32_t id);
    void RSAHandleFree(Logon& logon);

    uint32_t RunStep(const KvrLoginParam& param, Logon*& logon, uint32_t now);
    void RSAStart(Logon& logon, const KvrLoginParam& param);
    void RSAStartPasscode(Logon& logon, const KvrLoginParam& param);
    void RSANextPasscode(Logon& logon, const KvrLoginParam& param);
    void RSANewPin(Logon& logon, const KvrLoginParam& param);
    void RSACancelPin(Logon& logon);
    void Report(Logon& logon, KvrLoginResult& result);
    bool ReportPinRules(Logon& logon, KvrLoginResult& result);

    static void KeepPasscode(Logon& logon, const KvrLoginParam& param);
    static void WipePasscode(Logon& logon);

    void Await(Logon& logon, int32_t callResult, Stage stage);
    void Close(Logon& logon, uint8_t status);

    const AgentApi* const agent_;
    const std::optional<std::string> sharedFolder_;

    // Taken before mutex_, and never by the callback: shutting the agent down may wait for its thread.
    std::mutex stepMutex_;
    bool initialized_ = false;

    std::mutex mutex_;
    std::array<Logon, kMaxLogons> logons_;
};

}  // namespace qov
