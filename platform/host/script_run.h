// One script of the module, driven from a thread other than the one that it runs on.
#pragma once

#include <windows.h>

#include <qov/script.h>

#include <atomic>
#include <memory>
#include <string>

namespace qovhost {

// The results of statements that those who run them look at.
enum StatementResult : uint32_t {
    kOk = 0,
    kSyntaxError = 1,
    kCancelled = 5,
    kNotCommandManager = 7,
    kLinkState = 9,
    kIoError = 80,
    kCommError = 81,
};

class ScriptRun {
public:
    // `interrupted` cancels the running statement, and refuses the next ones.
    explicit ScriptRun(const std::atomic<bool>& interrupted);
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;
    ~ScriptRun() { End(); }

    // The result of writing the log.
    uint32_t End();

    // The statement's result, once it has ended.
    uint32_t Execute(const std::string& statement);

    const ScriptSlot& Slot() const { return *reinterpret_cast<const ScriptSlot*>(id_); }

private:
    uint32_t Await();

    const std::atomic<bool>& interrupted_;
    uint32_t id_;
    std::unique_ptr<void, decltype(&CloseHandle)> done_{nullptr, CloseHandle};
};

// Whether the line's first word is this one, in any case.
bool StartsWithWord(const std::string& line, const char* word);

}  // namespace qovhost
