#include "filemanager/transfer/folder_count.h"

#include <utility>

namespace qov {

FolderCount::FolderCount(PaneClient& client, CountPlan plan, CountMode mode, std::function<void()> onProgress)
    : client_(client),
      plan_(std::move(plan)),
      mode_(mode),
      onProgress_(std::move(onProgress)),
      listener_(client, [this](const CommMsg& reply) { OnReply(reply); }) {
    BrowseCountFolders();
}

FolderCount::~FolderCount() {
    if (state_ == State::Counting)
        client_.StopCount();
}

void FolderCount::BrowseCountFolders() {
    // A path too long to ask for is left to the transfer, which reports it.
    while (next_ < plan_.paths.size()) {
        if (client_.BrowseReqCount({mode_, plan_.paths[next_++]}))
            return;
    }
    state_ = State::Done;
}

void FolderCount::OnReply(const CommMsg& message) {
    if (message.code != FTMSG_COUNT || state_ != State::Counting)
        return;
    const auto reply = message.As<CountReply>();
    running_ = {reply.files, reply.bytes};
    if (reply.status == CountStatus::Stopped) {
        state_ = State::Stopped;
    } else if (reply.status != CountStatus::Counting) {
        plan_.known = plan_.known + std::exchange(running_, {});
        BrowseCountFolders();
    }
    onProgress_();
}

}  // namespace qov
