#include "engine/app/posters.h"
#include "engine/app/validators.h"
#include "engine/files/file.h"
#include "engine/util/path.h"
#include "engine/util/text.h"
#include "script/runtime/local_clock.h"
#include "script/runtime/script.h"

namespace qov {
namespace {

constexpr std::string_view kInventoryComplete = "GET_INVENTORY=SI_COMPLETE";

bool IsSet(const CmdLine& line, ScriptParamId id) {
    return CmdLineGetBool(line, id).ValueOr(false);
}

// Ends the statement, and is false, unless a host is connected and has granted the right.
bool RequireHost(Script& script, Rights needed = {}, QovResult refusal = QovResult::NotSupported) {
    if (script.hostCount != 0 && script.hosts[0].hello.rights.has(needed))
        return true;
    ScriptPostUser(script, script.hostCount == 0 ? QovResult::LinkState : refusal);
    return false;
}

template <class... Message>
void Request(Script& script, FTMsgCode reply, const Message&... message) {
    script.current.awaiting = Awaiting::Reply;
    script.current.replyCode = reply;
    if (!script.link.Send(message...))
        ScriptPostUser(script, QovResult::SyntaxError);
}

void AwaitLocalJob(Script& script, DWORD startError) {
    script.current.awaiting = Awaiting::LocalJob;
    if (startError != ERROR_SUCCESS)
        ScriptPostUser(script, QovResult::IoError, startError);
}

RunFlags ToRunFlags(RunModeKeyword mode) {
    switch (mode) {
    case RunModeKeyword::Minimized: return RunFlag::Minimized;
    case RunModeKeyword::Maximized: return RunFlag::Maximized;
    case RunModeKeyword::Hidden: return RunFlag::Hidden;
    default: return {};
    }
}

// Of several, the first in this order counts.
SourceListMode BrowseMode(const CmdLine& line) {
    if (IsSet(line, SP_Drives))
        return SourceListMode::Drives;
    if (IsSet(line, SP_End))
        return SourceListMode::End;
    return IsSet(line, SP_Next) && !IsSet(line, SP_First) ? SourceListMode::Next : SourceListMode::First;
}

DeleteFlags ToDeleteFlags(const CmdLine& line) {
    return DeleteFlags{DeleteFlag::Files, DeleteFlag::Skip}
        .set({DeleteFlag::Folder, DeleteFlag::FullFolders}, IsSet(line, SP_S))
        .set({DeleteFlag::HiddenFiles, DeleteFlag::SystemFiles}, IsSet(line, SP_H))
        .set(DeleteFlag::ReadOnlyFiles, IsSet(line, SP_F));
}

// Tells the application that the host's inventory has arrived in this file.
QovResult HandOverInventory(const ConnectTarget& from, std::string_view name) {
    const auto path = QovExpandEnv(QovStrTrim(name));
    File file;
    if (!path || path->empty() || KJFileOpenShared(*path, file, FileAccess::Read, kOwnIdentity) != ERROR_SUCCESS)
        return QovResult::SyntaxError;
    KJFileClose(file);
    PostUserCommand(from.host, from.gateway, from.profile, *path);
    return QovResult::Ok;
}

}  // namespace

void ScriptSet(Script& script) {
    ApplySet(script.current.line, script.settings);
    if (script.callerFlags.has(ScriptFlag::KeepSettings))
        script.settings.current = script.settings.host;
    ScriptPostUser(script, QovResult::Ok);
}

void ScriptWait(Script& script) {
    const auto deadline = WaitDeadline(script.current.line, LocalNow());
    if (!deadline)
        return ScriptPostUser(script, QovResult::SyntaxError);
    script.current.deadline = *deadline;
    script.current.awaiting = Awaiting::Deadline;
    ScriptStartRecord(script);
}

void ScriptRun(Script& script) {
    ScriptStartRecord(script);
    const CmdLine& line = script.current.line;
    const QovRunRequest request{
        .slotId = script.hosts[0].sessionId,
        .flags = ToRunFlags(CmdLineGetKeyword<RunModeKeyword>(line, SP_RunMode).ValueOr(RunModeKeyword::None)),
        .guest = IsSet(line, SP_Guest),
        .timeout = CmdLineGetInt(line, SP_Timeout).ValueOr(QovRunRequest::kNoWait),
        .program = *CmdLineGetString(line, SP_ProgName)};

    if (request.guest)
        AwaitLocalJob(script, script.runJob.QovRunProgram(request, kOwnIdentity, PostJobDoneTo(script.scriptWindow)));
    else if (script.hosts[0].hello.rights.has(Right::SystemCommands))
        Request(script, FTMSG_RUN_DONE, request);
    else if (RequireHost(script, Right::Write, QovResult::NoWriteRight) &&
             RequireHost(script, Right::Read, QovResult::NoReadRight))
        Request(script, FTMSG_RUN_DONE, PlainRunRequest{request});
}

void ScriptBrowse(Script& script) {
    if (!RequireHost(script))
        return;
    const CmdLine& line = script.current.line;
    const SourceListRequest request{script.hosts[0].sessionId, IsSet(line, SP_BrowseGuest), BrowseMode(line),
                                    *CmdLineGetString(line, SP_Dir)};
    if (!(request.local ? script.managerHello : script.hosts[0].hello).rights.has(Right::Read))
        return ScriptPostUser(script, QovResult::NoReadRight);
    if (request.path.empty() == (request.mode == SourceListMode::First))
        return ScriptPostUser(script, QovResult::SyntaxError);
    Request(script, FTMSG_SOURCE_LIST_REPLY, request);
}

void ScriptDelete(Script& script) {
    ScriptStartRecord(script);
    const CmdLine& line = script.current.line;
    const ScriptHostEntry& host = script.hosts[0];
    const DelRequest request{host.sessionId, ToDeleteFlags(line), *CmdLineGetString(line, SP_Source)};
    if (IsSet(line, SP_Guest)) {
        return AwaitLocalJob(script, script.deleteJob.QovStartDeleteJob(request, kOwnIdentity, script.link.Peer(),
                                                                        PostJobDoneTo(script.scriptWindow)));
    }

    const Rights needed = InventoryValidateDelete(host.hello.rights2, request.path) ? Rights{} : Right::Write;
    if (RequireHost(script, Right::SystemCommands) && RequireHost(script, needed, QovResult::NoWriteRight))
        Request(script, FTMSG_DEL_DONE, request);
}

void ScriptSystemCommand(Script& script, FTMsgCode request, FTMsgCode reply) {
    ScriptStartRecord(script);
    if (RequireHost(script, Right::SystemCommands))
        Request(script, reply, request, SlotMsg{script.hosts[0].sessionId});
}

void ScriptUserCommand(Script& script) {
    ScriptStartRecord(script);
    if (!RequireHost(script, Right::UserCommands))
        return;

    const std::string command = *CmdLineGetString(script.current.line, SP_Source);
    const size_t inventory = QovStrUpr(command).find(kInventoryComplete);
    if (inventory == std::string::npos)
        return Request(script, FTMSG_USER_COMMAND_DONE, UserCommandMsg{script.hosts[0].sessionId, command});
    const std::string_view file = std::string_view(command).substr(inventory + kInventoryComplete.size());
    ScriptPostUser(script, HandOverInventory(script.connection.target, file));
}

void ScriptOnReply(Script& script, const CommMsg& reply) {
    const Statement& statement = script.current;
    if (statement.awaiting != Awaiting::Reply || statement.replyCode != reply.code)
        return;

    if (reply.code == FTMSG_SOURCE_LIST_REPLY) {
        script.browseResult.emplace(reply.body.begin(), reply.body.end());
        const auto list = reply.As<SourceListReply>();
        return ScriptPostUser(script, list.status, list.status == QovResult::Ok ? 0 : list.systemError);
    }
    // When a command ends just as its cancel is on the way, the host answers both; the second answer may come late.
    const auto done = reply.As<JobResult>();
    if (done.result != QovResult::Cancelled || statement.cancel == CancelState::Sent)
        ScriptPostUser(script, done.result, done.extended);
}

}  // namespace qov
