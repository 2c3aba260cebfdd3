// The receiving side of one file, from the sender's announcement to the verdict on it.
//
//     Begin() -> Plain -------------------------> Done
//             -> Rebuilding -> (Matching) ------> Done
//                    a failure of these two -> Plain
//
// Every file that is accepted gets exactly one FTMSG_FILE_DONE.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/files/error_mode.h"
#include "engine/job/admission.h"
#include "engine/job/incoming_file.h"
#include "engine/job/old_target.h"
#include "engine/job/open_files.h"
#include "engine/job/reporter.h"
#include "engine/session/service.h"

namespace qov {

// A file that is not done when this goes is dropped, and a delta transfer's old target stays as it was.
class FileReceiver {
public:
    FileReceiver(FTrans& session, JobReporter& reporter, Admission admission);

    // Judges the target, and replies.
    void Begin();

    void FTJobReceive(const CommMsg& message);

    // Streams the old target's signatures. Returns whether it could go on at once.
    bool Step();

    // The session ends. With crash recovery what has arrived stays, unless the script here hung up; but only a lost
    // link lets it take the place of an old target that is still whole.
    void FTJobRelease(SessionEnd why);

    bool Done() const { return state_ == State::Done; }

private:
    enum class State {
        Plain,       // file data goes into `output_`: a temporary file while that is claimed, else the target
        Rebuilding,  // blocks of the old target and literal bytes go into a temporary file
        Matching,    // the sender named the whole old target, so nothing is written
        Done,
    };

    bool IsDelta() const { return state_ == State::Rebuilding || state_ == State::Matching; }

    JobOutcome FTJobCheckTarget();
    JobOutcome CreateTarget();
    JobOutcome Overwrite();
    bool BeginTemporary();
    DWORD WriteInPlace();
    void Reply(JobOutcome verdict);

    void OnPlain(const CommMsg& message);
    void OnDelta(const CommMsg& message);
    DWORD Append(ByteView bytes);
    void FTDeltaCopyRange(uint32_t first, uint32_t count);
    uint32_t Checksum() const;

    DWORD PutInPlace();
    DWORD FTJobCommitRebuilt(Durability durability);
    void FTDeltaCommit();
    void FTDeltaReset();
    void FTDeltaAbort(DWORD error);
    void AskForWholeFile();
    void Cancel(FTMsgCode code);
    void Finish(JobOutcome outcome);
    void Release();

    FTrans& session_;
    JobReporter& reporter_;
    const Admission admission_;
    const FileBeginMsg& header_ = admission_.header;
    const UserContext context_;
    const NoErrorBoxes quiet_{context_};
    State state_ = State::Done;
    bool describing_ = false;
    KJFileEntry existing_;
    ByteHistogram matched_;

    // In this order, so that each claim outlasts its file.
    OpenFileClaim targetClaim_;
    OpenFileClaim temporaryClaim_;
    std::optional<OldTarget> old_;
    std::optional<IncomingFile> output_;
};

// Creates the folder of an FTMSG_FOLDER_BEGIN, and replies.
void ReceiveFolder(FTrans& session, JobReporter& reporter, const Admission& admission);

}  // namespace qov
