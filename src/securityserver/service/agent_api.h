// The calls that the server makes to the SecurID agent library.
#pragma once

#include "qov/api.h"

namespace qov {

using AgentHandle = int32_t;
using AgentCallback = void(QOV_CALL*)(AgentHandle handle);

constexpr int32_t kAgentSuccess = 1;
constexpr int32_t kAgentStarted = 150;  // the callback follows, on the agent's thread
constexpr int32_t kAgentPinRefused = 800;

struct AgentPinParams {
    uint8_t minLength;
    uint8_t maxLength;
    uint8_t userSelectable;
    uint8_t alphanumeric;
    char systemPin[60];  // more than any PIN needs: the agent is not told the size
};

struct AgentApi {
    int32_t(QOV_CALL* AceInitialize)();
    int32_t(QOV_CALL* AceInitializeEx)(const char* folder, const char*, uint32_t);
    int32_t(QOV_CALL* AceShutdown)(AgentCallback);
    int32_t(QOV_CALL* AceInit)(AgentHandle* handle, uint32_t userData, AgentCallback done);
    int32_t(QOV_CALL* AceLock)(AgentHandle, AgentCallback done);
    int32_t(QOV_CALL* AceCheck)(AgentHandle, AgentCallback done);
    int32_t(QOV_CALL* AceSendNextPasscode)(AgentHandle, AgentCallback done);
    int32_t(QOV_CALL* AceSendPin)(AgentHandle, AgentCallback done);
    int32_t(QOV_CALL* AceCancelPin)(AgentHandle, AgentCallback);
    int32_t(QOV_CALL* AceClose)(AgentHandle, AgentCallback);
    int32_t(QOV_CALL* AceGetAuthenticationStatus)(AgentHandle, int32_t* status);
    int32_t(QOV_CALL* AceGetPinParams)(AgentHandle, AgentPinParams* params);
    int32_t(QOV_CALL* AceGetUserData)(AgentHandle, uint32_t* userData);
    int32_t(QOV_CALL* AceSetPasscode)(AgentHandle, const char* passcode);
    int32_t(QOV_CALL* AceSetUsername)(AgentHandle, const char* user);
    int32_t(QOV_CALL* AceSetNextPasscode)(AgentHandle, const char* passcode);
    int32_t(QOV_CALL* AceSetPin)(AgentHandle, const char* pin);
};

}  // namespace qov
