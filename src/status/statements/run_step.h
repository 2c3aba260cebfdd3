// What a run does next, given the result of the statement posted last: that is Ok at the start and after a pause.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log/result.h"

namespace qov {

struct RunResult {
    QovResult result = QovResult::Ok;
    uint32_t exResult = 0;

    bool Failed() const { return result != QovResult::Ok; }
};

struct RunStep {
    enum class Kind { Post, Pause, End };

    static RunStep Post(std::string statement) { return {Kind::Post, std::move(statement)}; }
    static RunStep End(RunResult outcome) { return {Kind::End, {}, outcome}; }

    Kind kind = Kind::End;
    std::string statement;
    RunResult outcome;  // Of the whole run.
};

// The statement that names the run in the log. Nothing in `name` can get out of its quotes.
inline std::string LogDescriptionLine(std::string_view what, std::string_view name) {
    constexpr size_t kLongestName = 160;  // What a line of the log holds.
    std::string safe(name.substr(0, kLongestName));
    std::replace_if(
        safe.begin(), safe.end(), [](unsigned char c) { return c < ' ' || c == '"'; }, '\'');
    return "SET LogDescription=\"" + std::string(what) + " : " + safe + '"';
}

}  // namespace qov
