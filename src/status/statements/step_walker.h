// The statements of a script editor's run: its steps in order, each CONNECT block once for every host of its list.
#pragma once

#include <optional>
#include <vector>

#include "script/language/cmd_line.h"
#include "status/run_request.h"
#include "status/statements/host_list.h"
#include "status/statements/run_step.h"

namespace qov {

class StepWalker {
public:
    explicit StepWalker(const ScriptRequest& script);

    RunStep SessRunScriptSteps(RunResult last, bool cancelled);

    // What the latest SET UnloadGuest said.
    bool UnloadGuest() const { return unloadGuest_; }

private:
    struct Line {
        ScriptStepKind kind;
        std::string text;
        size_t end = 0;  // The line after its last descendant.
    };

    enum class Reaction { GoOn, NextHost, Abort };

    struct Block {
        size_t connect = 0;
        CmdLine parsed;
        std::optional<HostList> hosts;
        bool open = false;     // Its host is owed a CONNECTEND.
        bool closing = false;  // That was posted last.
    };

    void Flatten(const std::vector<ScriptStep>& steps);
    Reaction ReactTo(QovResult result) const;
    std::optional<RunStep> EndHost(bool cancelled);
    RunStep Advance();
    RunStep ConnectNextHost();
    void ReadPolicies(const std::string& statement);

    std::optional<std::string> description_;
    std::vector<Line> lines_;
    size_t position_ = 0;
    std::optional<Block> block_;
    bool aborting_ = false;
    RunResult outcome_;  // The failure that ended the run, else the first one that it went on past within a host.

    ErrorPolicy onComError_ = ErrorPolicy::Exit;
    ErrorPolicy onError_ = ErrorPolicy::Exit;
    AtEndAction atEnd_ = AtEndAction::None;
    bool unloadGuest_ = false;
};

}  // namespace qov
