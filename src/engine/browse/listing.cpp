#include "engine/browse/listing.h"

#include "common/system/os_info.h"
#include "engine/job/file_system_path.h"
#include "engine/util/path.h"

namespace qov {
namespace {

constexpr int kEntriesPerStep = 64;

// Whether a list of folders leaves the entry out. Newer systems keep hidden system folders only for old programs' sake,
// and let nobody into them.
bool FTEntryFilter(const KJFileEntry& entry) {
    return !entry.IsFolder() || entry.name == "." ||
           (entry.attributes.has({FileAttribute::Hidden, FileAttribute::System}) && KJOsProbe().version >= kWindows60);
}

}  // namespace

Listing::Listing(FTMsgCode code, const std::string& folder, UserContext user)
    : code_(code),
      error_(IsFileSystemPath(folder) ? KJFileFindFirst(folder + std::string(kAllFiles), entry_, search_, user)
                                      : ERROR_INVALID_NAME) {}

bool Listing::SendSome(FTrans& session) {
    for (int i = 0; i < kEntriesPerStep && session.CanSend(); ++i) {
        if (error_ != ERROR_SUCCESS) {
            SendEnd(session.ToPeer());
            return false;
        }
        if (Shows(entry_))
            SendItem(session.ToPeer(), ListedItem{entry_.dates.write, entry_.attributes, entry_.size, entry_.name});
        error_ = KJFileFindNext(search_, entry_);
    }
    return true;
}

bool Listing::Shows(const KJFileEntry& entry) const {
    return code_ == FTMSG_LIST ? !entry.IsFolder() : !FTEntryFilter(entry);
}

void Listing::SendItem(MessageSink& pane, std::optional<ListedItem> item) const {
    if (code_ == FTMSG_LIST)
        pane.Send(ListReply{std::move(item)});
    else
        pane.Send(BrowseReply{std::move(item)});
}

void Listing::SendEnd(MessageSink& pane) const {
    // An empty root has not even a "." to be found.
    if (error_ == ERROR_NO_MORE_FILES || error_ == ERROR_FILE_NOT_FOUND)
        SendItem(pane, std::nullopt);
    else
        pane.Send(ResultMsg{.result = QovResult::IoError, .extended = LOBYTE(error_), .request = code_});
}

}  // namespace qov
