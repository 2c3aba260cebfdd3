// The messages that move one file between the two ends of a job.
//
// FTMSG_FILE_DATA and FTMSG_DELTA_DATA are a RawBody, FTMSG_FILE_REPLY is a ResultBlock and FTMSG_FILE_REPLY_INFO a
// QuestionMsg. The cancels, FTMSG_FILE_UNCHANGED, FTMSG_DELTA_RETRY, FTMSG_DELTA_SIGNATURES_END and FTMSG_DELTA_ACK
// have no body.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/wire/fields.h"
#include "engine/wire/job_messages.h"
#include "engine/wire/message.h"

namespace qov {

// FTMSG_FILE_BEGIN and FTMSG_FOLDER_BEGIN.
struct FileBeginMsg {
    JobFlags flags;
    QovInt64 size;
    FileAttributes attributes;
    FileDates dates;
    std::string name;  // the path on the receiving side
};

template <class Io>
void Marshal(Io& io, FileBeginMsg& m) {
    io(m.flags, m.size, m.attributes, m.dates);
    io.string(m.name);
    io.padding(1);
}

// FTMSG_FILE_END, FTMSG_DELTA_CHECK and FTMSG_DELTA_END.
struct ChecksumMsg {
    uint32_t checksum = 0;
};

template <class Io>
void Marshal(Io& io, ChecksumMsg& m) {
    io(m.checksum);
}

// FTMSG_FILE_DONE and FTMSG_FOLDER_DONE.
struct DoneMsg {
    QovResult status = QovResult::Ok;
    uint32_t value = 0;  // by status: a Windows error, or a number of bytes
};

template <class Io>
void Marshal(Io& io, DoneMsg& m) {
    io(m.status, m.value);
}

struct DeltaCopyMsg {
    static constexpr FTMsgCode kCode = FTMSG_DELTA_COPY;

    uint32_t block = 0;
};

template <class Io>
void Marshal(Io& io, DeltaCopyMsg& m) {
    io(m.block);
}

struct DeltaCopyRangeMsg {
    static constexpr FTMsgCode kCode = FTMSG_DELTA_COPY_RANGE;

    uint32_t count = 0;
    uint32_t first = 0;
};

template <class Io>
void Marshal(Io& io, DeltaCopyRangeMsg& m) {
    io(m.count, m.first);
}

struct BlockSignature {
    uint32_t checksum = 0;
    uint32_t sample = 0;

    friend bool operator==(const BlockSignature&, const BlockSignature&) = default;
};

template <class Io>
void Marshal(Io& io, BlockSignature& m) {
    io(m.checksum, m.sample);
}

// Describes the next blocks of the file that the receiving side already has.
struct DeltaSignaturesMsg {
    static constexpr FTMsgCode kCode = FTMSG_DELTA_SIGNATURES;

    uint32_t lastBlockLength = 0;
    std::vector<BlockSignature> blocks;
};

template <class Io>
void Marshal(Io& io, DeltaSignaturesMsg& m) {
    constexpr uint32_t kWordsPerBlock = 2;
    auto words = static_cast<uint32_t>(m.blocks.size() * kWordsPerBlock);
    io(words, m.lastBlockLength);
    if (words % kWordsPerBlock != 0)
        io.fail();
    CommMsgPackRows(io, m.blocks, words / kWordsPerBlock);
}

}  // namespace qov
