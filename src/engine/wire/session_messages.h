// The messages that open and close sessions and slots. FTMSG_END and FTMSG_HANGUP have no body.
#pragma once

#include <cstdint>
#include <string>

#include "engine/util/compression.h"
#include "engine/wire/fields.h"
#include "engine/wire/message.h"

namespace qov {

enum class SessionKind : uint8_t { None = 0, Browse = 1, CommandManager = 2, Job = 3 };

// The first message of a session, in both directions.
struct FTHelloBody {
    static constexpr FTMsgCode kCode = FTMSG_HELLO;
    static constexpr size_t kReservedSize = 7;

    uint16_t version = QOV_VERSION;
    uint8_t platform = 0;
    SessionKind kind = SessionKind::None;
    Compression compression{};  // asked of the other end
    bool commandManager = false;
    Rights rights;  // in a reply, what the caller may do; in a request, only what it understands
    int32_t timeZoneBias = 0;
    Rights2 rights2;
    uint32_t userContext = 0;
    uint8_t systemDrive = 0;  // 1 is A:
    Features features;
};

template <class Io>
void Marshal(Io& io, FTHelloBody& m) {
    io(m.version, m.platform, m.kind, m.compression, m.commandManager, m.rights, m.timeZoneBias, m.rights2,
       m.userContext, m.systemDrive, m.features);
    io.padding(FTHelloBody::kReservedSize);
}

// What every hello of this module announces.
constexpr Rights kOwnAbilities = {Right::EmptyFolders, Right::SystemCommands, Right::UserCommands};
constexpr Features kOwnFeatures = {Feature::FileDetails, Feature::SpecialFolders};

// A request failed.
struct ResultMsg {
    static constexpr FTMsgCode kCode = FTMSG_RESULT;

    QovResult result = QovResult::Ok;
    uint32_t extended = 0;
    uint32_t request = 0;  // its FTMsgCode
    uint32_t slotId = 0;
};

template <class Io>
void Marshal(Io& io, ResultMsg& m) {
    io(m.result, m.extended, m.request, m.slotId);
}

// Asks the command manager for a slot with a job session at `address`.
struct OpenRequest {
    static constexpr FTMsgCode kCode = FTMSG_OPEN;
    static constexpr size_t kAddressSize = 33;

    std::string address;
    uint32_t scriptNumber = 0;
    Compression compression = Compression::None;
    uint32_t encryption = 0;
};

template <class Io>
void Marshal(Io& io, OpenRequest& m) {
    CommMsgPackText(io, m.address, OpenRequest::kAddressSize);
    io(m.scriptNumber, m.compression, m.encryption);
}

struct OpenReply {
    static constexpr FTMsgCode kCode = FTMSG_OPEN;

    uint32_t slotId = 0;
    FTHelloBody hello;  // the host's
};

template <class Io>
void Marshal(Io& io, OpenReply& m) {
    io(m.slotId, m.hello);
}

// How every job command begins, and all there is to FTMSG_CONTEXT, FTMSG_CANCEL, FTMSG_CANCEL_DONE, FTMSG_RUN_CANCEL,
// FTMSG_DEL_WAIT, FTMSG_LOGOFF, FTMSG_RESTART, FTMSG_POWEROFF and FTMSG_LOCK.
struct SlotMsg {
    uint32_t slotId = 0;
};

template <class Io>
void Marshal(Io& io, SlotMsg& m) {
    io(m.slotId);
}

}  // namespace qov
