#include "support/process.h"

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/wait.h"

namespace qov::test {
namespace {

constexpr DWORD kKilled = 0xDEAD;
constexpr DWORD kPipeSize = 64 * 1024;

struct Pipe {
    Pipe() { EXPECT_TRUE(CreatePipe(read.put(), write.put(), nullptr, kPipeSize)); }

    UniqueHandle read;
    UniqueHandle write;
};

HANDLE Inheritable(const UniqueHandle& handle) {
    SetHandleInformation(handle.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return handle.get();
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, std::string_view arguments, std::string_view input,
                           const std::string& folder) {
    // One at a time, or a child would inherit another's pipe and keep it open.
    static Mutex starting;
    const std::scoped_lock lock(starting);

    Pipe in, out;
    if (DWORD written = 0; !input.empty())
        WriteFile(in.write.get(), input.data(), input.size(), &written, nullptr);

    STARTUPINFOA startup{.cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES};
    startup.hStdInput = Inheritable(in.read);
    startup.hStdOutput = startup.hStdError = Inheritable(out.write);
    std::string commandLine = '"' + program + "\" " + std::string(arguments);
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
        ADD_FAILURE() << "Cannot start " << commandLine << ": error " << GetLastError();
    }
    process_.reset(started.hProcess);
    const UniqueHandle mainThread(started.hThread);
    collector_ = std::thread(&ChildProcess::Collect, this, std::move(out.read));
}

ChildProcess::~ChildProcess() {
    Kill();
    const auto ended = [&] {
        const std::scoped_lock lock(mutex_);
        return outputEnded_;
    };
    // A program that the child started may still hold the pipe.
    while (!WaitUntil(ended, std::chrono::milliseconds(100)))
        CancelSynchronousIo(pthread_gethandle(collector_.native_handle()));
    collector_.join();
}

void ChildProcess::Collect(UniqueHandle pipe) {
    char buffer[4096];
    for (DWORD count = 0; ReadFile(pipe.get(), buffer, sizeof buffer, &count, nullptr);) {
        const std::scoped_lock lock(mutex_);
        std::remove_copy(buffer, buffer + count, std::back_inserter(output_), '\r');
    }
    const std::scoped_lock lock(mutex_);
    outputEnded_ = true;
}

bool ChildProcess::Running() const {
    return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

void ChildProcess::Kill() {
    if (Running() && TerminateProcess(process_.get(), kKilled))
        WaitForSingleObject(process_.get(), INFINITE);
}

std::optional<DWORD> ChildProcess::Wait() {
    const bool ended = WaitUntil([&] {
        const std::scoped_lock lock(mutex_);
        return outputEnded_ && !Running();
    });
    DWORD exitCode = 0;
    if (!ended || !GetExitCodeProcess(process_.get(), &exitCode))
        return std::nullopt;
    return exitCode;
}

std::string ChildProcess::Output() const {
    const std::scoped_lock lock(mutex_);
    return output_;
}

std::optional<std::string> ChildProcess::WaitForLine(std::string_view text) const {
    std::optional<std::string> rest;
    std::ignore = WaitUntil([&] {
        const std::scoped_lock lock(mutex_);
        const size_t start = output_.find(text);
        const size_t end = start == output_.npos ? start : output_.find('\n', start + text.size());
        if (end != output_.npos)
            rest = output_.substr(start + text.size(), end - start - text.size());
        return rest || outputEnded_;
    });
    return rest;
}

std::string QovHostPath() {
    return BuildPath("bin\\qovhost.exe");
}

Outcome RunQovHost(std::string_view arguments, std::string_view input, const std::string& folder) {
    ChildProcess host(QovHostPath(), arguments, input, folder);
    const std::optional<DWORD> exitCode = host.Wait();
    EXPECT_TRUE(exitCode) << "qovhost " << arguments << " did not end:\n" << host.Output();
    return {exitCode.value_or(kKilled), host.Output()};
}

HostProcess::HostProcess(std::string_view rights, std::string_view listen, const std::string& program)
    : ChildProcess(program, "serve --listen " + std::string(listen) + " --rights " + std::string(rights)),
      address_(WaitForLine("listening on ").value_or("")) {
    EXPECT_FALSE(address_.empty()) << "qovhost serve did not start:\n" << Output();
}

uint16_t HostProcess::Port() const {
    return static_cast<uint16_t>(std::atoi(address_.c_str() + address_.rfind(':') + 1));
}

}  // namespace qov::test
