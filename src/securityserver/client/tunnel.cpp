#include "securityserver/client/tunnel.h"

#include <utility>

#include "common/basics/fixed_text.h"
#include "engine/util/date_time.h"
#include "securityserver/base/callback_block.h"
#include "securityserver/base/trace.h"

namespace qov {
namespace {

constexpr size_t kLongestManagerText = 30;
constexpr size_t kOpenBlockSize = 100;
constexpr uint32_t kCloseTimeoutMs = 10'000;

uint32_t WholeSecondsInMs(uint16_t ticks) {
    return ticks / PXR_RPC_TICKS_PER_SECOND * kMillisecondsPerSecond;
}

}  // namespace

void Tunnel::SetManager(KvrCallback manager) {
    if (manager != manager_)
        KvrFarlinkClose();
    manager_ = manager;
}

std::optional<std::string> Tunnel::GetList(uint32_t session) {
    std::string list(KVR_SERVER_LIST_SIZE, '\0');
    std::string text(KVR_CM_TEXT_SIZE, '\0');
    const auto block = NewCallbackBlock(KVR_CB_GET_LIST);
    block->x.getList = {session, list.data(), text.data()};
    if (!manager_ || !manager_(block.get()))
        return {};
    managerText_ = FieldText(text).substr(0, kLongestManagerText);
    return std::string(FieldText(list));
}

std::optional<KvrAnswer> Tunnel::KvrRpcRequestTunnel(const std::string& server, ByteView request, uint16_t openTicks,
                                                     uint16_t ticks) {
    if (server != server_)
        KvrFarlinkClose();
    if (handle_ == 0 && !KvrFarlinkOpen(server, WholeSecondsInMs(openTicks))) {
        KvrTrace(KvrLevel::Info, "Farlink session could not be established");
        return {};
    }

    std::vector<uint8_t> buffer(request.begin(), request.end());
    buffer.resize(2 * request.size());
    if (!KvrFarlinkTransact(std::span(buffer).first(request.size()), WholeSecondsInMs(ticks)))
        return {};
    const auto answer = KvrReadAnswer(request, ByteView(buffer).subspan(request.size()));
    return answer && answer->code != KVR_ERR_NOT_HANDLED ? answer : std::nullopt;
}

bool Tunnel::KvrFarlinkOpen(const std::string& server, uint32_t milliseconds) {
    std::vector<char> openBlock(kOpenBlockSize);
    CopyTextCut(openBlock, server);
    const auto block = NewCallbackBlock(KVR_CB_TUNNEL_OPEN);
    block->x.open = {openBlock.data(), managerText_.c_str(), 0, milliseconds};
    server_ = server;
    handle_ = manager_ && manager_(block.get()) ? block->x.open.tunnel : 0;
    return handle_ != 0;
}

bool Tunnel::KvrFarlinkTransact(std::span<uint8_t> packet, uint32_t milliseconds) const {
    const auto block = NewCallbackBlock(KVR_CB_TUNNEL_TRANSACT);
    block->x.transact = {handle_, packet.data(), packet.size(), milliseconds};
    return manager_(block.get()) != 0;
}

void Tunnel::KvrFarlinkClose() {
    if (handle_ == 0)
        return;
    const auto block = NewCallbackBlock(KVR_CB_TUNNEL_CLOSE);
    block->x.close = {std::exchange(handle_, 0), kCloseTimeoutMs};
    manager_(block.get());
}

}  // namespace qov
