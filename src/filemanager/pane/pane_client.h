// A pane's side of the browse protocol: its link, its requests, and who gets which reply.
#pragma once

#include <windows.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/link/window_link.h"
#include "engine/wire/browse_messages.h"

namespace qov {

class PaneClient;

// What a dialog holds to receive a pane's replies to FTMSG_PROPS, FTMSG_COUNT, FTMSG_DELETE, FTMSG_DELETE_ITEM and
// FTMSG_VOLUMES. It never gets the late replies of an earlier dialog, and no icon request disturbs its dialogue.
//
// The pane's link stands still while the handler runs, so a handler that wants to ask the user posts a message to its
// dialog first. When the link fails, the window closes and takes its dialogs with it: no reply says so.
class ReplyListener {
public:
    ReplyListener(PaneClient& client, WindowLink::MessageHandler onReply);
    ReplyListener(const ReplyListener&) = delete;
    ReplyListener& operator=(const ReplyListener&) = delete;
    ~ReplyListener();

private:
    PaneClient& client_;
};

class PaneClient {
public:
    // The replies that change the pane itself.
    class Events {
    public:
        virtual void OnHello() = 0;
        virtual void OnDrives(const FoldersReply& reply) = 0;

        // A listing is OnFolderOpened, its items and OnListingEnd. OnRequestFailed may end it instead.
        virtual void OnFolderOpened() = 0;
        virtual void BrowseOnFolderRow(const ListedItem& item) = 0;
        virtual void BrowseOnFileRow(const ListedItem& item) = 0;
        virtual void OnListingEnd() = 0;
        virtual void OnRequestFailed(const ResultMsg& failure) = 0;

        virtual void BrowseOnIcon(const IconReply& reply) = 0;
        virtual void BrowseOnMadeFolder(const MkDirRequest& request, const ResultBlock& result) = 0;
        virtual void BrowseOnRenamed(const RenameRequest& request, const ResultBlock& result) = 0;
        virtual void OnListenerGone() = 0;
        virtual void OnLinkFailed() = 0;

    protected:
        ~Events() = default;
    };

    explicit PaneClient(Events& events) : events_(events) {}

    // The window answers KJ_COMM_EVENT with this tag by Dispatch().
    void Open(HWND window, LPARAM tag, const WindowLink::Target& target);
    void Close() { link_.Close(); }
    void Dispatch();

    const FTHelloBody& Hello() const { return hello_; }
    bool May(Rights rights) const { return hello_.rights.has(rights); }
    PeerAddress Peer() const { return link_.Peer(); }
    bool HasListener() const { return listener_ != nullptr; }

    // Whether the link was opened to kLocalAddress, so that the pane's paths are this machine's.
    bool IsLocal() const { return isLocal_; }

    // How many messages other than keep-alives have arrived.
    uint32_t ReceiveCount() const { return receiveCount_; }

    // Both abandon a running listing, whose remaining replies are dropped.
    void BrowseReqDrives();
    void BrowseReqFolders(const std::string& folder);

    // The service ends a listing when it gets another request, so the requests below wait for ReleaseHeld(), which the
    // pane calls once it shows the whole listing. Those with a result send nothing and fail when a path is too long.
    void ReleaseHeld();
    void BrowseReqIcon(const std::string& name) { Request(FTMSG_ICON, PathRequest{name}); }
    void BrowseReqVolumes() { Request(FTMSG_VOLUMES, NoBody{}); }
    [[nodiscard]] bool BrowseReqProps(const PropsRequest& request);
    [[nodiscard]] bool BrowseReqDelete(const DeleteRequest& request);
    [[nodiscard]] bool BrowseReqCount(const CountRequest& request);
    void StopCount() { Request(FTMSG_COUNT, CountRequest{CountMode::Stop}); }

    // Paths are complete. The pane reports a failure and shows the result itself.
    [[nodiscard]] bool BrowseReqMakeFolder(const MkDirRequest& request);
    [[nodiscard]] bool BrowseReqRename(const RenameRequest& request);

private:
    friend class ReplyListener;

    // The service echoes a number behind its replies to everything sent before. Until then, replies are old ones.
    struct Fence {
        uint16_t sequence = 0;
        bool passed = true;
    };

    enum class Listing { None, Requested, Folders, Files };

    template <class Body>
    bool Request(FTMsgCode code, const Body& body) {
        std::array<uint8_t, kMaxMsgSize> buffer;
        const size_t size = CommMsgEncode(buffer, code, body);
        if (size > 0)
            BrowseSendRequest({code, ByteView(buffer).subspan(kMsgHeaderSize, size - kMsgHeaderSize)});
        return size > 0;
    }

    void BrowseSendRequest(const CommMsg& request);
    void Raise(Fence& fence);
    void BrowseReqList();
    void AbandonListing();
    void BrowseOnReply(const CommMsg& reply);
    void OnDrives(const FoldersReply& reply);
    void OnListingReply(const CommMsg& reply);

    Events& events_;
    WindowLink link_;
    FTHelloBody hello_;
    bool isLocal_ = false;
    uint32_t receiveCount_ = 0;

    // Replies that nobody asked for are dropped: they could change the folder under the user's hands, or keep the
    // window behind one message box after another.
    bool helloIsDue_ = true;
    bool drivesAreDue_ = false;
    bool failureMayCome_ = false;

    uint16_t sequence_ = 0;
    Fence listingFence_;
    Fence listenerFence_;
    WindowLink::MessageHandler listener_;

    Listing listing_ = Listing::None;
    std::string listedFolder_;
    bool holding_ = false;
    std::vector<StoredMsg> held_;

    // Their replies do not repeat the paths.
    std::deque<MkDirRequest> folderRequests_;
    std::deque<RenameRequest> renameRequests_;
};

}  // namespace qov
