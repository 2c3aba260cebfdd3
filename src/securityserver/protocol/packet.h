// The requests that clients and servers exchange: their commands, and the payloads that follow the KvrRpcPacket.
// Request and answer share one buffer, so each request has room for its answer.
#pragma once

#include <algorithm>
#include <vector>

#include "common/basics/bytes.h"
#include "qov/security.h"

namespace qov {

enum KvrCommand : uint16_t {
    KVR_CMD_STATE = 1,             // KvrAddress, both ways
    KVR_CMD_KILL = 2,              // KvrAddress, then a message
    KVR_CMD_LOGIN_LIST = 16,       // KvrGroupId; answer KvrLoginList
    KVR_CMD_LOGIN_RIGHTS = 17,     // a packed KvrLoginParam; answer KvrRightsAnswer
    KVR_CMD_LOGIN_LOG = 18,        // KvrLogRecord; the answer has no payload
    KVR_CMD_LOGIN_RIGHTS_SC = 19,  // a packed KvrLoginParam and certificate; answer KvrSmartCardAnswer
    KVR_CMD_LIST_ALL = 20,         // echoed
    KVR_CMD_LOGIN_LIST_PKI = 21,   // as KVR_CMD_LOGIN_LIST, then u16 length and the enciphered challenge
    KVR_CMD_WINNT_CHECK = 22,      // a packed KvrWinNTCheckParam; the answer holds it unpacked
    KVR_GET_MORE_DATA_CMD = 23,    // KvrMoreDataArea, both ways
};

constexpr uint8_t kKvrService = '4';
constexpr size_t kKvrListedServers = 12;

// What a server of each protocol level understands.
constexpr uint8_t kLevelCredentials = 1;
constexpr uint8_t kLevelExtension = 2;
constexpr uint8_t kLevelTunnel = 3;
constexpr uint8_t kOwnProtocolLevel = kLevelTunnel;

#pragma pack(push, 1)

struct KvrLoginListRecord {
    uint32_t flags;
    char name[KVR_NAME_SIZE];
    uint8_t protocolLevel;
    uint8_t reserved[3];
};

struct KvrLoginList {
    KvrLoginListRecord servers[kKvrListedServers];
};

struct KvrRightsAnswer {
    KvrLoginResult result;
    KvrMoreData extension;
};

struct KvrSmartCardAnswer {
    KvrLoginResult result;
    char gstDomain[KVR_TEXT_SIZE];
    char gstName[KVR_TEXT_SIZE];
    uint32_t checkError;
    uint8_t reserved[64];
    KvrMoreData extension;
};

#pragma pack(pop)

static_assert(sizeof(KvrLoginList) == 480);
static_assert(sizeof(KvrRightsAnswer) == 290);
static_assert(sizeof(KvrSmartCardAnswer) == 1382 && offsetof(KvrSmartCardAnswer, checkError) == 1074);

// The extension is sent only when the request asks for it.
template <class Answer>
constexpr size_t AnswerSize(bool extended) {
    return extended ? sizeof(Answer) : offsetof(Answer, extension);
}

template <class Record>
ByteView BytesOf(const Record& record) {
    static_assert(std::has_unique_object_representations_v<Record>);
    return {reinterpret_cast<const uint8_t*>(&record), sizeof record};
}

// The record at the start of the bytes; what they are too short for is zero.
template <class Record>
Record ReadRecord(ByteView bytes) {
    Record record{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), sizeof record), reinterpret_cast<uint8_t*>(&record));
    return record;
}

// Stores as much of the record as there is room for.
template <class Record>
void WriteRecord(std::span<uint8_t> bytes, const Record& record) {
    std::copy_n(BytesOf(record).begin(), std::min(bytes.size(), sizeof record), bytes.begin());
}

// Gives a text field from outside its terminator.
template <size_t Size>
void Terminate(char (&field)[Size]) {
    field[Size - 1] = '\0';
}

void TerminateTexts(KvrLoginParam& param);

// Stores the head at the start of a packet that is at least as long, with the length that the transport expects.
void WriteHead(std::span<uint8_t> packet, KvrRpcPacket head);

std::vector<uint8_t> KvrMakeRequest(KvrCommand command, ByteView payload);

}  // namespace qov
