// What the command sheet shows, and what it stands for: a COPY, MOVE, SYNC or CLONE statement, or the script's SET
// lines.
#pragma once

#include <string>
#include <vector>

#include "editor/statements/date_time.h"
#include "script/language/cmd_line.h"

namespace qov {

struct TransferForm {
    ScriptCommandId command = SCMD_GLOBAL;
    bool fromGuest = false;
    bool delta = false;
    bool crashRecovery = false;
    bool overwriteExisting = false;
    bool overwriteSystem = false;
    bool overwriteReadOnly = false;
    bool overwriteHidden = false;
    ErrorPolicy onComError = ErrorPolicy::None;  // None: nothing is chosen, and nothing written
    ErrorPolicy onError = ErrorPolicy::None;

    // Only for a statement.
    std::string source;
    std::string target;
    bool onlyNewer = false;
    ScriptDate newerThan;
    bool subfolders = false;
    bool hidden = false;
    bool onlyIfExists = false;
    bool oneWay = false;

    // Only for the global settings.
    bool restartAtEnd = false;
    bool unloadGuest = false;
    bool log = false;
    bool logAppend = false;
    std::string logFile;

    bool operator==(const TransferForm&) const = default;
};

// What the statement leaves out comes from the global settings. An empty statement gives the form of those settings.
TransferForm ReadTransferForm(const CmdLine& statement, const CmdLine& globals);

bool NewerThanInvalid(const TransferForm& form);

// The statement carries only what differs from the global settings. Both paths must fit in quotes.
std::string ScriptBuildTransferLine(const TransferForm& form, const CmdLine& globals);

std::vector<std::string> ScriptBuildSetLines(const TransferForm& form);

// The SET lines that show the global settings, in the order of the tree.
std::vector<std::string> GlobalSettingLines(const CmdLine& globals);

}  // namespace qov
