#include "filemanager/pane/pane_client.h"

#include <optional>
#include <utility>

#include "common/basics/strings.h"
#include "engine/util/trace.h"

namespace qov {
namespace {

template <class Request>
std::optional<Request> TakeOldest(std::deque<Request>& requests) {
    if (requests.empty())
        return std::nullopt;
    Request oldest = std::move(requests.front());
    requests.pop_front();
    return oldest;
}

}  // namespace

ReplyListener::ReplyListener(PaneClient& client, WindowLink::MessageHandler onReply) : client_(client) {
    client_.listener_ = std::move(onReply);
    client_.Raise(client_.listenerFence_);
}

ReplyListener::~ReplyListener() {
    client_.listener_ = nullptr;
    client_.events_.OnListenerGone();
}

void PaneClient::Open(HWND window, LPARAM tag, const WindowLink::Target& target) {
    isLocal_ = EqualsIgnoringCase(target.address, kLocalAddress);
    link_.Open(window, tag, target);
}

void PaneClient::Dispatch() {
    Trace(" QOV:QVSessP ");
    link_.Dispatch([this](const CommMsg& reply) { BrowseOnReply(reply); },
                   [this](uint32_t) { events_.OnLinkFailed(); });
}

void PaneClient::BrowseReqDrives() {
    AbandonListing();
    drivesAreDue_ = true;
    link_.Send(FTMSG_DRIVES);
}

void PaneClient::BrowseReqFolders(const std::string& folder) {
    AbandonListing();
    listing_ = Listing::Requested;
    listedFolder_ = folder;
    holding_ = true;
    link_.Send(FTMSG_BROWSE, PathRequest{folder});
}

void PaneClient::BrowseReqList() {
    listing_ = Listing::Files;
    link_.Send(FTMSG_LIST, PathRequest{listedFolder_});
}

void PaneClient::ReleaseHeld() {
    holding_ = false;
    for (const StoredMsg& request : std::exchange(held_, {}))
        link_.Send(request.View());
}

bool PaneClient::BrowseReqProps(const PropsRequest& request) {
    return request.name.size() < kNameFieldSize && Request(FTMSG_PROPS, request);
}

bool PaneClient::BrowseReqDelete(const DeleteRequest& request) {
    return request.path.size() < kNameFieldSize && Request(FTMSG_DELETE, request);
}

bool PaneClient::BrowseReqCount(const CountRequest& request) {
    return request.path.size() < kPathFieldSize && Request(FTMSG_COUNT, request);
}

bool PaneClient::BrowseReqMakeFolder(const MkDirRequest& request) {
    if (request.path.size() >= kPathFieldSize || !Request(FTMSG_MKDIR, request))
        return false;
    folderRequests_.push_back(request);
    return true;
}

bool PaneClient::BrowseReqRename(const RenameRequest& request) {
    if (!Request(FTMSG_RENAME, request))
        return false;
    renameRequests_.push_back(request);
    return true;
}

void PaneClient::BrowseSendRequest(const CommMsg& request) {
    failureMayCome_ |= request.code != FTMSG_ICON;
    if (holding_)
        held_.emplace_back(request);
    else
        link_.Send(request);
}

void PaneClient::Raise(Fence& fence) {
    fence = {++sequence_, false};
    Request(FTMSG_ACK, AckMsg{fence.sequence});
}

void PaneClient::AbandonListing() {
    // What was held names its items relative to the old folder, so it must go first.
    ReleaseHeld();
    listing_ = Listing::None;
    Raise(listingFence_);
}

void PaneClient::BrowseOnReply(const CommMsg& reply) {
    ++receiveCount_;
    switch (reply.code) {
    case FTMSG_HELLO:
        if (std::exchange(helloIsDue_, false)) {
            hello_ = reply.As<FTHelloBody>();
            events_.OnHello();
        }
        break;
    case FTMSG_ACK:
        for (Fence* fence : {&listingFence_, &listenerFence_})
            fence->passed |= fence->sequence == reply.As<AckMsg>().sequence;
        break;
    case FTMSG_DRIVES: OnDrives({.drives = reply.As<DrivesReply>().drives}); break;
    case FTMSG_FOLDERS: OnDrives(reply.As<FoldersReply>()); break;
    case FTMSG_RESULT:
    case FTMSG_BROWSE:
    case FTMSG_LIST:
    case FTMSG_ICON:
        if (listingFence_.passed)
            OnListingReply(reply);
        break;
    case FTMSG_MKDIR:
        if (const auto request = TakeOldest(folderRequests_))
            events_.BrowseOnMadeFolder(*request, reply.As<ResultBlock>());
        break;
    case FTMSG_RENAME:
        if (const auto request = TakeOldest(renameRequests_))
            events_.BrowseOnRenamed(*request, reply.As<ResultBlock>());
        break;
    case FTMSG_PROPS:
    case FTMSG_COUNT:
    case FTMSG_DELETE:
    case FTMSG_DELETE_ITEM:
    case FTMSG_VOLUMES:
        // A copy, because the listener may leave from inside its handler.
        if (const auto listener = listener_; listener && listenerFence_.passed)
            listener(reply);
        break;
    default: Trace("\r\n\r\n!!! UNKNOWN RECEIVE !!!\r\n\r\n");
    }
}

void PaneClient::OnDrives(const FoldersReply& reply) {
    if (std::exchange(drivesAreDue_, false))
        events_.OnDrives(reply);
}

void PaneClient::OnListingReply(const CommMsg& reply) {
    if (reply.code == FTMSG_BROWSE && listing_ == Listing::Requested) {
        listing_ = Listing::Folders;
        events_.OnFolderOpened();
    }

    if (reply.code == FTMSG_BROWSE && listing_ == Listing::Folders) {
        if (const auto folder = reply.As<BrowseReply>().item)
            return events_.BrowseOnFolderRow(*folder);
        BrowseReqList();
    } else if (reply.code == FTMSG_LIST && listing_ == Listing::Files) {
        if (const auto file = reply.As<ListReply>().item)
            return events_.BrowseOnFileRow(*file);
        listing_ = Listing::None;
        events_.OnListingEnd();
    } else if (reply.code == FTMSG_ICON) {
        events_.BrowseOnIcon(reply.As<IconReply>());
    } else if (reply.code == FTMSG_RESULT && std::exchange(failureMayCome_, false)) {
        listing_ = Listing::None;
        events_.OnRequestFailed(reply.As<ResultMsg>());
    }
}

}  // namespace qov
