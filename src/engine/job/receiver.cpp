#include "engine/job/receiver.h"

#include <algorithm>

#include "engine/app/module_state.h"
#include "engine/files/names.h"
#include "engine/files/search.h"
#include "engine/job/target_rules.h"
#include "engine/job/temporary_file.h"
#include "engine/util/path.h"

namespace qov {
namespace {

constexpr uint64_t kMaxDeltaSize = 0x30000000;
constexpr JobOutcome kThroughLink = {QovResult::OpenWriteError, ERROR_ACCESS_DENIED};

bool SuitsDelta(uint64_t size, uint64_t existingSize) {
    return size >= kBlockSize && size < kMaxDeltaSize && existingSize > 0 && existingSize <= UINT32_MAX &&
           size >= existingSize / kBlockSize;
}

bool IsSkip(QovResult verdict) {
    return verdict == QovResult::SkippedTimestamp || verdict == QovResult::AttributesDiffer ||
           verdict == QovResult::SkippingFile;
}

// A refusal for want of a right gives the system's code for that, which is what the question about it shows.
JobOutcome RefusalOf(const Admission& admission) {
    JobOutcome refusal = admission.refusal;
    const bool forRights = refusal.status == QovResult::NoWriteRight || refusal.status == QovResult::NoReadRight;
    if (forRights && refusal.extended == ERROR_SUCCESS)
        refusal.extended = ERROR_ACCESS_DENIED;
    return refusal;
}

// Not when the path leaves no room for one, or names no folder.
bool HasTemporaryName(const std::string& target) {
    const std::string temporary = KJFileTempName(target);
    return temporary.size() < kPathSize && QovPathSplitFile(temporary).folder == QovPathSplitFile(target).folder;
}

}  // namespace

FileReceiver::FileReceiver(FTrans& session, JobReporter& reporter, Admission admission)
    : session_(session),
      reporter_(reporter),
      admission_(std::move(admission)),
      context_(session.Granted().userContext) {}

// ---- The beginning ----

void FileReceiver::Begin() {
    const bool test = header_.flags.has(JobFlag::TestExistence);
    JobOutcome verdict = RefusalOf(admission_);
    if (!verdict.Failed())
        verdict = test ? TestExistence(header_.name, context_) : FTJobCheckTarget();
    if (verdict.Failed())
        Release();

    // A clone's questions about folders are no files in the script's eyes.
    if (!test || !QovPathSplitFile(header_.name).file.empty()) {
        reporter_.FileBegins(FileDirection::Receiving, header_.name);
        reporter_.SetSize(header_.size);
        reporter_.FTJobReport(LogType::WriteOpen, verdict);
    }
    Reply(verdict);
}

JobOutcome FileReceiver::FTJobCheckTarget() {
    // That another job reads the target only matters if it is to be written.
    targetClaim_ = OpenFileClaim::FTOpenFileAdd(header_.name, FileUse::Writing);
    if (!targetClaim_ && targetClaim_.Rival() != FileUse::Reading)
        return {QovResult::FileLocked};

    const bool updateOnly = header_.flags.has(JobFlag::UpdateOnly);
    JobOutcome obstacle = admission_.behindLink ? kThroughLink : JobOutcome{};
    if (!targetClaim_)
        obstacle = {QovResult::FileLocked};

    if (const DWORD error = KJFileLookUp(header_.name, existing_, context_)) {
        if (!updateOnly && obstacle.Failed())
            return obstacle;
        if (!updateOnly)
            return IsNotFound(error) ? CreateTarget() : FTErrorStatus(error, QovResult::OpenWriteError);
        if (error == ERROR_PATH_NOT_FOUND)
            return {QovResult::PathNotFound};
        return IsNotFound(error) ? JobOutcome{QovResult::FileNotFound}
                                 : FTErrorStatus(error, QovResult::OpenWriteError);
    }
    const QovResult verdict = JudgeExistingTarget(header_, existing_, TimeStampBias());
    if (obstacle.Failed() && !IsSkip(verdict))
        return obstacle;
    return verdict == QovResult::Ok ? Overwrite() : JobOutcome{verdict};
}

// A file cannot be created, or written, and dated in one step. So it is written under another name, and takes its own
// when it is whole: half a file that a killed process left must neither pass for the newer version nor take the old
// one's place.
JobOutcome FileReceiver::CreateTarget() {
    File file;
    const auto createAt = [&](const std::string& path, FileAttributes mark = {}) {
        return KJFileCreateNew(path, file, context_, mark);
    };
    const auto create = [&] {
        return HasTemporaryName(header_.name) ? CreateTemporary(header_.name, temporaryClaim_, createAt)
                                              : createAt(header_.name);
    };
    DWORD error = create();
    if (error == ERROR_PATH_NOT_FOUND) {
        error = FTMakeFolders(header_.name, context_);
        if (!error)
            error = create();
    }
    if (!error) {
        output_.emplace(std::move(file), header_.size);
        state_ = State::Plain;
    }
    return FTErrorStatus(error, QovResult::OpenWriteError);
}

JobOutcome FileReceiver::Overwrite() {
    const auto [folder, file] = QovPathSplitFile(header_.name);
    if (admission_.confined &&
        (LeadsElsewhere(header_.name, context_) || IsFileLink(std::string(folder), std::string(file), context_)))
        return kThroughLink;
    old_.emplace(header_.name, existing_, context_);
    DWORD error = old_->Unprotect();
    const bool delta = header_.flags.has(JobFlag::Delta) && SuitsDelta(header_.size, existing_.size);
    if (!error && BeginTemporary()) {
        state_ = delta ? State::Rebuilding : State::Plain;
        describing_ = delta;
    } else if (!error) {
        error = WriteInPlace();
    }
    return FTErrorStatus(error, QovResult::OpenWriteError);
}

bool FileReceiver::BeginTemporary() {
    File temporary;
    if (old_->Open() != ERROR_SUCCESS || old_->FTJobTempFile(header_.size, temporary, temporaryClaim_) != ERROR_SUCCESS)
        return false;
    output_.emplace(std::move(temporary), header_.size);
    return true;
}

// Gives up the old content, for when no temporary file can be had or kept: perhaps the disk cannot hold both versions.
// The old file is emptied under another name, so that until the new version is whole the target's name holds the old
// one or nothing; and it is not touched when the new version would not fit even in its place, or will not come.
DWORD FileReceiver::WriteInPlace() {
    output_.reset();
    temporaryClaim_.FTOpenFileRemove();
    // A file dated as partial never comes: its sender takes it back once it is accepted.
    if (header_.dates.write == kPartialDate || !old_->HasRoomInPlaceFor(header_.size))
        return ERROR_DISK_FULL;
    File file;
    if (const DWORD error = old_->SetAside(file, temporaryClaim_))
        return error;
    old_.reset();
    output_.emplace(std::move(file), header_.size);
    state_ = State::Plain;
    return ERROR_SUCCESS;
}

void FileReceiver::Reply(JobOutcome verdict) {
    ResultBlock reply{session_.SlotId(), verdict.status, verdict.extended, 0, JobFlag::AcknowledgeRanges};
    if (state_ == State::Rebuilding) {
        reply.size = old_->Size();
        reply.flags |= JobFlag::Delta;
        reply.delta = true;
    }
    if (!reply.delta && session_.PeerHello().features.has(Feature::FileDetails))
        session_.ToPeer().SendBatch(FTMSG_FILE_REPLY_INFO,
                                    QuestionMsg{reply, {existing_.dates, existing_.attributes, existing_.size}});
    else
        session_.ToPeer().SendBatch(FTMSG_FILE_REPLY, reply);
}

bool FileReceiver::Step() {
    if (!describing_ || !session_.CanSend())
        return false;
    const DeltaSignaturesMsg batch = old_->FTDeltaSignatures();
    describing_ = !batch.blocks.empty();
    if (describing_)
        session_.ToPeer().Send(batch);
    else
        session_.ToPeer().SendBatch(FTMSG_DELTA_SIGNATURES_END);
    return describing_;
}

// ---- The content ----

// What does not belong to the state was on its way when the state changed.
void FileReceiver::FTJobReceive(const CommMsg& message) {
    if (state_ == State::Done)
        return;
    if (message.code == FTMSG_FILE_CANCEL || message.code == FTMSG_DELTA_CANCEL)
        Cancel(message.code);
    else if (state_ == State::Plain)
        OnPlain(message);
    else
        OnDelta(message);
}

void FileReceiver::OnPlain(const CommMsg& message) {
    if (message.code == FTMSG_FILE_DATA) {
        if (const DWORD error = Append(message.body))
            Finish(FTErrorStatus(error));
    } else if (message.code == FTMSG_FILE_END) {
        const auto size = static_cast<uint32_t>(output_->Size());
        if (message.As<ChecksumMsg>().checksum != Checksum())
            return Finish({QovResult::ChecksumMismatch, ToCode(QovResult::ChecksumMismatch)});
        const DWORD error = PutInPlace();
        Finish(error ? FTErrorStatus(error) : JobOutcome{QovResult::Ok, size});
    }
}

void FileReceiver::OnDelta(const CommMsg& message) {
    switch (message.code) {
    case FTMSG_DELTA_DATA:
        if (state_ == State::Matching)
            return FTDeltaReset();
        if (const DWORD error = Append(message.body))
            FTDeltaAbort(error);
        return;
    case FTMSG_DELTA_COPY: return FTDeltaCopyRange(message.As<DeltaCopyMsg>().block, 1);
    case FTMSG_DELTA_COPY_RANGE: {
        const auto range = message.As<DeltaCopyRangeMsg>();
        FTDeltaCopyRange(range.first, range.count);
        if (IsDelta() && header_.flags.has(JobFlag::AcknowledgeRanges))
            session_.ToPeer().SendBatch(FTMSG_DELTA_ACK);
        return;
    }
    case FTMSG_DELTA_CHECK:
    case FTMSG_DELTA_END:
        if (message.As<ChecksumMsg>().checksum != Checksum())
            FTDeltaReset();
        else if (message.code == FTMSG_DELTA_END)
            FTDeltaCommit();
        return;
    default: return;
    }
}

DWORD FileReceiver::Append(ByteView bytes) {
    const DWORD error = output_->Append(bytes);
    if (!error)
        reporter_.FTJobProgress(bytes.size());
    return error;
}

void FileReceiver::FTDeltaCopyRange(uint32_t first, uint32_t count) {
    const uint64_t afterLast = uint64_t{first} + count;
    if (state_ == State::Matching || count == 0 || afterLast > BlockCount(old_->Size()))
        return FTDeltaReset();
    uint64_t offset = uint64_t{first} * kBlockSize;
    const uint64_t end = std::min(afterLast * kBlockSize, old_->Size());

    // Else a few bytes from the peer could fill the disk.
    if (output_->Size() + (end - offset) > header_.size)
        return FTDeltaReset();

    // The old target is still read, because its checksum decides.
    if (end - offset == old_->Size() && old_->Size() == header_.size)
        state_ = State::Matching;

    for (ByteView piece; offset < end; offset += piece.size()) {
        if (old_->Read(offset, end - offset, piece) != ERROR_SUCCESS)
            return FTDeltaReset();
        if (state_ == State::Matching) {
            matched_.Add(piece);
            reporter_.FTJobProgress(piece.size());
        } else if (const DWORD error = Append(piece)) {
            return FTDeltaAbort(error);
        }
    }
}

uint32_t FileReceiver::Checksum() const {
    return state_ == State::Matching ? matched_.Checksum() : output_->Checksum();
}

// ---- The end ----

DWORD FileReceiver::PutInPlace() {
    // The sender of a move deletes its file on our word, so a power cut must take neither the content nor the name.
    const bool durable = header_.flags.has(JobFlag::DeleteSource);
    if (durable || !temporaryClaim_) {
        DWORD error = output_->Finish(header_.dates, header_.attributes, durable);
        if (!error && temporaryClaim_)
            error = FTJobCommitRebuilt(Durability::OnDisk);
        return error || !temporaryClaim_ ? error
                                         : FinishNamed(header_.name, header_.dates, header_.attributes, context_);
    }

    // Renaming the open file costs the system far less than renaming it by its path.
    return output_->Finish(header_.dates, header_.attributes, [&](File& file) {
        return old_ ? old_->ReplaceWith(file) : KJFileRename(file, header_.name, IfExists::Fail);
    });
}

// The output is closed.
DWORD FileReceiver::FTJobCommitRebuilt(Durability durability) {
    const std::string& path = output_->Path();
    const DWORD error =
        old_ ? old_->ReplaceWith(path, durability) : KJFileMove(path, header_.name, context_, durability);
    if (error)
        static_cast<void>(KJFileDelete(output_->Path(), context_));
    return error;
}

void FileReceiver::FTDeltaCommit() {
    DWORD error = ERROR_SUCCESS;
    if (state_ == State::Matching)
        error = old_->FTDeltaKeepTarget(header_.dates, header_.attributes);
    else if (const DWORD notInPlace = PutInPlace())
        return FTDeltaAbort(notInPlace);

    if (!error)
        session_.ToPeer().Send(FTMSG_FILE_UNCHANGED);
    Finish(FTErrorStatus(error));
}

// The blocks did not add up. The whole file goes into the temporary one, so the old target is still safe.
void FileReceiver::FTDeltaReset() {
    if (const DWORD error = output_->Restart())
        return FTDeltaAbort(error);
    AskForWholeFile();
}

// The temporary file is of no use, perhaps because the disk cannot hold both.
void FileReceiver::FTDeltaAbort(DWORD error) {
    reporter_.Trouble({QovResult::IoError, error});
    if (const DWORD notEmptied = WriteInPlace())
        return Finish(FTErrorStatus(notEmptied, QovResult::OpenWriteError));
    AskForWholeFile();
}

void FileReceiver::AskForWholeFile() {
    state_ = State::Plain;
    describing_ = false;
    reporter_.StartOver();
    session_.ToPeer().SendBatch(FTMSG_DELTA_RETRY);
}

void FileReceiver::Cancel(FTMsgCode code) {
    // Peers expect a cancelled delta transfer to end without an error: the old target is whole.
    if (code == FTMSG_DELTA_CANCEL && old_) {
        reporter_.FTJobReport(LogType::DeltaCancelled, {}, header_.name);
        Finish({});
    } else {
        Finish({QovResult::Cancelled});
    }
}

void FileReceiver::Finish(JobOutcome outcome) {
    Release();
    reporter_.FileEnds(outcome);
    session_.ToPeer().SendBatch(FTMSG_FILE_DONE, DoneMsg{outcome.status, outcome.extended});
}

void FileReceiver::FTJobRelease(SessionEnd why) {
    const bool worthKeeping =
        output_ && (old_ ? why == SessionEnd::LinkLost && output_->Size() > 0 : why != SessionEnd::HungUp);
    if (worthKeeping && header_.flags.has(JobFlag::CrashRecovery)) {
        output_->KeepPartial();
        if (temporaryClaim_)
            FTJobCommitRebuilt(Durability::Cached);
    }
    Release();
}

void FileReceiver::Release() {
    state_ = State::Done;
    describing_ = false;
    output_.reset();
    old_.reset();
    temporaryClaim_.FTOpenFileRemove();
    targetClaim_.FTOpenFileRemove();
}

void ReceiveFolder(FTrans& session, JobReporter& reporter, const Admission& admission) {
    JobOutcome outcome = RefusalOf(admission);
    if (!outcome.Failed()) {
        const UserContext context = session.Granted().userContext;
        const std::string& path = admission.header.name;
        if (!admission.behindLink)
            outcome = FTErrorStatus(FTMakeFolders(path, context));
        else if (TestExistence(path, context).status != QovResult::FileExists)
            outcome = kThroughLink;
        reporter.FTJobReport(LogType::FolderCreated, outcome, path);
    }
    session.ToPeer().SendBatch(FTMSG_FOLDER_DONE, DoneMsg{outcome.status, outcome.extended});
}

}  // namespace qov
