// What a running script tells whoever shows it. All calls come on the script's thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/log/log_record.h"

namespace qov {

class ScriptObserver {
public:
    // Every record as it happens, block reports included, after the statistics have taken it in. `host` indexes the
    // context's hosts and stats; a statement's own records have none.
    virtual void OnRecord(const LogRecord&, std::optional<size_t> /*host*/) {}

    // A record has entered the log, for the history. Those of one file come together, when the file is done with.
    virtual void OnLogged(const LogRecord&, std::string_view /*line*/) {}

    // What was logged earlier, just before the first OnLogged after logTreePending was set.
    virtual void OnReplayed(const LogRecord&, std::string_view /*line*/) {}

    // Once a second.
    virtual void OnTick() {}

    // A text in place of the current statement, such as "Canceling transfer, please wait."
    virtual void OnNotice(std::string_view) {}

    // The application has connected or hung up, perhaps in windows of its own: time to come to the front again.
    virtual void OnApplicationAnswered() {}

    // A connection was made at the second or a later attempt, so the overall progress starts again.
    virtual void OnReconnected() {}

protected:
    ~ScriptObserver() = default;
};

}  // namespace qov
