#include "status/statements/step_walker.h"

#include <gmock/gmock.h>

#include <map>

namespace qov {
namespace {

using Kind = ScriptStepKind;
using Texts = std::vector<std::string>;

Texts Expand(std::string_view text) {
    Texts hosts;
    for (auto list = HostList::From(text); list && list->HasMore();)
        hosts.push_back(list->Next().value_or("bad"));
    return hosts;
}

ScriptStep Connect(const std::string& name, const std::string& more = "") {
    return {Kind::Connect,
            "CONNECT /Mode=CommProfile /Profile=TCP /Name=\"" + name + '"' + more,
            {{Kind::Copy, "one"}, {Kind::Delete, "two"}}};
}

ScriptStep Settings(const std::string& switches) {
    return {Kind::GlobalSettings, "Global Settings", {{Kind::Set, "SET " + switches}}};
}

struct Walk {
    std::string posted;  // Without the SETs; a connect as its name.
    QovResult result = QovResult::Ok;
};

// The statements whose numbers are in `failures`, counted from 1 as they are listed, end with that result.
Walk RunSteps(std::vector<ScriptStep> steps, std::map<int, QovResult> failures = {}, int cancelAt = 1000) {
    StepWalker walker({"a.kjs", std::move(steps)});
    Walk walk;
    RunResult last;
    for (int count = 0;;) {
        const RunStep step = walker.SessRunScriptSteps(std::exchange(last, {}), count >= cancelAt);
        if (step.kind == RunStep::Kind::End)
            return {walk.posted, step.outcome.result};
        if (step.statement.starts_with("SET"))
            continue;
        std::string text = step.kind == RunStep::Kind::Pause ? "pause" : step.statement;
        if (const size_t name = text.find("/Name=\""); name != text.npos)
            text = text.substr(name + 7, text.find('"', name + 7) - name - 7);
        walk.posted += (count ? " " : "") + (text == "CONNECTEND" ? "end" : text);
        last = {failures[++count]};
    }
}

TEST(StepWalker, HostListsVisitExactlyTheirAddresses) {
    const std::pair<const char*, Texts> cases[] = {
        {"127.0.0.254-127.0.1.1", {"127.0.0.254", "127.0.0.255", "127.0.1.0", "127.0.1.1"}},
        {"1.1.1.1:7-1.1.1.2:8, 2.2.2.2-2.2.2.2:9,3.3.3.3,", {"1.1.1.1:7", "1.1.1.2:7", "2.2.2.2:9", "3.3.3.3"}},
        {"255.255.255.254-255.255.255.255", {"255.255.255.254", "255.255.255.255"}},
        {"1.1.1.2-1.1.1.1", {"bad"}},
        {"1.1.1.1,server,1.1.1.256", {"1.1.1.1", "bad", "bad"}},
        {"server", {}},
        {"1.2.3.4.example", {}},
        {"", {}},
    };
    for (const auto& [text, hosts] : cases)
        EXPECT_EQ(Expand(text), hosts) << text;
}

TEST(StepWalker, PoliciesDecideWhatFollowsAFailure) {
    using enum QovResult;
    struct Case {
        const char* settings;
        std::map<int, QovResult> failures;
        const char* posted;
        QovResult result;
    };
    const Case cases[] = {
        {"OnError=Exit", {}, "1.0.0.1 one two end 1.0.0.2 one two end last", Ok},
        {"OnComError=NextHost", {{1, CommError}}, "1.0.0.1 1.0.0.2 one two end last", Ok},
        {"OnComError=NextHost", {{6, CommError}}, "1.0.0.1 one two end 1.0.0.2 one last", Ok},
        {"OnComError=Exit", {{2, CommError}}, "1.0.0.1 one", CommError},
        {"OnError=NextHost", {{2, IoError}}, "1.0.0.1 one end 1.0.0.2 one two end last", Ok},
        {"OnError=NextFile", {{2, FileNotFound}}, "1.0.0.1 one two end 1.0.0.2 one two end last", FileNotFound},
        // A run that goes on past failures within a host has the first of them as its result.
        {"OnError=NextFile",
         {{2, NoWriteRight}, {7, FileNotFound}},
         "1.0.0.1 one two end 1.0.0.2 one two end last",
         NoWriteRight},
        {"OnError=NextFile", {{6, IoError}}, "1.0.0.1 one two end 1.0.0.2 one end", IoError},
        {"OnError=Exit", {{2, NoWriteRight}}, "1.0.0.1 one end 1.0.0.2 one two end last", NoWriteRight},
        // A failure that is put up with does not hide an earlier one that was not.
        {"OnComError=NextHost", {{2, DiskFull}, {4, CommError}}, "1.0.0.1 one end 1.0.0.2 last", DiskFull},
    };
    for (const Case& each : cases) {
        const Walk walk =
            RunSteps({Settings(each.settings), Connect("1.0.0.1-1.0.0.2"), {Kind::Run, "last"}}, each.failures);
        EXPECT_EQ(walk.posted, each.posted) << each.settings;
        EXPECT_EQ(walk.result, each.result) << each.posted;
    }
}

TEST(StepWalker, EveryConnectStartsAfreshWithItsOwnLoginAndSettings) {
    const std::string login = R"( /LoginName="ann" /LoginPassword="AB12" /LoginDomain="hq" /LoginCredentials=Yes)"
                              " /Copy=H_G /OverwriteExisting=No";
    StepWalker walker({"a\"b.kjs",
                       {Settings("OnComError=NextHost /UnloadGuest=Yes"),
                        Connect("1.0.0.1", login),
                        Connect("2.0.0.1"),
                        {Kind::Connect, "CONNECT book.kjc", {{Kind::Placeholder}}}}});
    const auto next = [&](QovResult last = QovResult::Ok) {
        return walker.SessRunScriptSteps({last}, false).statement;
    };
    EXPECT_EQ(next(), "SET LogDescription=\"Script file : a'b.kjs\"");
    next();
    EXPECT_TRUE(walker.UnloadGuest());
    EXPECT_EQ(next(), R"(Connect /Mode=CommProfile /Profile="TCP" /Name="1.0.0.1")" + login);
    EXPECT_EQ(next(QovResult::CommError),
              R"(Connect /Mode=CommProfile /Profile="TCP" /Name="2.0.0.1" /LoginCredentials=No)");
    EXPECT_EQ(next(QovResult::CommError), "CONNECT book.kjc");
    EXPECT_EQ(next(), "CONNECTEND");
}

TEST(StepWalker, CancelAndBadListsEndTheRunAndRestartRepeatsIt) {
    const Walk cancelled = RunSteps({Connect("1.0.0.1-1.0.0.9")}, {}, 2);
    EXPECT_EQ(cancelled.posted, "1.0.0.1 one end");
    EXPECT_EQ(cancelled.result, QovResult::Cancelled);

    const Walk bad = RunSteps({Connect("1.0.0.1,1.0.0.9-1.0.0.2"), {Kind::Run, "last"}});
    EXPECT_EQ(bad.posted, "1.0.0.1 one two end");
    EXPECT_EQ(bad.result, QovResult::SyntaxError);

    EXPECT_EQ(RunSteps({Settings("AtEnd=Restart"), {Kind::Wait, "wait"}}, {}, 4).posted, "wait pause wait pause");
}

}  // namespace
}  // namespace qov
