// A SecurID agent for the tests, which answers from a thread of its own. It knows "alice" and a user of 32 x's, and
// the passcode says what happens:
//
//     good     accepted                      next      wants the next code, "after"
//     newpin   wants a PIN of 4 to 8         stall     never answered
//     broken   the check fails with 0        overflow  refused with status 256
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <thread>

#include "common/basics/sync.h"
#include "qov/security.h"
#include "securityserver/service/agent_api.h"

using namespace qov;

namespace {

struct Authentication {
    uint32_t userData = 0;
    int32_t status = 0;
    std::string user;
    std::string code;
};

Mutex mutex;
Condition wake;
std::map<AgentHandle, Authentication> open;
std::deque<std::pair<AgentCallback, AgentHandle>> answers;
AgentHandle lastHandle = 0;
bool running = false;
std::thread* answerer = nullptr;  // no destructor: a process may be ended with the agent running

void Answer() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.Wait(lock, [] { return !running || !answers.empty(); });
        if (answers.empty())
            return;
        const auto [callback, handle] = answers.front();
        answers.pop_front();
        lock.unlock();
        callback(handle);
        lock.lock();
    }
}

template <class Action>
int32_t With(AgentHandle handle, Action action) {
    const std::scoped_lock lock(mutex);
    const auto found = open.find(handle);
    if (found == open.end())
        return 0;
    action(found->second);
    return kAgentSuccess;
}

template <class Verdict>
int32_t Start(AgentHandle handle, AgentCallback done, Verdict verdict) {
    bool broken = false;
    const bool known = With(handle, [&](Authentication& a) {
        a.status = verdict(a);
        broken = a.code == "broken";
        if (!broken && a.code != "stall")
            answers.emplace_back(done, handle);
        wake.NotifyAll();
    });
    return known && !broken ? kAgentStarted : 0;
}

int32_t Check(const Authentication& a) {
    const std::map<std::string, int32_t> verdicts = {{"good", KVR_SECURID_AUTHENTICATED},
                                                     {"next", KVR_SECURID_NEXT_CODE},
                                                     {"newpin", KVR_SECURID_NEW_PIN},
                                                     {"overflow", 256}};
    const bool known = a.user == "alice" || a.user == std::string(32, 'x');
    return known && verdicts.contains(a.code) ? verdicts.at(a.code) : KVR_SECURID_DENIED;
}

}  // namespace

// Finds no configuration until it is told the folder.
QOV_API int32_t QOV_CALL AceInitialize() {
    return 0;
}

QOV_API int32_t QOV_CALL AceInitializeEx(const char* folder, const char*, uint32_t) {
    if (!std::string_view(folder).ends_with(R"(Common Files\RSA Shared\Auth Data)"))
        return 0;
    running = true;
    answerer = std::make_unique<std::thread>(Answer).release();
    return kAgentSuccess;
}

QOV_API int32_t QOV_CALL AceShutdown(AgentCallback) {
    {
        const std::scoped_lock lock(mutex);
        if (!open.empty())
            std::abort();  // the server has leaked a handle
        running = false;
        wake.NotifyAll();
    }
    std::unique_ptr<std::thread>(answerer)->join();
    return kAgentSuccess;
}

QOV_API int32_t QOV_CALL AceInit(AgentHandle* handle, uint32_t userData, AgentCallback done) {
    {
        const std::scoped_lock lock(mutex);
        *handle = ++lastHandle;
        open[*handle].userData = userData;
    }
    return Start(*handle, done, [](auto&) { return 0; });
}

QOV_API int32_t QOV_CALL AceLock(AgentHandle handle, AgentCallback done) {
    return Start(handle, done, [](auto&) { return 0; });
}

QOV_API int32_t QOV_CALL AceCheck(AgentHandle handle, AgentCallback done) {
    return Start(handle, done, Check);
}

QOV_API int32_t QOV_CALL AceSendNextPasscode(AgentHandle handle, AgentCallback done) {
    return Start(handle, done,
                 [](auto& a) { return a.code == "after" ? KVR_SECURID_AUTHENTICATED : KVR_SECURID_NEXT_CODE_BAD; });
}

QOV_API int32_t QOV_CALL AceSendPin(AgentHandle handle, AgentCallback done) {
    return Start(handle, done, [](auto&) { return KVR_SECURID_NEW_PASSCODE; });
}

QOV_API int32_t QOV_CALL AceCancelPin(AgentHandle handle, AgentCallback) {
    return With(handle, [](auto& a) { a.status = KVR_SECURID_DENIED; });
}

QOV_API int32_t QOV_CALL AceClose(AgentHandle handle, AgentCallback) {
    const std::scoped_lock lock(mutex);
    return static_cast<int32_t>(open.erase(handle));
}

QOV_API int32_t QOV_CALL AceGetAuthenticationStatus(AgentHandle handle, int32_t* status) {
    return With(handle, [&](auto& a) { *status = a.status; });
}

QOV_API int32_t QOV_CALL AceGetPinParams(AgentHandle handle, AgentPinParams* params) {
    return With(handle, [&](auto&) {
        *params = {.minLength = 4, .maxLength = 8, .userSelectable = 2, .alphanumeric = 1, .systemPin = "4711"};
    });
}

QOV_API int32_t QOV_CALL AceGetUserData(AgentHandle handle, uint32_t* userData) {
    return With(handle, [&](auto& a) { *userData = a.userData; });
}

QOV_API int32_t QOV_CALL AceSetUsername(AgentHandle handle, const char* user) {
    return With(handle, [&](auto& a) { a.user = user; });
}

QOV_API int32_t QOV_CALL AceSetPasscode(AgentHandle handle, const char* code) {
    return With(handle, [&](auto& a) { a.code = code; });
}

QOV_API int32_t QOV_CALL AceSetNextPasscode(AgentHandle handle, const char* code) {
    return AceSetPasscode(handle, code);
}

QOV_API int32_t QOV_CALL AceSetPin(AgentHandle handle, const char* pin) {
    const size_t length = std::string_view(pin).size();
    return length >= 4 && length <= 8 ? AceSetPasscode(handle, pin) : kAgentPinRefused;
}

QOV_API void NeverCalled() {
    std::abort();
}
