// A clone's second job, for one item: deletes a file or an empty folder here when the clone's source lacks it.
//
// The item goes only after two answers: that it is absent, and then that the source's top folder is still there. So a
// source that is mistyped, unplugged or unreadable deletes nothing.
#pragma once

#include <string>

#include "engine/job/item_task.h"

namespace qov {

class Purger final : public ItemTask {
public:
    // `top` is the source's top folder. Without `mayDelete` the item is only asked about.
    Purger(JobState& job, SourceItem item, std::string top, bool mayDelete);

    void OnMessage(const CommMsg& message) override;

private:
    enum class State { AskingAboutItem, AskingAboutTop };

    bool IsFolder() const { return item_.entry.name.empty(); }
    void AskAbout(const std::string& name);
    void OnAbsent();
    void Delete();
    void End(JobOutcome outcome = {}, Result result = Result::Done);

    JobState& job_;
    const SourceItem item_;
    const std::string top_;
    const bool mayDelete_;
    State state_ = State::AskingAboutItem;
};

}  // namespace qov
