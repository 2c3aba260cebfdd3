#include "editor/statements/carry_over.h"

#include <algorithm>

#include "editor/statements/statement_text.h"

namespace qov {
namespace {

constexpr ScriptParamId kConnectControls[] = {
    SP_Host1,         SP_Mode,        SP_Profile,          SP_Name, SP_GWName, SP_LoginName,
    SP_LoginPassword, SP_LoginDomain, SP_LoginCredentials,
};
constexpr ScriptParamId kRunControls[] = {SP_ProgName, SP_Guest, SP_Timeout};
constexpr ScriptParamId kTransferControls[] = {
    SP_Source,
    SP_Target,
    SP_Copy,
    SP_Delta,
    SP_CrashRecovery,
    SP_D,
    SP_S,
    SP_H,
    SP_U,
    SP_OneWay,
    SP_OverwriteExisting,
    SP_OverwriteSystem,
    SP_OverwriteReadOnly,
    SP_OverwriteHidden,
    SP_OnComError,
    SP_OnError,
};

bool HasControl(ScriptCommandId command, ScriptParamId id) {
    switch (command) {
    case SCMD_CONNECT: return std::ranges::count(kConnectControls, id) != 0;
    case SCMD_RUN: return std::ranges::count(kRunControls, id) != 0;
    case SCMD_COPY:
    case SCMD_MOVE:
    case SCMD_SYNC:
    case SCMD_CLONE: return std::ranges::count(kTransferControls, id) != 0;
    default: return true;
    }
}

}  // namespace

std::string WithUneditedParts(std::string built, const CmdLine& original) {
    const CmdLine edited = ParsedOrEmpty(built);
    for (const CmdLineEntry& entry : original.entries) {
        const ScriptParamId id = entry.ref->def->id;
        if (!HasControl(CmdLineGetCommandId(original), id) && !CmdLineFind(edited, id))
            built += " /" + NamedValueText(entry);
    }
    if (!original.comment.empty())
        built += " ;" + original.comment;
    return built;
}

}  // namespace qov
