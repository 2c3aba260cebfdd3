// One pane's count, a folder at a time.
#pragma once

#include <functional>

#include "filemanager/pane/pane_client.h"
#include "filemanager/transfer/transfer_plan.h"

namespace qov {

// It is the pane's listener for as long as it lives, and stops the service's count when it goes.
class FolderCount {
public:
    enum class State { Counting, Done, Stopped };

    FolderCount(PaneClient& client, CountPlan plan, CountMode mode, std::function<void()> onProgress);
    ~FolderCount();

    State Progress() const { return state_; }
    Totals Sum() const { return plan_.known + running_; }

private:
    void BrowseCountFolders();
    void OnReply(const CommMsg& message);

    PaneClient& client_;
    CountPlan plan_;
    CountMode mode_;
    std::function<void()> onProgress_;
    ReplyListener listener_;
    size_t next_ = 0;
    Totals running_;
    State state_ = State::Counting;
};

}  // namespace qov
