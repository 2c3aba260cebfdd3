// The commands of a script to a job, and what comes back. Each begins with the id of the command manager's slot;
// those that hold nothing else are a SlotMsg. FTMSG_FILE_STATE is a ResultBlock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/basics/fixed_text.h"
#include "engine/log/log_type.h"
#include "engine/wire/fields.h"
#include "engine/wire/message.h"
#include "engine/wire/session_messages.h"

namespace qov {

struct JobStartMsg {
    static constexpr FTMsgCode kCode = FTMSG_JOB_START;

    uint32_t slotId = 0;
    JobFlags flags;
    uint32_t onError = 0;    // only passed along
    QovDateTime dateFilter;  // with a year: only files written after this day
    std::string source;
    std::string target;
};

template <class Io>
void Marshal(Io& io, JobStartMsg& m) {
    io(m.slotId, m.flags, m.onError, m.dateFilter);
    CommMsgPackText(io, m.source, kNameFieldSize);
    CommMsgPackText(io, m.target, kNameFieldSize);
}

// How a command ended: FTMSG_JOB_STARTED for a whole job, FTMSG_RUN_DONE, FTMSG_DEL_DONE, FTMSG_USER_COMMAND_DONE and
// the answers to log off, restart, power off and lock.
struct JobResult {
    uint32_t slotId = 0;
    QovResult result = QovResult::Ok;
    uint32_t extended = 0;
};

template <class Io>
void Marshal(Io& io, JobResult& m) {
    io(m.slotId, m.result, m.extended);
}

// One step of a job.
struct StatusMsg {
    static constexpr FTMsgCode kCode = FTMSG_STATUS;

    uint32_t slotId = 0;
    LogType kind = LogType::Unknown;
    QovResult status = QovResult::Ok;
    uint32_t value = 0;  // by status: a Windows error, or a number of bytes
    std::string text;

    // LogType::ReadOpen has no path. Its size has 40 bits, the top eight of which travel as the first byte of the
    // text; here they are kept as the text. A body that ends with that byte is read as well.
    uint64_t FileSize() const { return uint64_t{static_cast<uint8_t>(text[0])} << 32 | value; }
    void SetFileSize(QovInt64 size) {
        const auto top = static_cast<char>(size.high);
        value = size.low;
        text.assign(top ? 1 : 0, top);
    }
};

template <class Io>
void Marshal(Io& io, StatusMsg& m) {
    io(m.slotId, m.kind, m.status, m.value);
    if (Io::kReads && io.remaining() == 0)
        return;
    if (!Io::kReads || m.kind != LogType::ReadOpen)
        return io.string(m.text);
    auto top = static_cast<uint8_t>(m.text.empty() ? 0 : m.text[0]);
    io(top);
    m.text.assign(top ? 1 : 0, static_cast<char>(top));
}

// FTMSG_QUESTION, and FTMSG_FILE_REPLY_INFO from which it stems.
struct QuestionMsg {
    ResultBlock result;
    FileDetails existing;
};

template <class Io>
void Marshal(Io& io, QuestionMsg& m) {
    io(m.result, m.existing);
}

struct AnswerMsg {
    static constexpr FTMsgCode kCode = FTMSG_ANSWER;

    uint32_t slotId = 0;
    AnswerFlags action;
    JobFlags rules;  // within kJobRules; the two share a word
};

template <class Io>
void Marshal(Io& io, AnswerMsg& m) {
    uint32_t word = m.action.bits() | m.rules.bits();
    io(m.slotId, word);
    if (Io::kReads) {
        m.action = AnswerFlags::fromBits(word & ~kJobRules.bits());
        m.rules = JobFlags::fromBits(word) & kJobRules;
    }
}

struct CancelWaitMsg {
    static constexpr FTMsgCode kCode = FTMSG_CANCEL_WAIT;

    uint32_t slotId = 0;
    uint32_t seconds = 0;
};

template <class Io>
void Marshal(Io& io, CancelWaitMsg& m) {
    io(m.slotId, m.seconds);
}

struct QovRunRequest {
    static constexpr FTMsgCode kCode = FTMSG_RUN_EX;
    static constexpr uint32_t kNoWait = 0;
    static constexpr uint32_t kWaitForever = 1000;

    uint32_t slotId = 0;
    RunFlags flags;
    uint32_t guest = 0;          // only passed along
    uint32_t timeout = kNoWait;  // seconds
    std::string program;
    std::string directory;
};

// The directory gets as many bytes as the program has with its terminator, and needs no terminator of its own.
template <class Io>
void CommMsgPackProgram(Io& io, QovRunRequest& m) {
    CommMsgPackText(io, m.program, kPathFieldSize);
    const size_t size = m.program.size() + 1;
    if constexpr (Io::kReads) {
        m.directory = FieldText(AsText(io.take(size)));
    } else if (m.directory.size() <= size) {
        io.rest(AsBytes(m.directory));
        io.padding(size - m.directory.size());
    } else {
        io.fail();
    }
}

template <class Io>
void Marshal(Io& io, QovRunRequest& m) {
    io(m.slotId, m.flags, m.guest, m.timeout);
    CommMsgPackProgram(io, m);
}

// The form without flags, for a host that lacks Right::SystemCommands.
struct PlainRunRequest {
    static constexpr FTMsgCode kCode = FTMSG_RUN;

    QovRunRequest request;
};

template <class Io>
void Marshal(Io& io, PlainRunRequest& m) {
    io(m.request.slotId, m.request.guest, m.request.timeout);
    CommMsgPackProgram(io, m.request);
}

enum class SourceListMode : uint32_t { First = 1, Next = 2, End = 3, Drives = 4 };

struct SourceListRequest {
    static constexpr FTMsgCode kCode = FTMSG_SOURCE_LIST;

    uint32_t slotId = 0;
    uint32_t local = 0;  // nonzero: the command manager's machine is meant
    SourceListMode mode = SourceListMode::First;
    std::string path;
};

template <class Io>
void Marshal(Io& io, SourceListRequest& m) {
    io(m.slotId, m.local, m.mode);
    io.string(m.path);
}

// Holds an entry or else a list of drives, which may be empty. Only the length tells which.
struct SourceListReply {
    static constexpr FTMsgCode kCode = FTMSG_SOURCE_LIST_REPLY;
    static constexpr size_t kEntrySize = 901;

    uint32_t slotId = 0;
    QovResult status = QovResult::Ok;
    uint32_t systemError = 0;
    std::optional<KJFileEntry> entry;
    DriveList drives;
};

template <class Io>
void Marshal(Io& io, SourceListReply& m) {
    io(m.slotId);
    io.padding(sizeof(uint32_t));
    io(m.status, m.systemError);
    if (Io::kReads && io.remaining() == SourceListReply::kEntrySize)
        m.entry.emplace();
    if (m.entry)
        io(*m.entry);
    else
        CommMsgPackDriveList(io, m.drives);
}

struct DelRequest {
    static constexpr FTMsgCode kCode = FTMSG_DEL;

    uint32_t slotId = 0;
    DeleteFlags flags;
    std::string path;
};

template <class Io>
void Marshal(Io& io, DelRequest& m) {
    io(m.slotId, m.flags);
    io.string(m.path);
}

struct UserCommandMsg {
    static constexpr FTMsgCode kCode = FTMSG_USER_COMMAND;

    uint32_t slotId = 0;
    std::string command;
};

template <class Io>
void Marshal(Io& io, UserCommandMsg& m) {
    io(m.slotId);
    io.padding(sizeof(uint32_t));
    io.string(m.command);
}

}  // namespace qov
