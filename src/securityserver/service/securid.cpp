#include "securityserver/service/securid.h"

#include <openssl/crypto.h>

#include <atomic>
#include <utility>

#include "common/basics/fixed_text.h"
#include "common/basics/guarded.h"
#include "engine/util/text.h"
#include "securityserver/base/trace.h"
#include "securityserver/crypto/rsa_key.h"
#include "securityserver/protocol/packet.h"

namespace qov {
namespace {

constexpr size_t kLongestUserName = 32;

// A logon whose client has been silent for so long makes room when the table is full.
constexpr int32_t kAbandonedAfterMs = 10 * 60 * 1000;

std::atomic<SecurId*> callbackTarget;

// A failure keeps the agent's value as its status, unless that would read as "authenticated" or "pending".
uint8_t FailureStatus(int32_t value) {
    const bool fits = value > 0 && value <= UINT8_MAX && value != KVR_SECURID_PENDING;
    return static_cast<uint8_t>(fits ? value : KVR_SECURID_DENIED);
}

// Whoever knows a handle can poll its logon and set its PIN, so it is random; that also keeps two servers' apart.
// 0 when the generator fails.
uint32_t RandomId() {
    std::vector<uint8_t> bytes;
    return GenerateRandomBuffer(bytes) == kRsaOk ? ReadRecord<uint32_t>(bytes) % INT32_MAX + 1 : 0;
}

std::string UserName(const KvrLoginParam& param) {
    return std::string(QovStrTrim(FieldText(param.gstName).substr(0, kLongestUserName)));
}

bool NeedsPin(uint8_t status) {
    return status == KVR_SECURID_NEW_PIN || status == KVR_SECURID_PIN_REFUSED;
}

}  // namespace

SecurId::SecurId(const AgentApi* agent, std::optional<std::string> sharedFolder)
    : agent_(agent), sharedFolder_(std::move(sharedFolder)) {
    if (agent_)
        callbackTarget = this;
}

SecurId::~SecurId() {
    if (!agent_)
        return;
    {
        const std::scoped_lock lock(mutex_);
        for (Logon& logon : logons_) {
            if (logon.id != 0)
                RSAHandleFree(logon);
        }
    }
    ShutDownIdleAgent();
    callbackTarget = nullptr;
}

uint32_t SecurId::Step(const KvrLoginParam& param, KvrLoginResult& result, uint32_t now) {
    const std::scoped_lock stepLock(stepMutex_);
    result.securIdHandle = 0;
    result.securIdStatus = KVR_SECURID_UNAVAILABLE;
    if (param.securIdStep == KVR_STEP_START && !InitializeAgent())
        return KVR_ERR_SECURID_UNAVAILABLE;

    std::unique_lock lock(mutex_);
    Logon* logon = nullptr;
    const uint32_t error = RunStep(param, logon, now);
    if (error == 0) {
        logon->lastStep = now;
        Report(*logon, result);
    }
    lock.unlock();

    ShutDownIdleAgent();
    return error;
}

uint32_t SecurId::RunStep(const KvrLoginParam& param, Logon*& logon, uint32_t now) {
    const int step = param.securIdStep & ~KVR_STEP_REPEAT;
    if (step < KVR_STEP_START || step > KVR_STEP_CANCEL_PIN)
        return KVR_ERR_SECURID_UNAVAILABLE;
    if (param.securIdStep == KVR_STEP_START) {
        if (const uint32_t error = RSAHandleAlloc(logon, now))
            return error;
    } else {
        logon = RSAHandleFind(param.securIdHandle);
        // The agent checks the user of the first step; the caller takes its verdict for the one in this block.
        if (!logon || (param.gstName[0] != '\0' && UserName(param) != logon->user))
            return KVR_ERR_SECURID_UNAVAILABLE;
    }

    if (step == KVR_STEP_CANCEL_PIN) {
        RSACancelPin(*logon);
        return 0;
    }
    if (param.securIdStep & KVR_STEP_REPEAT)
        return 0;
    // A step out of turn would have the answer to an earlier call taken for its own.
    if (logon->Pending() || (step >= KVR_STEP_NEXT_CODE && !logon->agentHandle))
        return KVR_ERR_SECURID_UNAVAILABLE;

    if (step == KVR_STEP_START)
        RSAStart(*logon, param);
    else if (step == KVR_STEP_PASSCODE)
        RSAStartPasscode(*logon, param);
    else if (step == KVR_STEP_NEXT_CODE)
        RSANextPasscode(*logon, param);
    else
        RSANewPin(*logon, param);
    return 0;
}

void SecurId::Report(Logon& logon, KvrLoginResult& result) {
    const bool goesOn = logon.Pending() || logon.status == KVR_SECURID_NEXT_CODE ||
                        logon.status == KVR_SECURID_NEW_PASSCODE ||
                        (NeedsPin(logon.status) && ReportPinRules(logon, result));
    result.securIdStatus = logon.Pending() ? uint8_t{KVR_SECURID_PENDING} : logon.status;
    if (goesOn)
        result.securIdHandle = logon.id;
    else
        RSAHandleFree(logon);
}

bool SecurId::ReportPinRules(Logon& logon, KvrLoginResult& result) {
    AgentPinParams rules{};
    const int32_t outcome = logon.agentHandle ? agent_->AceGetPinParams(*logon.agentHandle, &rules) : 0;
    if (outcome != kAgentSuccess) {
        RSACancelPin(logon);
        logon.status = FailureStatus(outcome);
        return false;
    }
    result.minPinLength = rules.minLength;
    result.maxPinLength = rules.maxLength;
    result.alphanumeric = rules.alphanumeric;
    result.userSelectable = rules.userSelectable;
    CopyTextCut(result.systemPin, FieldText(rules.systemPin));
    return true;
}

bool SecurId::InitializeAgent() {
    if (initialized_)
        return true;
    if (!agent_) {
        KvrTracePlain("Invalid function pointer (pRSAInitialize) ");
        return false;
    }
    if (agent_->AceInitialize()) {
        KvrTracePlain("pRSAInitialize succeeded ");
        return initialized_ = true;
    }
    if (!sharedFolder_) {
        KvrTracePlain("Failed to get RSA shared folder");
        return false;
    }

    const std::string folder = *sharedFolder_ + "\\Auth Data";
    initialized_ = agent_->AceInitializeEx(folder.c_str(), nullptr, 0) != 0;
    if (initialized_)
        KvrTracePlain("pRSAInitializeEx succeeded ");
    else
        KvrTracePlain("pRSAInitializeEx failed, folder is %s", folder.c_str());
    return initialized_;
}

void SecurId::ShutDownIdleAgent() {
    std::unique_lock lock(mutex_);
    const bool idle = std::ranges::all_of(logons_, [](const Logon& logon) { return logon.id == 0; });
    lock.unlock();
    if (idle && std::exchange(initialized_, false))
        agent_->AceShutdown(nullptr);
}

uint32_t SecurId::RSAHandleAlloc(Logon*& logon, uint32_t now) {
    auto entry = std::ranges::find(logons_, 0u, &Logon::id);
    if (entry == logons_.end()) {
        // Signed: a step that waited for the lock brings a time from before the last.
        entry = std::ranges::find_if(logons_, [&](const Logon& other) {
            return static_cast<int32_t>(now - other.lastStep) >= kAbandonedAfterMs;
        });
        if (entry == logons_.end())
            return KVR_ERR_SECURID_FULL;
        RSAHandleFree(*entry);
    }

    uint32_t id = RandomId();
    while (id != 0 && std::ranges::count(logons_, id, &Logon::id) != 0)
        id = RandomId();
    if (id == 0)
        return KVR_ERR_SECURID_UNAVAILABLE;
    logon = &*entry;
    logon->id = id;
    return 0;
}

SecurId::Logon* SecurId::RSAHandleFind(uint32_t id) {
    const auto found = std::ranges::find(logons_, id, &Logon::id);
    if (id != 0 && found != logons_.end())
        return &*found;
    KvrTracePlain("RSAHandleFind failed ");
    return nullptr;
}

void SecurId::RSAHandleFree(Logon& logon) {
    KvrTracePlain("RSA HandleFree  : %i", static_cast<int>(logon.id));
    Close(logon, KVR_SECURID_DENIED);
    logon = {};
}

void SecurId::RSAStart(Logon& logon, const KvrLoginParam& param) {
    logon.user = UserName(param);
    RSAStartPasscode(logon, param);
}

void SecurId::RSAStartPasscode(Logon& logon, const KvrLoginParam& param) {
    Close(logon, KVR_SECURID_DENIED);
    KeepPasscode(logon, param);
    AgentHandle handle = 0;
    const int32_t outcome = agent_->AceInit(&handle, logon.id, RSACallback);
    if (outcome == kAgentStarted)
        logon.agentHandle = handle;
    Await(logon, outcome, Stage::InitSent);
}

void SecurId::RSANextPasscode(Logon& logon, const KvrLoginParam& param) {
    KeepPasscode(logon, param);
    agent_->AceSetNextPasscode(*logon.agentHandle, logon.passcode.data());
    WipePasscode(logon);
    Await(logon, agent_->AceSendNextPasscode(*logon.agentHandle, RSACallback), Stage::NextCodeSent);
}

void SecurId::RSANewPin(Logon& logon, const KvrLoginParam& param) {
    KeepPasscode(logon, param);
    const int32_t outcome = agent_->AceSetPin(*logon.agentHandle, logon.passcode.data());
    WipePasscode(logon);
    if (outcome == kAgentSuccess)
        Await(logon, agent_->AceSendPin(*logon.agentHandle, RSACallback), Stage::PinSent);
    else if (outcome == kAgentPinRefused)
        logon.status = KVR_SECURID_PIN_REFUSED;
    else
        Close(logon, FailureStatus(outcome));
}

void SecurId::RSACancelPin(Logon& logon) {
    if (logon.agentHandle)
        agent_->AceCancelPin(*logon.agentHandle, nullptr);
    Close(logon, KVR_SECURID_CANCELLED);
}

void SecurId::KeepPasscode(Logon& logon, const KvrLoginParam& param) {
    CopyTextCut(logon.passcode, QovStrTrim(FieldText(param.passcode)));
}

// The agent keeps its own copy of what it is given.
void SecurId::WipePasscode(Logon& logon) {
    OPENSSL_cleanse(logon.passcode.data(), logon.passcode.size());
}

void SecurId::Await(Logon& logon, int32_t callResult, Stage stage) {
    if (callResult == kAgentStarted)
        logon.stage = stage;
    else
        Close(logon, FailureStatus(callResult));
}

void SecurId::Close(Logon& logon, uint8_t status) {
    WipePasscode(logon);
    if (const auto handle = std::exchange(logon.agentHandle, std::nullopt))
        agent_->AceClose(*handle, nullptr);
    logon.stage = Stage::Closed;
    logon.status = status;
}

void QOV_CALL SecurId::RSACallback(AgentHandle handle) {
    if (SecurId* const target = callbackTarget)
        Guarded([&] { target->OnAgentDone(handle); });
}

void SecurId::OnAgentDone(AgentHandle handle) {
    uint32_t id = 0;
    if (agent_->AceGetUserData(handle, &id) != kAgentSuccess)
        return KvrTracePlain("!!! RSA Callback pRSAGetUserData failed ");

    const std::scoped_lock lock(mutex_);
    Logon* const logon = RSAHandleFind(id);
    if (!logon || logon->agentHandle != handle || !logon->Pending())
        return KvrTracePlain("!!! RSA Callback RSAHandleFind failed ");
    int32_t status = KVR_SECURID_DENIED;
    if (agent_->AceGetAuthenticationStatus(handle, &status) != kAgentSuccess) {
        KvrTracePlain("!!! RSA Callback pRSAAuthenticationStatus failed ");
        return Close(*logon, KVR_SECURID_DENIED);
    }

    KvrTracePlain("RSA Callback Begin Handle : %i\r\nRSA Callback State  : %i\r\nRSA Callback Status  : %i",
                  static_cast<int>(id), static_cast<int>(logon->stage), status);
    Advance(*logon, status);
    KvrTracePlain("RSA Callback End Handle : %i\r\nRSA Callback State  : %i\r\nRSA Retcode  : %i", static_cast<int>(id),
                  static_cast<int>(logon->stage), logon->status);
}

void SecurId::Advance(Logon& logon, int32_t status) {
    const AgentHandle handle = *logon.agentHandle;
    if (logon.stage == Stage::InitSent || logon.stage == Stage::LockSent) {
        if (status != 0) {
            Close(logon, FailureStatus(status));
        } else if (logon.stage == Stage::InitSent) {
            agent_->AceSetUsername(handle, logon.user.c_str());
            Await(logon, agent_->AceLock(handle, RSACallback), Stage::LockSent);
        } else {
            agent_->AceSetPasscode(handle, logon.passcode.data());
            WipePasscode(logon);
            Await(logon, agent_->AceCheck(handle, RSACallback), Stage::CheckSent);
        }
        return;
    }

    switch (status) {
    case KVR_SECURID_AUTHENTICATED: return Close(logon, KVR_SECURID_AUTHENTICATED);
    case KVR_SECURID_NEXT_CODE:
    case KVR_SECURID_NEXT_CODE_BAD:
    case KVR_SECURID_NEW_PIN:
    case KVR_SECURID_PIN_REFUSED:
        logon.stage = Stage::AwaitingClient;
        logon.status = static_cast<uint8_t>(status);
        return;
    default: return Close(logon, FailureStatus(status));
    }
}

}  // namespace qov
