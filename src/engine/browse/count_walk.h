// Counting files and bytes, a folder at a time.
#pragma once

#include <string>

#include "engine/files/folder_walk.h"
#include "engine/wire/browse_messages.h"

namespace qov {

// What cannot be read or reached counts as nothing.
class CountWalk {
public:
    CountWalk(const CountRequest& request, UserContext user);

    // Adds the current folder and moves to the next. The totals say Done when there is none.
    void CountFolder();

    const CountReply& Totals() const { return totals_; }

private:
    bool EnterNextFolder();

    const std::string pattern_;
    const bool tree_;
    const UserContext user_;
    FolderWalk folders_;
    CountReply totals_;
};

}  // namespace qov
