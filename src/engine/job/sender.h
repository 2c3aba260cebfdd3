// The sending side of one file.
//
//     Opening -> AwaitingReply -> SendingData ------------------------------------------> AwaitingDone
//                              -> AwaitingSignatures -> SendingDelta -> AwaitingVerdict -> AwaitingDone
//
// The receiver may turn a delta transfer into SendingData at any point. A locked file leads back to Opening through
// Pausing, and a question to the user through AwaitingAnswer.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/delta/delta_encoder.h"
#include "engine/files/file.h"
#include "engine/job/item_task.h"
#include "engine/job/open_files.h"

namespace qov {

class FileSender final : public ItemTask, private DeltaSink {
public:
    FileSender(JobState& job, SourceItem item, JobFlags flags);

    void OnMessage(const CommMsg& message) override;
    void OnAnswer(const AnswerMsg& answer) override;
    bool Step() override;

private:
    enum class State {
        Opening,
        Pausing,
        AwaitingReply,
        SendingData,
        AwaitingSignatures,
        SendingDelta,
        AwaitingVerdict,
        AwaitingDone,
        AwaitingAnswer,
    };

    struct Piece {
        ByteView bytes;
        bool last;
    };

    bool InDelta() const;

    void Open();
    DWORD OpenSource();
    void Pause(LogType why);
    bool WaitOutPause();

    void OnReply(const CommMsg& message);
    void OnAccepted(const ResultBlock& reply);
    bool IsPartial() const;
    void RefuseToSend(const ResultBlock& reply);
    void AskAbout(const CommMsg& reply);
    void Ask(ResultBlock question, const std::optional<FileDetails>& existing);
    void Skip(LogType why, Result result = Result::Done);

    size_t Stride() const;
    Piece Read(std::span<uint8_t> buffer);
    void SendData();
    void SendDelta();
    void OnCopy(uint32_t first, uint32_t count, uint32_t checksum) override;
    void OnLiteral(ByteView bytes) override;
    void EndDelta(uint32_t checksum);
    void StartOverPlainly();

    void AwaitDone();
    void Cancel();
    void OnDone(const DoneMsg& done);
    void OnFailure(JobOutcome failure, JobFlag skipRule);
    void DeleteSource();
    void FTJobSendClose();

    JobState& job_;
    MessageSink& peer_;
    SourceItem item_;
    JobFlags flags_;  // the job's, with this file's answers
    State state_ = State::Opening;
    OpenFileClaim claim_;
    File source_;
    DWORD pausedAt_ = 0;

    // Of the current attempt.
    uint64_t bytesRead_ = 0;
    DWORD readError_ = ERROR_SUCCESS;
    std::vector<uint8_t> buffer_;
    ByteHistogram histogram_;
    std::optional<SignatureTable> table_;
    std::optional<DeltaEncoder> encoder_;
    bool wasAccepted_ = false;  // in this attempt or an earlier one
    bool refused_ = false;      // the receiver would take it, but it is not whole
    bool expectsAcks_ = false;
    uint32_t unacknowledged_ = 0;
};

}  // namespace qov
