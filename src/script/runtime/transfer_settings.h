// What SET, and the switches of CONNECT and of the transfer statements, change.
#pragma once

#include <string>

#include "engine/util/compression.h"
#include "engine/wire/flags.h"
#include "script/language/cmd_line.h"

namespace qov {

struct TransferSettings {
    ErrorPolicy onError = ErrorPolicy::Exit;
    ErrorPolicy onComError = ErrorPolicy::Exit;
    Compression compression = Compression::Low;
    uint32_t encryption1 = 0;
    uint32_t encryption2 = 0;
    JobFlags transferFlags = {JobFlag::Delta, JobFlag::CrashRecovery};
};

struct LogSettings {
    std::string name;  // empty, "NONE" and "NULL" name no file
    std::string description;
    bool append = false;
};

// Each starts as a copy of the one before it, and SET changes all four.
struct ScriptSettings {
    TransferSettings script;
    TransferSettings block;    // from the start of a link
    TransferSettings host;     // with the switches of the CONNECT
    TransferSettings current;  // with those of the transfer
    LogSettings log;
};

// Lays the line's values over the settings. /S, /H, /U and /OneWay belong to one statement: absent, they are cleared.
void ApplySettings(const CmdLine& line, TransferSettings& settings);

// Only the compression and the encryption.
void ApplyLinkSettings(const CmdLine& line, TransferSettings& settings);

// What SET does. No other statement changes the log's settings.
void ApplySet(const CmdLine& line, ScriptSettings& settings);

}  // namespace qov
