// The sub-folders or the files of one folder, sent one to a message.
#pragma once

#include <optional>
#include <string>

#include "engine/files/search.h"
#include "engine/session/service.h"
#include "engine/wire/browse_messages.h"

namespace qov {

class Listing {
public:
    // `code` is FTMSG_BROWSE or FTMSG_LIST.
    Listing(FTMsgCode code, const std::string& folder, UserContext user);

    // False when it has sent the end.
    bool SendSome(FTrans& session);

private:
    bool Shows(const KJFileEntry& entry) const;
    void SendItem(MessageSink& pane, std::optional<ListedItem> item) const;
    void SendEnd(MessageSink& pane) const;

    const FTMsgCode code_;
    FileSearch search_;
    KJFileEntry entry_;  // found, and not yet sent
    DWORD error_;
};

}  // namespace qov
