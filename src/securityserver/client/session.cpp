#include "securityserver/client/session.h"

#include "common/basics/fixed_text.h"

namespace qov {
namespace {

// A report that is dropped costs one request that goes unanswered.
constexpr size_t kMostStoppedReports = 100;

std::optional<KvrAnswer> KvrRpcRequestPxr(const PxrAddress& server, ByteView request, KvrPatience patience) {
    KvrAnswers answers = KvrRpcSend(request, server, 1, patience);
    return answers.list.empty() ? std::nullopt : std::optional(std::move(answers.list.front()));
}

}  // namespace

std::string KvrServerSlot::Name() const {
    return std::string(FieldText(record.name));
}

KvrServerSlot* KvrSessionRecord::KvrSlotFindByName(std::string_view name) {
    const auto found = std::ranges::find(slots, name, &KvrServerSlot::Name);
    return name.empty() || found == slots.end() ? nullptr : &*found;
}

size_t KvrSessionRecord::CountUsable() const {
    return static_cast<size_t>(std::ranges::count_if(slots, &KvrServerSlot::Usable));
}

bool KvrSessionRecord::KvrSlotNextFree() {
    for (size_t index = current; index < slots.size(); ++index) {
        if (slots[index].Usable()) {
            current = index;
            return true;
        }
    }
    return false;
}

std::optional<KvrAnswer> KvrSessionRecord::KvrRpcRequest(const ClientConfig& config, const KvrServerSlot& server,
                                                         ByteView request, uint16_t ticks) {
    if (Tunnelled())
        return tunnel.KvrRpcRequestTunnel(server.tunnelName, request, config.tunnelOpenTimeout, ticks);
    return KvrRpcRequestPxr(server.address, request, {ticks, config.requestRetries});
}

void KvrSessionRecord::ReportStopped(std::string name) {
    const std::scoped_lock lock(stoppedMutex_);
    if (stopped_.size() < kMostStoppedReports)
        stopped_.insert(std::move(name));
}

void KvrSessionRecord::DropStoppedServers() {
    const std::scoped_lock lock(stoppedMutex_);
    for (const std::string& name : stopped_) {
        if (KvrServerSlot* const slot = KvrSlotFindByName(name); slot && slot->Usable())
            slot->status = KVR_ERR_SERVER_NOT_AVAILABLE;
    }
    stopped_.clear();
}

}  // namespace qov
