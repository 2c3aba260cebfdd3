// The hello with which a caller opens a session.
#pragma once

#include "engine/files/file_time.h"
#include "engine/files/volumes.h"
#include "engine/wire/message_sink.h"
#include "engine/wire/session_messages.h"
#include "zwl/system.h"

namespace qov {

// `level` is the compression asked of the other end.
inline FTHelloBody CommMsgHelloInit(SessionKind kind, Compression level) {
    return {.platform = zwlSysInfo.platform,
            .kind = kind,
            .compression = level,
            .rights = kOwnAbilities,
            .timeZoneBias = KJTimeZoneBias(),
            .systemDrive = KJSystemDrive(kOwnIdentity),
            .features = kOwnFeatures};
}

inline void CommObjSendHello(MessageSink& link, SessionKind kind, Compression level) {
    link.Send(CommMsgHelloInit(kind, level));
}

}  // namespace qov
