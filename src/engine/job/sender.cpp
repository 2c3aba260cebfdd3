#include "engine/job/sender.h"

#include <algorithm>

#include "common/basics/guarded.h"
#include "engine/files/names.h"
#include "engine/job/incoming_file.h"
#include "engine/util/path.h"

namespace qov {
namespace {

constexpr size_t kStride = 64 * kBlockSize;

// How far the sender runs ahead of the receiver's copying, in ranges.
constexpr uint32_t kMaxUnacknowledged = 8;

// The two ends differ, so that two jobs which block each other do not meet again.
DWORD PauseLength(const FTrans& session) {
    constexpr DWORD kSlotPause = 1000;
    constexpr DWORD kServedPause = 2000;
    return session.IsSlot() ? kSlotPause : kServedPause;
}

// Some file systems say yes to a delete and keep the file, as a read-only one under Wine does. One that stays gets its
// attributes back.
DWORD ConfirmGone(const std::string& path, FileAttributes attributes, UserContext context) {
    KJFileEntry still;
    const DWORD error = KJFileLookUp(path, still, context);
    if (IsNotFound(error))
        return ERROR_SUCCESS;
    if (!error && still.attributes != attributes)
        static_cast<void>(KJFileSetAttributes(path, attributes, context));
    return error ? error : ERROR_ACCESS_DENIED;
}

}  // namespace

FileSender::FileSender(JobState& job, SourceItem item, JobFlags flags)
    : job_(job), peer_(job.session.ToPeer()), item_(std::move(item)), flags_(flags) {}

bool FileSender::Step() {
    if (job_.cancelled) {
        Cancel();
        return false;
    }
    if (state_ == State::Pausing)
        return WaitOutPause();

    const bool hasWork = state_ == State::Opening || state_ == State::SendingData ||
                         (state_ == State::SendingDelta && unacknowledged_ < kMaxUnacknowledged);
    if (!hasWork || !job_.session.CanSend())
        return false;
    if (state_ == State::Opening)
        Open();
    else if (state_ == State::SendingData)
        SendData();
    else
        SendDelta();
    return true;
}

void FileSender::OnMessage(const CommMsg& message) {
    if (IsFileReply(message.code) && state_ == State::AwaitingReply)
        OnReply(message);
    else if (message.code == FTMSG_FILE_DONE)
        OnDone(message.As<DoneMsg>());
    else if (message.code == FTMSG_DELTA_SIGNATURES && state_ == State::AwaitingSignatures)
        table_->FTDeltaAddSignatures(message.As<DeltaSignaturesMsg>());
    else if (message.code == FTMSG_DELTA_SIGNATURES_END && state_ == State::AwaitingSignatures)
        state_ = State::SendingDelta;
    else if (message.code == FTMSG_DELTA_ACK && unacknowledged_ > 0)
        --unacknowledged_;
    else if (message.code == FTMSG_DELTA_RETRY && InDelta())
        StartOverPlainly();
    else if (message.code == FTMSG_FILE_UNCHANGED && state_ == State::AwaitingVerdict)
        AwaitDone();
}

void FileSender::OnAnswer(const AnswerMsg& answer) {
    if (state_ != State::AwaitingAnswer)
        return;
    if (answer.action.has(AnswerFlag::Skip))
        return Skip(LogType::FileSkipped);
    if (!answer.action.has(AnswerFlag::Retry)) {
        if (answer.action.has(AnswerFlag::Wait))
            return;
        flags_ = flags_.without(kJobRules) | answer.rules;
        if (answer.action.has(AnswerFlag::AllFiles))
            job_.flags = job_.flags.without(kJobRules) | answer.rules;
    }
    state_ = State::Opening;
}

bool FileSender::InDelta() const {
    return state_ == State::AwaitingSignatures || state_ == State::SendingDelta || state_ == State::AwaitingVerdict;
}

// ---- The beginning ----

void FileSender::Open() {
    if (IsLeftover(item_.entry)) {
        result_ = Result::Done;
        return;
    }
    const std::string path = item_.Path();
    claim_ = OpenFileClaim::FTOpenFileAdd(path, FileUse::Reading);
    const QovResult exclusion = job_.Exclusion(item_.entry);
    const DWORD error = claim_ && exclusion == QovResult::Ok ? OpenSource() : ERROR_SUCCESS;
    if (claim_.Rival() == FileUse::Temporary || IsNotFound(error)) {
        result_ = Result::Done;
        return;
    }

    job_.reporter.FileBegins(FileDirection::Sending, path);
    if (exclusion != QovResult::Ok) {
        job_.reporter.FTJobReport(LogType::ReadOpen, {exclusion});
        result_ = Result::Done;
    } else if (!claim_) {
        Pause(LogType::LockedForRead);
    } else if (error) {
        KJFileClose(source_);
        job_.reporter.FTJobReport(LogType::ReadOpen, {QovResult::IoError, error});
        OnFailure({QovResult::OpenReadError, error}, JobFlag::SkipReadError);
    } else {
        const KJFileEntry& entry = item_.entry;
        job_.reporter.SourceOpened(entry.size);
        peer_.SendBatch(FTMSG_FILE_BEGIN, FileBeginMsg{flags_ | JobFlag::AcknowledgeRanges, entry.size,
                                                       entry.attributes, entry.dates, item_.target});
        state_ = State::AwaitingReply;
    }
}

DWORD FileSender::OpenSource() {
    bytesRead_ = 0;
    readError_ = ERROR_SUCCESS;
    histogram_ = {};

    // Blocks must hold still while they are compared.
    const auto open = flags_.has(JobFlag::Delta) ? KJFileOpenRead : KJFileOpenShared;
    DWORD error = item_.CheckNames();
    if (!error)
        error = open(item_.Path(), source_, FileAccess::ReadAndSetTimes, job_.User());

    // What the search said may be out of date.
    uint64_t size = 0;
    if (!error)
        error = KJFileGetTimes(source_, item_.entry.dates);
    if (!error)
        error = KJFileGetSize(source_, size);
    item_.entry.size = size;
    return error;
}

void FileSender::Pause(LogType why) {
    job_.reporter.FTJobReport(why, {}, item_.Path());
    FTJobSendClose();
    claim_.FTOpenFileRemove();
    pausedAt_ = GetTickCount();
    state_ = State::Pausing;
}

bool FileSender::WaitOutPause() {
    const DWORD elapsed = GetTickCount() - pausedAt_;
    if (elapsed >= PauseLength(job_.session))
        state_ = State::Opening;
    else
        job_.session.WakeAfter(PauseLength(job_.session) - elapsed);
    return state_ == State::Opening;
}

// ---- The reply ----

void FileSender::OnReply(const CommMsg& message) {
    const auto reply = message.As<ResultBlock>();
    // An attempt that failed has taken the old target with it, and a job that only updates now finds none.
    if (wasAccepted_ && (reply.status == QovResult::FileNotFound || reply.status == QovResult::PathNotFound))
        job_.NoteFailure({QovResult::IoError, ERROR_FILE_NOT_FOUND});
    wasAccepted_ |= reply.status == QovResult::Ok;

    switch (reply.status) {
    case QovResult::Ok: return IsPartial() ? RefuseToSend(reply) : OnAccepted(reply);
    case QovResult::PathNotFound: return Skip(LogType::FolderMissing, Result::FolderAbsent);
    case QovResult::FileNotFound: return Skip(LogType::FileMissing);
    case QovResult::SkippedTimestamp: return Skip(LogType::FileNewer);
    case QovResult::AttributesDiffer: return Skip(LogType::AttributesDiffer);
    case QovResult::SkippingFile: return Skip(LogType::FileSkipped);
    case QovResult::FileLocked: return Pause(LogType::LockedForWrite);
    default: return flags_.has(JobFlag::SkipWriteError) ? Skip(LogType::WriteErrorSkipped) : AskAbout(message);
    }
}

void FileSender::OnAccepted(const ResultBlock& reply) {
    FTrans& session = job_.session;
    if (!reply.flags.has(JobFlag::Delta)) {
        if (session.AgreedCompression() == Compression::High)
            session.SetWantedCompression(QovIsCompressedExt(item_.entry.name) ? Compression::None : Compression::High);
        state_ = State::SendingData;
        return;
    }

    expectsAcks_ = reply.flags.has(JobFlag::AcknowledgeRanges);
    unacknowledged_ = 0;
    state_ = State::AwaitingSignatures;
    const bool hasMemory = Guarded([&] {
        encoder_.reset();
        table_.emplace(reply.size);
        encoder_.emplace(*table_, static_cast<DeltaSink&>(*this), Stride());
    });
    if (!hasMemory)
        EndDelta(kImpossibleChecksum);
}

// The start of a file that a broken transfer left for the next one to go on from. Sent on, it would pass for the whole
// file, and could take the place of the very one it came from. Only where the receiver would take it is it left out:
// elsewhere it loses to the receiver's file by its date, as it should.
bool FileSender::IsPartial() const {
    return item_.entry.dates.write == kPartialDate;
}

void FileSender::RefuseToSend(const ResultBlock& reply) {
    peer_.SendBatch(reply.flags.has(JobFlag::Delta) ? FTMSG_DELTA_CANCEL : FTMSG_FILE_CANCEL);
    refused_ = true;
    AwaitDone();
}

void FileSender::AskAbout(const CommMsg& reply) {
    const bool hasDetails =
        reply.code == FTMSG_FILE_REPLY_INFO && job_.session.PeerHello().features.has(Feature::FileDetails);
    if (hasDetails)
        Ask(reply.As<QuestionMsg>().result, reply.As<QuestionMsg>().existing);
    else
        Ask(reply.As<ResultBlock>(), std::nullopt);
}

// The user may take long, and may want to do something about the file, so it is not held meanwhile.
void FileSender::Ask(ResultBlock question, const std::optional<FileDetails>& existing) {
    FTJobSendClose();
    claim_.FTOpenFileRemove();
    state_ = State::AwaitingAnswer;
    question.slotId = job_.session.SlotId();
    if (job_.cancelled)
        result_ = Result::Done;
    else if (existing)
        job_.session.FTDeliver(FTMSG_QUESTION, QuestionMsg{question, *existing});
    else
        job_.session.FTDeliver(FTMSG_FILE_STATE, question);
}

void FileSender::Skip(LogType why, Result result) {
    job_.reporter.FTJobReport(why, {}, item_.Path());
    FTJobSendClose();
    result_ = result;
}

// ---- The content ----

// A little more than a small file, so that its first read also finds its end.
size_t FileSender::Stride() const {
    return static_cast<size_t>(std::min<uint64_t>((item_.entry.size / kBlockSize + 1) * kBlockSize, kStride));
}

FileSender::Piece FileSender::Read(std::span<uint8_t> buffer) {
    size_t read = 0;
    if (!readError_)
        readError_ = KJFileRead(source_, buffer, read);
    // The file has shrunk, and what was sent of it may be neither its old content nor its new.
    if (!readError_ && read == 0 && bytesRead_ < item_.entry.size)
        readError_ = ERROR_HANDLE_EOF;
    if (readError_) {
        job_.reporter.Trouble({QovResult::IoError, readError_});
        return {{}, true};
    }
    bytesRead_ += read;
    job_.reporter.FTJobProgress(read);
    return {buffer.first(read), read == 0 || (read < buffer.size() && bytesRead_ == item_.entry.size)};
}

void FileSender::SendData() {
    buffer_.resize(Stride());
    const auto [bytes, last] = Read(buffer_);
    histogram_.Add(bytes);
    for (size_t sent = 0; sent < bytes.size(); sent += kBlockSize)
        peer_.Send(FTMSG_FILE_DATA, RawBody{bytes.subspan(sent, std::min(kBlockSize, bytes.size() - sent))});
    if (last) {
        peer_.SendBatch(FTMSG_FILE_END, ChecksumMsg{readError_ ? kImpossibleChecksum : histogram_.Checksum()});
        AwaitDone();
    }
}

void FileSender::SendDelta() {
    const auto [bytes, last] = Read(encoder_->Room());
    encoder_->Scan(bytes.size());
    if (last)
        EndDelta(readError_ ? kImpossibleChecksum : encoder_->Finish());
}

void FileSender::OnCopy(uint32_t first, uint32_t count, uint32_t checksum) {
    // A peer knows an unchanged file by a range that starts with the first block.
    if (count == 1 && first > 0) {
        peer_.Send(DeltaCopyMsg{first});
    } else {
        peer_.Send(DeltaCopyRangeMsg{count, first});
        unacknowledged_ += expectsAcks_ ? 1 : 0;
    }
    peer_.SendBatch(FTMSG_DELTA_CHECK, ChecksumMsg{checksum});
}

void FileSender::OnLiteral(ByteView bytes) {
    peer_.Send(FTMSG_DELTA_DATA, RawBody{bytes});
}

// A checksum that fails has the receiver ask for the file plainly.
void FileSender::EndDelta(uint32_t checksum) {
    peer_.SendBatch(FTMSG_DELTA_END, ChecksumMsg{checksum});
    state_ = State::AwaitingVerdict;
}

void FileSender::StartOverPlainly() {
    bytesRead_ = 0;
    readError_ = KJFileSeek(source_, 0);
    job_.reporter.StartOver();
    state_ = State::SendingData;
}

// ---- The end ----

void FileSender::AwaitDone() {
    FTJobSendClose();
    state_ = State::AwaitingDone;
}

// The next job must not meet a reply to this one, so what is awaited is still awaited.
void FileSender::Cancel() {
    if (state_ == State::SendingData || InDelta()) {
        peer_.SendBatch(InDelta() ? FTMSG_DELTA_CANCEL : FTMSG_FILE_CANCEL);
        AwaitDone();
    } else if (state_ != State::AwaitingReply && state_ != State::AwaitingDone) {
        result_ = Result::Done;
    }
}

void FileSender::OnDone(const DoneMsg& done) {
    // The receiver may give up at any time, but it cannot succeed before the end.
    const bool failed = done.status != QovResult::Ok;
    if (state_ != State::AwaitingDone && !(failed && (state_ == State::SendingData || InDelta())))
        return;
    FTJobSendClose();
    if (refused_) {
        job_.reporter.FTJobReport(LogType::ReadOpen, {QovResult::SkippingFile});
        job_.NoteFailure({QovResult::SkippingFile});
        result_ = Result::Done;
        return;
    }
    if (readError_)
        return OnFailure({QovResult::OpenReadError, readError_}, JobFlag::SkipReadError);
    if (failed)
        return OnFailure({done.status, done.value}, JobFlag::SkipWriteError);
    if (flags_.has(JobFlag::DeleteSource) && !job_.cancelled)
        DeleteSource();
    result_ = Result::Done;
}

void FileSender::OnFailure(JobOutcome failure, JobFlag skipRule) {
    if (flags_.has(skipRule))
        result_ = Result::Done;
    else
        Ask({.status = failure.status, .systemError = failure.extended}, std::nullopt);
}

// A source that was written to meanwhile holds what its copy lacks.
void FileSender::DeleteSource() {
    const std::string path = item_.Path();
    KJFileEntry now;
    DWORD error = KJFileLookUp(path, now, job_.User());
    if (!error) {
        const bool asSent = bytesRead_ == item_.entry.size && now.size == item_.entry.size &&
                            now.dates.write == item_.entry.dates.write;
        error = asSent ? KJFileForceDelete(path, now.attributes, job_.User()) : ERROR_FILE_INVALID;
        if (!error)
            error = ConfirmGone(path, now.attributes, job_.User());
    }
    if (IsNotFound(error))
        error = ERROR_SUCCESS;
    job_.reporter.Deleted(LogType::FileDeleted, path, error);
    job_.NoteFailure(FTErrorStatus(error));
}

// Copying a file is not using it, so it gets its access time back.
void FileSender::FTJobSendClose() {
    if (!source_)
        return;
    KJFileSetTimes(source_, {.access = item_.entry.dates.access});
    KJFileClose(source_);
    job_.reporter.FileEnds(job_.cancelled ? JobOutcome{QovResult::Cancelled} : FTErrorStatus(readError_));
}

}  // namespace qov
