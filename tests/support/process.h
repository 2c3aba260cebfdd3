// Other processes in a test: any program, and a serving qovhost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "common/basics/owned.h"
#include "common/basics/sync.h"

namespace qov::test {

// A running program whose standard output and error are collected. It is killed when the object goes.
class ChildProcess {
public:
    // The program's standard input holds `input` and then ends. An empty `folder` is the test's own.
    ChildProcess(const std::string& program, std::string_view arguments, std::string_view input = {},
                 const std::string& folder = {});
    ~ChildProcess();

    HANDLE Handle() const { return process_.get(); }
    bool Running() const;
    void Kill();

    // The exit code, or nothing when the program does not end. Afterwards Output() is complete.
    std::optional<DWORD> Wait();

    // What it printed so far, without carriage returns.
    std::string Output() const;

    // The rest of the first whole line that holds `text`, as soon as there is one.
    std::optional<std::string> WaitForLine(std::string_view text) const;

private:
    void Collect(UniqueHandle pipe);

    UniqueHandle process_;
    std::thread collector_;
    mutable Mutex mutex_;
    std::string output_;
    bool outputEnded_ = false;
};

struct Outcome {
    DWORD exitCode;
    std::string output;
};

std::string QovHostPath();

// Runs qovhost to its end.
Outcome RunQovHost(std::string_view arguments, std::string_view input = {}, const std::string& folder = {});

// "qovhost serve" on a free port of 127.0.0.1, ready for calls.
class HostProcess : public ChildProcess {
public:
    explicit HostProcess(std::string_view rights = "read,write,run", std::string_view listen = "127.0.0.1:0",
                         const std::string& program = QovHostPath());

    // As in "127.0.0.1:7700".
    const std::string& Address() const { return address_; }
    uint16_t Port() const;

private:
    std::string address_;
};

}  // namespace qov::test
