#include "status/statements/step_walker.h"

#include <utility>

#include "script/language/cmd_parser.h"

namespace qov {
namespace {

bool IsStatement(ScriptStepKind kind) {
    return kind != ScriptStepKind::GlobalSettings && kind != ScriptStepKind::Script &&
           kind != ScriptStepKind::Placeholder;
}

std::optional<HostList> HostsOf(const CmdLine& line) {
    const ConnectMode mode = CmdLineGetKeyword<ConnectMode>(line, SP_Mode).ValueOr(ConnectMode::Phonebook);
    if (CmdLineGetCommandId(line) != SCMD_CONNECT || mode != ConnectMode::CommProfile)
        return std::nullopt;
    return HostList::From(*CmdLineGetString(line, SP_Name));
}

std::string ConnectLine(const CmdLine& step, const std::string& address) {
    std::string line =
        "Connect /Mode=CommProfile /Profile=\"" + *CmdLineGetString(step, SP_Profile) + "\" /Name=\"" + address + '"';
    for (const ScriptParamId id : {SP_GWName, SP_LoginName, SP_LoginPassword, SP_LoginDomain}) {
        if (const auto value = CmdLineGetString(step, id); !value->empty())
            line += " /" + std::string(ScriptParam(id).name) + "=\"" + *value + '"';
    }
    line += *CmdLineGetBool(step, SP_LoginCredentials) ? " /LoginCredentials=Yes" : " /LoginCredentials=No";
    // The block's own settings, such as its direction, hold for each of its hosts.
    for (const CmdLineEntry& entry : step.entries) {
        if (const ScriptParamId id = entry.ref->def->id; id >= SP_AtEnd && id <= SP_TransferTimeout)
            line += " /" + NamedValueText(entry);
    }
    return line;
}

}  // namespace

StepWalker::StepWalker(const ScriptRequest& script) : description_(LogDescriptionLine("Script file", script.fileName)) {
    Flatten(script.steps);
}

void StepWalker::Flatten(const std::vector<ScriptStep>& steps) {
    for (const ScriptStep& step : steps) {
        const size_t index = lines_.size();
        if (IsStatement(step.kind))
            lines_.push_back({step.kind, step.text});
        Flatten(step.children);
        if (IsStatement(step.kind))
            lines_[index].end = lines_.size();
    }
}

StepWalker::Reaction StepWalker::ReactTo(QovResult result) const {
    const auto by = [](ErrorPolicy policy) {
        return policy == ErrorPolicy::NextHost ? Reaction::NextHost : Reaction::Abort;
    };
    switch (result) {
    case QovResult::Ok: return Reaction::GoOn;
    case QovResult::CommError: return by(onComError_);
    case QovResult::IoError: return by(onError_);
    case QovResult::NoReadRight:
    case QovResult::NoWriteRight:
    case QovResult::PathNotFound:
    case QovResult::FileNotFound: return onError_ == ErrorPolicy::NextFile ? Reaction::GoOn : by(onError_);
    default: return Reaction::Abort;
    }
}

RunStep StepWalker::SessRunScriptSteps(RunResult last, bool cancelled) {
    if (cancelled && ReactTo(last.result) != Reaction::Abort)
        last = {QovResult::Cancelled};
    const Reaction reaction = ReactTo(last.result);
    if (reaction == Reaction::Abort) {
        aborting_ = true;
        outcome_ = last;
    } else if (reaction == Reaction::GoOn && last.Failed() && !outcome_.Failed()) {
        outcome_ = last;  // the run goes on past it, but has not succeeded
    }

    if (block_) {
        if (last.result == QovResult::CommError)
            block_->open = false;
        const bool hostIsDone = reaction != Reaction::GoOn || !block_->open || position_ >= lines_[block_->connect].end;
        if (auto step = hostIsDone ? EndHost(cancelled) : std::nullopt)
            return *step;
    }
    if (aborting_)
        return RunStep::End(outcome_);
    if (description_)
        return RunStep::Post(*std::exchange(description_, std::nullopt));
    return Advance();
}

// Nothing once the block is done with.
std::optional<RunStep> StepWalker::EndHost(bool cancelled) {
    if (std::exchange(block_->open, false)) {
        block_->closing = true;
        return RunStep::Post("CONNECTEND");
    }
    // A host that was hung up in good order ends an abort too: the next one still gets its turn.
    if (block_->hosts && block_->hosts->HasMore() && !cancelled && (block_->closing || !aborting_)) {
        aborting_ = false;
        return ConnectNextHost();
    }
    position_ = lines_[block_->connect].end;
    block_.reset();
    return std::nullopt;
}

RunStep StepWalker::Advance() {
    if (position_ == lines_.size()) {
        position_ = 0;
        return atEnd_ == AtEndAction::Restart ? RunStep{RunStep::Kind::Pause} : RunStep::End(outcome_);
    }

    const Line& line = lines_[position_];
    if (line.kind == ScriptStepKind::Connect) {
        const auto parsed = ScriptParseStatement(line.text);
        block_ = Block{position_, *parsed, HostsOf(*parsed)};
        return ConnectNextHost();
    }
    if (line.kind == ScriptStepKind::Set)
        ReadPolicies(line.text);
    ++position_;
    return RunStep::Post(line.text);
}

RunStep StepWalker::ConnectNextHost() {
    Block& block = *block_;
    block.open = true;
    block.closing = false;
    position_ = block.connect + 1;
    if (!block.hosts)
        return RunStep::Post(lines_[block.connect].text);
    const std::optional<std::string> address = block.hosts->Next();
    return address ? RunStep::Post(ConnectLine(block.parsed, *address)) : RunStep::End({QovResult::SyntaxError});
}

void StepWalker::ReadPolicies(const std::string& statement) {
    const auto line = ScriptParseStatement(statement);
    if (CmdLineGetCommandId(*line) != SCMD_SET)
        return;
    onComError_ = CmdLineGetKeyword<ErrorPolicy>(*line, SP_OnComError).ValueOr(onComError_);
    onError_ = CmdLineGetKeyword<ErrorPolicy>(*line, SP_OnError).ValueOr(onError_);
    atEnd_ = CmdLineGetKeyword<AtEndAction>(*line, SP_AtEnd).ValueOr(atEnd_);
    unloadGuest_ = CmdLineGetBool(*line, SP_UnloadGuest).ValueOr(unloadGuest_);
}

}  // namespace qov
