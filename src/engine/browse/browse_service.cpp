#include "engine/browse/browse_service.h"

#include <optional>
#include <string>

#include "engine/app/posters.h"
#include "engine/app/validators.h"
#include "engine/browse/count_walk.h"
#include "engine/browse/delete_dialogue.h"
#include "engine/browse/file_icon.h"
#include "engine/browse/item_requests.h"
#include "engine/browse/listing.h"
#include "engine/browse/machine_facts.h"
#include "engine/files/error_mode.h"
#include "engine/files/volumes.h"
#include "engine/job/file_system_path.h"
#include "engine/util/path.h"

namespace qov {
namespace {

class BrowseService final : public FTService {
public:
    explicit BrowseService(FTrans& session)
        : session_(session), pane_(session.ToPeer()), user_(session.Granted().userContext), deletion_(session) {}

    void OnMessage(const CommMsg& request) override {
        const NoErrorBoxes quiet(user_);
        listing_.reset();  // The pane has lost interest in it.
        FTBrowseDispatch(request);
    }

    bool Step() override {
        if (!(listing_ || count_ || deletion_.CanGoOn()) || !session_.CanSend())
            return false;
        const NoErrorBoxes quiet(user_);
        if (listing_ && !listing_->SendSome(session_))
            listing_.reset();
        if (count_)
            CountOneFolder();
        if (deletion_.CanGoOn())
            deletion_.Step();
        return true;
    }

private:
    bool MayWrite() const { return session_.Granted().rights.has(Right::Write); }

    void FTBrowseDispatch(const CommMsg& request) {
        switch (request.code) {
        case FTMSG_ACK: FTBrowseAck(request.As<AckMsg>()); break;
        case FTMSG_MKDIR:
            ReplyToChange(request.code, [&] { return FTBrowseMkDir(request.As<MkDirRequest>(), user_); });
            break;
        case FTMSG_RENAME:
            ReplyToChange(request.code, [&] { return FTBrowseRename(request.As<RenameRequest>(), user_); });
            break;
        case FTMSG_DELETE: FTBrowseDelete(request.As<DeleteRequest>()); break;
        case FTMSG_DRIVES:
        case FTMSG_BROWSE:
        case FTMSG_LIST:
        case FTMSG_ICON:
        case FTMSG_PROPS:
        case FTMSG_COUNT:
        case FTMSG_VOLUMES:
            if (session_.Granted().rights.hasAny({Right::Read, Right::Write}))
                Show(request);
            else
                pane_.Send(ResultMsg{.result = QovResult::NoReadRight, .request = request.code});
            break;
        default: break;
        }
    }

    // The requests that tell the pane something about this machine.
    void Show(const CommMsg& request) {
        switch (request.code) {
        case FTMSG_DRIVES: FTBrowseDrives(); break;
        case FTMSG_BROWSE: FTBrowseFolder(request.As<PathRequest>().path); break;
        case FTMSG_LIST: FTBrowseList(request.As<PathRequest>().path); break;
        case FTMSG_ICON: pane_.Send(IconReply{FTBrowseIcon(folder_ + request.As<PathRequest>().path, user_)}); break;
        case FTMSG_PROPS: pane_.Send(FTBrowseProps(folder_, request.As<PropsRequest>(), MayWrite(), user_)); break;
        case FTMSG_COUNT: FTBrowseCount(request.As<CountRequest>()); break;
        case FTMSG_VOLUMES: pane_.Send(FTBrowseVolumes(user_)); break;
        default: break;
        }
    }

    template <class Change>
    void ReplyToChange(FTMsgCode code, Change change) {
        ResultBlock reply;
        if (!MayWrite())
            reply.status = QovResult::NoWriteRight;
        else if ((reply.systemError = change()) != ERROR_SUCCESS)
            reply.status = QovResult::IoError;
        pane_.Send(code, reply);
    }

    void FTBrowseAck(AckMsg ack) { pane_.Send(ack); }

    void FTBrowseDrives() {
        if (session_.PeerHello().features.has(Feature::SpecialFolders))
            pane_.Send(FTBrowseFolders(user_));
        else
            pane_.Send(DrivesReply{FTDriveList(user_)});
    }

    void FTBrowseFolder(const std::string& path) {
        folder_ = path;
        PostUserStatus(session_.Peer(), "&Browse : " + path);
        PostUserProgress(session_.Peer(), QOV_PROGRESS_FOLDER, path);
        listing_.emplace(FTMSG_BROWSE, path, user_);
    }

    void FTBrowseList(const std::string& path) { listing_.emplace(FTMSG_LIST, path, user_); }

    void FTBrowseCount(const CountRequest& request) {
        if (request.mode != CountMode::Stop) {
            count_.reset();
            // What cannot be reached counts as nothing, and at once.
            if (IsFileSystemPath(request.path))
                count_.emplace(request, user_);
            else
                pane_.Send(CountReply{});
            return;
        }
        CountReply totals = count_ ? count_->Totals() : CountReply{};
        totals.status = CountStatus::Stopped;
        pane_.Send(totals);
        count_.reset();
    }

    void CountOneFolder() {
        count_->CountFolder();
        pane_.Send(count_->Totals());
        if (count_->Totals().status == CountStatus::Done)
            count_.reset();
    }

    void FTBrowseDelete(const DeleteRequest& request) {
        const bool starts = request.flags.has(DeleteFlag::Start);
        if (!starts && (MayWrite() || deletion_.IsRunning()))
            return deletion_.OnAnswer(request.flags);
        if (MayWrite())
            return deletion_.Start(folder_ + request.path, request.flags);

        // The inventory right reaches that one file, and no tree.
        const bool inventory = starts && InventoryValidateDelete(session_.Granted().rights2, request.path);
        if (const auto path = inventory ? QovExpandEnv(request.path) : std::nullopt)
            deletion_.Start(*path, request.flags.without(DeleteFlag::Folder));
        else
            pane_.Send(DeleteReply{.kind = DeleteReplyKind::NotAllowed, .result = QovResult::NoWriteRight});
    }

    FTrans& session_;
    MessageSink& pane_;
    const UserContext user_;
    std::string folder_;  // the one browsed last; requests about an item are relative to it
    std::optional<Listing> listing_;
    std::optional<CountWalk> count_;
    DeleteDialogue deletion_;
};

}  // namespace

std::unique_ptr<FTService> MakeBrowseService(FTrans& session) {
    return std::make_unique<BrowseService>(session);
}

}  // namespace qov
