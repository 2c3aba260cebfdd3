#include "engine/job/job_service.h"

#include <algorithm>
#include <optional>

#include "common/threads/thread.h"
#include "engine/files/error_mode.h"
#include "engine/job/commands.h"
#include "engine/job/file_system_path.h"
#include "engine/job/nesting.h"
#include "engine/job/receiver.h"
#include "engine/job/rights.h"
#include "engine/job/transfer_job.h"
#include "engine/util/path.h"
#include "engine/util/trace.h"

namespace qov {
namespace {

// A result of the Host's, with another slot id in front.
struct RelayedBody {
    uint32_t slotId;
    ByteView rest;
};

template <class Io>
void Marshal(Io& io, RelayedBody& m) {
    io(m.slotId);
    io.rest(m.rest);
}

// What the two ends have in common: either may send a job's files, or receive them.
class JobEnd : public FTService {
public:
    bool Step() final {
        commands_.ReportFinished();
        const bool receiverBusy = receiver_ && receiver_->Step();
        const bool senderBusy = job_ && job_->Step();
        if (job_ && job_->Ended())
            job_.reset();
        if (receiver_ && receiver_->Done())
            receiver_.reset();
        return receiverBusy || senderBusy;
    }

    void OnEnd(SessionEnd why) final {
        if (receiver_)
            receiver_->FTJobRelease(why);
    }

protected:
    explicit JobEnd(FTrans& session) : session_(session), reporter_(session), commands_(session) {}

    virtual Admission Admit(FileBeginMsg header, ItemKind kind) = 0;

    // The messages that move files.
    void FTJobDispatch(const CommMsg& message) {
        if (message.code == FTMSG_FILE_BEGIN)
            Receive(message.As<FileBeginMsg>(), ItemKind::File);
        else if (message.code == FTMSG_FOLDER_BEGIN)
            Receive(message.As<FileBeginMsg>(), ItemKind::Folder);
        else if (job_)
            job_->OnMessage(message);
        else if (receiver_)
            receiver_->FTJobReceive(message);
    }

    void DropTransfers() {
        job_.reset();
        receiver_.reset();
    }

    // The rights are checked already.
    void FTJobStart(JobStartMsg request) {
        const std::optional<std::string> source = QovExpandEnv(request.source);
        if (!source)
            return RefuseJob(QovResult::IoError, ERROR_FILENAME_EXCED_RANGE);
        Trace("\r\nbefore subst : %s\r\nAFTER subst : %s", request.source.c_str(), source->c_str());
        request.source = *source;
        request.flags = PermittedFlags(session_.Granted(), request.flags);
        if (session_.PeerIsThisProcess() && TargetLiesInSource(request))
            return RefuseJob(QovResult::IoError, ERROR_CIRCULAR_DEPENDENCY);
        SetPriority(KJThreadPriority::Normal);
        job_.emplace(session_, reporter_, request);
    }

    void RefuseJob(QovResult why, DWORD error = ERROR_SUCCESS) {
        session_.FTDeliver(FTMSG_JOB_STARTED, JobResult{session_.SlotId(), why, error});
    }

    void AnswerJob(const AnswerMsg& answer) {
        if (job_)
            job_->OnAnswer(answer);
    }

    void CancelJob() {
        if (job_)
            job_->Cancel();
        else
            session_.FTDeliver(FTMSG_CANCEL_DONE, SlotMsg{session_.SlotId()});
    }

    FTrans& Session() const { return session_; }
    JobCommands& Commands() { return commands_; }

private:
    void Receive(FileBeginMsg header, ItemKind kind) {
        const NoErrorBoxes quiet(session_.Granted().userContext);
        receiver_.reset();
        Admission admission = Admit(std::move(header), kind);
        if (kind == ItemKind::Folder)
            return ReceiveFolder(session_, reporter_, admission);
        SetPriority(KJThreadPriority::Highest);
        receiver_.emplace(session_, reporter_, std::move(admission));
        receiver_->Begin();
    }

    void SetPriority(KJThreadPriority priority) {
        if (std::exchange(priority_, priority) != priority)
            KJThreadSetPriority(priority);
    }

    FTrans& session_;
    KJThreadPriority priority_ = KJThreadPriority::Normal;
    JobReporter reporter_;
    JobCommands commands_;
    std::optional<FTJob> job_;
    std::optional<FileReceiver> receiver_;
};

class ServedEnd final : public JobEnd {
public:
    explicit ServedEnd(FTrans& session) : JobEnd(session) {}

    void OnMessage(const CommMsg& message) override {
        if (message.code == FTMSG_JOB_START)
            Start(message.As<JobStartMsg>());
        else if (message.code == FTMSG_ANSWER)
            AnswerJob(message.As<AnswerMsg>());
        else if (message.code == FTMSG_CANCEL)
            CancelJob();
        else if (JobCommands::Handles(message.code))
            Commands().FTJobCommand(message);
        else
            FTJobDispatch(message);
    }

private:
    void Start(const JobStartMsg& request) {
        DropTransfers();
        const QovResult missing = CheckSourceRights(Session().Granted(), request.flags, request.source);
        if (missing != QovResult::Ok)
            return RefuseJob(missing);
        if (!IsFileSystemPath(QovExpandEnv(request.source).value_or(request.source)))
            return RefuseJob(QovResult::IoError, ERROR_INVALID_NAME);
        FTJobStart(request);
    }

    Admission Admit(FileBeginMsg header, ItemKind kind) override {
        return AdmitByRights(Session().Granted(), std::move(header), kind);
    }
};

class SlotEnd final : public JobEnd {
public:
    explicit SlotEnd(FTrans& session) : JobEnd(session) {}

    void OnCommand(const CommMsg& command) override {
        if (command.code == FTMSG_JOB_START)
            Start(command);
        else if (command.code == FTMSG_ANSWER)
            Answer(command);
        else if (command.code == FTMSG_CANCEL)
            Cancel(command);
        else if (command.code == FTMSG_SOURCE_LIST && command.As<SourceListRequest>().local)
            Commands().FTJobCommand(command);
        else if (JobCommands::Handles(command.code))
            Forward(command);
    }

    void OnMessage(const CommMsg& message) override {
        switch (message.code) {
        case FTMSG_STATUS:
        case FTMSG_RUN_DONE:
        case FTMSG_SOURCE_LIST_REPLY:
        case FTMSG_CANCEL_WAIT:
        case FTMSG_CANCEL_DONE:
        case FTMSG_DEL_DONE:
        case FTMSG_LOGOFF_DONE:
        case FTMSG_RESTART_DONE:
        case FTMSG_POWEROFF_DONE:
        case FTMSG_LOCK_DONE:
        case FTMSG_USER_COMMAND_DONE: return Relay(message);
        case FTMSG_JOB_STARTED:
        case FTMSG_FILE_STATE:
        case FTMSG_QUESTION: return OnDownloadNews(message);
        default: return FTJobDispatch(message);
        }
    }

private:
    void Start(const CommMsg& command) {
        DropTransfers();
        download_.reset();
        const auto request = command.As<JobStartMsg>();
        const bool fromHost = request.flags.has(JobFlag::FromHost);
        const FTHelloBody& own = Session().Granted();
        const FTHelloBody& host = Session().PeerHello();

        QovResult missing = CheckSourceRights(fromHost ? host : own, request.flags, request.source);
        if (missing == QovResult::Ok)
            missing = CheckTargetRights(fromHost ? own : host, request.flags, request.target);
        if (missing != QovResult::Ok)
            return RefuseJob(missing);
        if (!fromHost)
            return FTJobStart(request);
        download_.emplace(request, own.userContext);
        Forward(command);
    }

    void Answer(const CommMsg& command) {
        if (!download_)
            return AnswerJob(command.As<AnswerMsg>());
        download_->NoteAnswer(command.As<AnswerMsg>());
        Forward(command);
    }

    void Cancel(const CommMsg& command) {
        constexpr uint32_t kWaitDividend = 30000;
        constexpr uint32_t kMaxWaitSeconds = 45;
        const uint32_t seconds = std::min(kWaitDividend / Session().TimeoutValue(), kMaxWaitSeconds);
        Session().FTDeliver(CancelWaitMsg{Session().SlotId(), seconds});
        download_ ? Forward(command) : CancelJob();
    }

    // The Host speaks for a job only while it is the one that sends.
    void OnDownloadNews(const CommMsg& message) {
        if (!download_)
            return;
        if (message.code == FTMSG_JOB_STARTED) {
            DropTransfers();
            download_.reset();
        }
        Relay(message);
    }

    Admission Admit(FileBeginMsg header, ItemKind kind) override {
        return download_ ? download_->Admit(std::move(header), kind)
                         : Refuse(std::move(header), {QovResult::NoWriteRight});
    }

    void Forward(const CommMsg& command) { Session().ToPeer().SendBatch(command); }

    void Relay(const CommMsg& message) {
        const size_t idSize = std::min(sizeof(uint32_t), message.body.size());
        Session().FTDeliver(message.code, RelayedBody{Session().SlotId(), message.body.subspan(idSize)});
    }

    std::optional<Download> download_;
};

}  // namespace

std::unique_ptr<FTService> MakeJobService(FTrans& session) {
    if (session.IsSlot())
        return std::make_unique<SlotEnd>(session);
    return std::make_unique<ServedEnd>(session);
}

}  // namespace qov
