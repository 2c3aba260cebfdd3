// qovhost script: runs a script file, with nobody to ask.
#include <windows.h>

#include <qov/script.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>

#include "commands.h"
#include "message_loop.h"
#include "module.h"
#include "script_run.h"

namespace qovhost {
namespace {

// Where only the low eight bits of an exit code survive, 256 would read as 0, a success.
// RunScript() therefore turns anything higher into 255.
constexpr uint32_t kHighestExitCode = 255;

constexpr const char* kApplicationCommands[] = {"LOGOFF", "RESTART", "POWEROFF", "LOCKWORKSTATION", "USERCMD"};

// Set by Ctrl+C on the main thread and watched by the ScriptRun on the driver thread, hence
// atomic.
std::atomic<bool> interrupted = false;

std::vector<std::string> ReadLines(const std::string& name) {
    std::ifstream file(FullPath(name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        // Trims in place as a C string, so the line is copied up to its new end. Blank lines stay
        // in the list, since RunLines() derives line numbers from the index.
        PxrTrim(line.data());
        lines.emplace_back(line.c_str());
    }
    // A file that did not open never reaches its end, so this one check covers both that and a
    // read that broke off. An empty file passes, with no lines.
    if (!file.eof())
        throw Failure("cannot read " + name);
    return lines;
}

std::string SystemErrorText(DWORD error) {
    char text[256] = {};
    // Messages with inserts are left unfilled, as there are no arguments for them, and line breaks
    // become blanks to keep the error on one line. If no text is found, the buffer stays empty and
    // the number is shown.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK, nullptr,
                   error, 0, text, sizeof text, nullptr);
    PxrTrim(text);
    return text[0] != '\0' ? text : "system error " + std::to_string(error);
}

// These the Host hands to its application, whose answer, when it is not 0, comes back as the extended code.
bool IsAskedOfHostApplication(const std::string& statement) {
    return std::ranges::any_of(kApplicationCommands, [&](const char* word) { return StartsWithWord(statement, word); });
}

// The meaning of exError depends on the result: a system error, an application's answer or a
// transport status.
std::string Explain(const std::string& statement, uint32_t result, uint32_t exError) {
    const std::string text = QovErrorString(result);
    switch (result) {
    case kNotCommandManager: return "That address does not take scripts";
    case kLinkState: return "Not connected, or connected already";
    case kIoError:
        if (exError == 0)
            return text;
        // Has to come before the system's text. When a Host run by this program refuses LOGOFF
        // with 0x11, the line says "answered 17" and not what system error 17 means.
        if (IsAskedOfHostApplication(statement))
            return text + ": the Host's application answered " + std::to_string(exError);
        return text + ": " + SystemErrorText(exError);
    case kCommError:
        return text + ": " + (exError == ERROR_FILE_NOT_FOUND ? "no such phonebook file" : PxrStatusText(exError));
    default: return text;
    }
}

uint32_t RunLines(ScriptRun& run, const std::string& name, const std::vector<std::string>& lines) {
    for (size_t index = 0; index < lines.size() && !StartsWithWord(lines[index], "SCRIPTEND"); ++index) {
        if (StartsWithWord(lines[index], "SCRIPT"))
            continue;
        if (const uint32_t result = run.Execute(lines[index]); result != kOk) {
            std::fprintf(stderr, "%s:%zu: %s (%u)\n", name.c_str(), index + 1,
                         Explain(lines[index], result, run.Slot().exError).c_str(), result);
            return result;
        }
    }
    return kOk;
}

// The exit code.
int RunScript(const std::string& name, const std::vector<std::string>& lines) {
    ScriptRun run(interrupted);
    const uint32_t result = RunLines(run, name, lines);
    // Called after a failed statement too, so that the log is still finished. The statement's own
    // code then wins over the log's.
    const uint32_t logResult = run.End();
    if (logResult == QOV_SCRIPT_UNREACHABLE)
        std::fprintf(stderr, "%s: whether the log was written is unknown (%u)\n", name.c_str(), logResult);
    else if (logResult != kOk)
        std::fprintf(stderr, "%s: %s (%u)\n", name.c_str(), QovErrorString(logResult), logResult);
    return static_cast<int>(std::min<uint32_t>(result != kOk ? result : logResult, kHighestExitCode));
}

}  // namespace

int Script(Arguments& arguments) {
    const std::string name = arguments.RequiredOperand("FILE");
    arguments.Finish();
    const std::vector<std::string> lines = ReadLines(name);

    StartModule({});
    // A second Ctrl+C no longer waits for the host.
    OnInterrupt([] {
        if (interrupted.exchange(true))
            TerminateProcess(GetCurrentProcess(), kCancelled);
    });

    std::exception_ptr failure;
    // The script runs on a second thread because the main thread has to keep dispatching the
    // module's messages. A Quit() that comes before the loop starts is not lost, as it waits in
    // the queue.
    std::thread driver([&] {
        try {
            Quit(RunScript(name, lines));
        } catch (...) {
            // An exception leaving a thread would end the process, so it is carried over to the
            // main thread. Quit(0) only stops the loop; its code is dropped when the exception is
            // thrown again.
            failure = std::current_exception();
            Quit(0);
        }
    });
    const int exitCode = RunMessageLoop();
    // After the join, `failure` can be read without a lock. Rethrowing waits until the hang-ups
    // are done, so a failed run gets its goodbye out as well.
    driver.join();
    AwaitHangUps();
    if (failure)
        std::rethrow_exception(failure);
    return exitCode;
}

}  // namespace qovhost
