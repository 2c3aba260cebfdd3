#include <algorithm>

#include "common/basics/scope_exit.h"
#include "script/runtime/script.h"
#include "script/runtime/transfer_plan.h"

namespace qov {
namespace {

constexpr uint8_t kGuestPane = 0;
constexpr uint8_t kHostPane = 1;
constexpr uint8_t kSecondLocalPane = 2;

void StartJob(Script& script, size_t host, JobStartMsg job) {
    ScriptHostEntry& entry = script.hosts[host];
    job.slotId = entry.sessionId;
    job.flags.set(JobFlag::CallerMark, script.callerFlags.has(ScriptFlag::MarkJobs));
    entry.busy = true;
    entry.transferFlags = job.flags;

    if (script.callerFlags.has(ScriptFlag::KeepSettings)) {
        const uint8_t otherPane = script.callerFlags.has(ScriptFlag::Local) ? kSecondLocalPane : kHostPane;
        const bool fromHost = job.flags.has(JobFlag::FromHost);
        script.stats[host].sourceSide = fromHost ? otherPane : kGuestPane;
        script.stats[host].targetSide = fromHost ? kGuestPane : otherPane;
    }
    script.link.Send(job);
}

void Answer(Script& script, size_t host, AnswerFlags action, JobFlags rules = {}) {
    script.link.Send(AnswerMsg{script.hosts[host].sessionId, action, rules});
}

void ReplaceRules(JobFlags& flags, JobFlags rules) {
    flags = flags.without(kJobRules) | rules;
}

void AskUser(Script& script, size_t host, const FileQuestion& question) {
    ScriptHostStats& stats = script.stats[host];
    const bool aboutSource = question.result.status == QovResult::OpenReadError;
    QuestionState& questions = script.questions;
    ScriptOverwriteDlgProc prompt(question, aboutSource ? stats.sourceName : stats.targetName, questions.rules);
    questions.prompt = &prompt;
    const ScopeExit forget([&] { questions.prompt = nullptr; });

    const int64_t opened = QovTime();
    const ScriptOverwriteDlgProc::Choice choice = prompt.Ask(script.promptOwner);
    stats.promptSeconds += static_cast<uint32_t>(QovTime() - opened);
    // The statement, or the whole script, may have been ended meanwhile.
    if (script.current.awaiting != Awaiting::Jobs || script.current.cancel != CancelState::None)
        return;

    switch (choice) {
    case ScriptOverwriteDlgProc::Choice::CancelTransfer: return ScriptRequestCancel(script);
    case ScriptOverwriteDlgProc::Choice::Skip: return Answer(script, host, AnswerFlag::Skip);
    case ScriptOverwriteDlgProc::Choice::Proceed:
        return question.AsksToOverwrite() ? Answer(script, host, {}, kOverwriteAll)
                                          : Answer(script, host, AnswerFlag::Retry);
    case ScriptOverwriteDlgProc::Choice::NewRules:
        questions.rules = prompt.Rules();
        ReplaceRules(script.settings.current.transferFlags, questions.rules);
        return Answer(script, host, AnswerFlag::AllFiles, questions.rules);
    }
}

void AnswerByPolicy(Script& script, size_t host, const FileQuestion& question) {
    const ErrorPolicy policy = script.settings.current.onError;
    if (policy == ErrorPolicy::None || policy == ErrorPolicy::NextFile)
        return Answer(script, host, AnswerFlag::Skip);

    QuestionState::Retries& retries = script.questions.retries[host];
    if (retries.file != script.stats[host].sourceName)
        retries = {script.stats[host].sourceName};
    if (retries.count++ < RetryCount(policy)) {
        // A timer, not a sleep: the script's thread, and a cancel, go on meanwhile.
        retries.pausing = true;
        return ZWLSetTimer(script.scriptWindow, kFirstRetryTimer + static_cast<int>(host), kRetryPauseMilliseconds);
    }

    script.current.deferred = {QovResult::IoError, question.result.systemError};
    ScriptRequestCancel(script);
}

}  // namespace

void ScriptStartTransfer(Script& script) {
    const CmdLine& line = script.current.line;
    const ScriptCommandId command = script.current.Command();
    TransferSettings& settings = script.settings.current;
    if (!script.callerFlags.has(ScriptFlag::KeepSettings))
        settings = script.settings.host;
    ApplySettings(line, settings);
    if (script.callerFlags.has(ScriptFlag::NoPrompts))
        settings.transferFlags = WithUnattendedRules(settings.transferFlags);

    if (script.hostCount == 0)
        return ScriptPostUser(script, QovResult::LinkState);
    const auto forward = ForwardJob(line, settings);
    if (!forward || ClonesWithoutPurge(command, *forward))
        return ScriptPostUser(script, QovResult::SyntaxError);
    if (NeedsTwoSessions(command) && script.hostCount == 1)
        return ScriptOpenSession(script, settings.encryption2);

    const QovResult allowed = CheckTransferRights(command, *forward, script.managerHello, script.hosts[0].hello);
    if (allowed != QovResult::Ok)
        return ScriptPostUser(script, allowed);

    script.questions = {.rules = settings.transferFlags & kJobRules};
    script.current.pending = {};
    script.current.oneJobMayFindNothing = SyncsOneFile(command, *forward);
    script.current.awaiting = Awaiting::Jobs;
    StartJob(script, 0, *forward);
    if (const auto backward = BackwardJob(command, *forward))
        StartJob(script, 1, *backward);
    ScriptStartRecord(script);
}

void ScriptOnJobResult(Script& script, const JobResult& result) {
    const auto host = ScriptFindHost(script, result.slotId);
    if (script.current.awaiting != Awaiting::Jobs || !host || !std::exchange(script.hosts[*host].busy, false))
        return;

    Outcome& outcome = script.current.pending;
    const bool excused =
        result.result == QovResult::FileNotFound && std::exchange(script.current.oneJobMayFindNothing, false);
    if (outcome.result == QovResult::Ok && !excused)
        outcome = {result.result, result.extended};
    if (std::ranges::any_of(script.hosts, &ScriptHostEntry::busy))
        return;
    ScriptPostUser(script, outcome);
}

void ScriptEndRetryPause(Script& script, size_t host) {
    ZWLKillTimer(script.scriptWindow, kFirstRetryTimer + static_cast<int>(host));
    // A cancel, or the statement's end, has taken the question's place.
    if (!std::exchange(script.questions.retries[host].pausing, false) || script.current.awaiting != Awaiting::Jobs ||
        script.current.cancel != CancelState::None)
        return;
    Answer(script, host, AnswerFlag::Retry);
}

void ScriptOnQuestion(Script& script, const FileQuestion& question) {
    const auto host = ScriptFindHost(script, question.result.slotId);
    if (script.current.awaiting != Awaiting::Jobs || script.current.cancel != CancelState::None || !host)
        return;

    // A job that has not yet heard of the rules chosen at an earlier prompt gets them first.
    JobFlags& jobFlags = script.hosts[*host].transferFlags;
    if ((jobFlags & kJobRules) != script.questions.rules) {
        ReplaceRules(jobFlags, script.questions.rules);
        Answer(script, *host, AnswerFlag::AllFiles, script.questions.rules);
    } else if (script.callerFlags.has(ScriptFlag::NoPrompts)) {
        AnswerByPolicy(script, *host, question);
    } else {
        AskUser(script, *host, question);
    }
}

}  // namespace qov
