#include "engine/link/window_link.h"

#include <atomic>
#include <utility>

#include "common/basics/scope_exit.h"
#include "engine/app/window_messages.h"
#include "engine/link/comm_obj.h"
#include "engine/link/hello.h"

namespace qov {
namespace {

// How long a flood of messages may keep the window from its user.
constexpr DWORD kSliceMilliseconds = 100;

// Posted messages go before input and painting, and timers after them. The timer's id is the tag, inverted so that
// it meets none of the window's own.
void PostAfterInput(HWND window, LPARAM tag) {
    const TIMERPROC post = [](HWND owner, UINT, UINT_PTR id, DWORD) CALLBACK {
        KillTimer(owner, id);
        PostMessageA(owner, KJ_COMM_EVENT, 0, static_cast<LPARAM>(~id));
    };
    if (!SetTimer(window, ~static_cast<UINT_PTR>(tag), USER_TIMER_MINIMUM, post))
        PostMessageA(window, KJ_COMM_EVENT, 0, tag);
}

}  // namespace

struct WindowLink::State {
    HWND window;
    LPARAM tag;
    std::atomic<bool> eventOnItsWay = false;
    bool dispatching = false;
    bool failureReported = false;
    CommPtr link;  // null once closed; last, as it calls PostEvent until then

    void PostEvent() {
        if (!eventOnItsWay.exchange(true) && !PostMessageA(window, KJ_COMM_EVENT, 0, tag))
            eventOnItsWay = false;
    }
};

WindowLink::WindowLink() = default;

WindowLink::~WindowLink() {
    Close();
}

void WindowLink::Open(HWND window, LPARAM tag, const Target& target) {
    Close();
    auto state = std::make_shared<State>(window, tag);
    state->link = CommObj::Create(target.address, target.compression, target.encryption,
                                  [events = state.get()] { events->PostEvent(); });
    state_ = std::move(state);
    CommObjSendHello(*this, target.kind, target.compression);
}

void WindowLink::Close() {
    if (const auto state = std::exchange(state_, nullptr))
        state->link.reset();
}

void WindowLink::AddSndBuffer(FTMsgCode code, ByteView bytes) {
    if (!state_)
        return;
    state_->link->Send(code, RawBody{bytes.subspan(kMsgHeaderSize)});
    state_->link->FlushSndBuffer();
}

// A handler may close or destroy this object, so only the shared state is used after the first line.
void WindowLink::Dispatch(const MessageHandler& onMessage, const FailureHandler& onFailure) {
    const std::shared_ptr<State> state = state_;
    if (!state)
        return;
    state->eventOnItsWay = false;
    if (std::exchange(state->dispatching, true))
        return;
    const ScopeExit done([&] { state->dispatching = false; });

    const DWORD start = GetTickCount();
    while (const auto message = state->link->Receive()) {
        if (message->code != FTMSG_END)
            onMessage(StoredMsg(*message).View());
        if (!state->link)
            return;
        if (GetTickCount() - start >= kSliceMilliseconds) {
            state->eventOnItsWay = true;
            return PostAfterInput(state->window, state->tag);
        }
    }
    if (const uint8_t status = state->link->Failure(); status != PXR_OK && !std::exchange(state->failureReported, true))
        onFailure(status);
}

PeerAddress WindowLink::Peer() const {
    return state_ ? state_->link->Peer() : PeerAddress{};
}

uint32_t WindowLink::Connection() const {
    return state_ ? state_->link->Connection() : 0;
}

uint32_t WindowLink::MessageCount() const {
    return state_ ? state_->link->MessageCount() : 0;
}

}  // namespace qov
