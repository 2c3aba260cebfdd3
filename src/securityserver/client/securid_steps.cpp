#include "securityserver/client/securid_steps.h"

#include <rurov.h>

#include "common/basics/scope_exit.h"

namespace qov {
namespace {

constexpr uint32_t kPollMs = 250;

constexpr struct {
    KvrLoginFlag flag;
    KvrSecurIdStep step;
} kSteps[] = {{KVR_LF_SECURID_START, KVR_STEP_START},
              {KVR_LF_SECURID_NEXT_CODE, KVR_STEP_NEXT_CODE},
              {KVR_LF_SECURID_PASSCODE, KVR_STEP_PASSCODE},
              {KVR_LF_SECURID_NEW_PIN, KVR_STEP_NEW_PIN},
              {KVR_LF_SECURID_CANCEL_PIN, KVR_STEP_CANCEL_PIN}};

uint32_t ResultOf(uint8_t status) {
    switch (status) {
    case KVR_SECURID_AUTHENTICATED: return 0;
    case KVR_SECURID_NEXT_CODE: return KVR_ERR_SECURID_NEXT_CODE;
    case KVR_SECURID_NEXT_CODE_BAD:
    case KVR_SECURID_NEW_PASSCODE: return KVR_ERR_SECURID_BAD_CODE;
    case KVR_SECURID_NEW_PIN: return KVR_ERR_SECURID_NEW_PIN;
    case KVR_SECURID_PIN_REFUSED: return KVR_ERR_SECURID_PIN_REFUSED;
    case KVR_SECURID_CANCELLED: return KVR_ERR_SECURID_CANCELLED;
    default: return KVR_ERR_SECURID_DENIED;
    }
}

}  // namespace

uint8_t SecurIdStepOf(uint32_t flags) {
    for (const auto& row : kSteps) {
        if (flags & row.flag)
            return row.step;
    }
    return 0;
}

bool ContinuesSecurIdLogon(uint32_t flags) {
    return SecurIdStepOf(flags & ~KVR_LF_SECURID_START) != 0;
}

uint32_t RunSecurIdStep(KvrLoginArea& login, const std::function<uint32_t()>& ask) {
    // Left in the block, the step would turn the caller's next query into a poll, whose 0 grants nothing.
    const ScopeExit clearStep([&] { login.param.securIdStep = 0; });
    login.param.securIdStep = SecurIdStepOf(login.param.flags);
    for (;;) {
        if (const uint32_t error = ask())
            return error;
        login.param.securIdHandle = login.result.securIdHandle;
        if (login.result.securIdStatus != KVR_SECURID_PENDING)
            return ResultOf(login.result.securIdStatus);
        PxrSleep(kPollMs);
        login.param.securIdStep |= KVR_STEP_REPEAT;
    }
}

}  // namespace qov
