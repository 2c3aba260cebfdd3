// "qovhost serve" and "qovhost script" with the module linked in, so that its file operations can follow a fault plan.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "engine/files/file_hook.h"
#include "host/commands.h"
#include "host/message_loop.h"
#include "module/start.h"
#include "soak/fault_plan.h"

namespace qov::test {
namespace {

constexpr UINT kKilled = 0xDEAD;

bool IsAnyOf(FileOperation operation, std::initializer_list<FileOperation> operations) {
    return std::ranges::find(operations, operation) != operations.end();
}

bool Concerns(Fault fault, FileOperation operation) {
    using enum FileOperation;
    switch (fault) {
    case Fault::Killed:
    case Fault::OneError: return true;
    case Fault::DiskFull: return IsAnyOf(operation, {Create, Write, Flush, CreateFolder});
    case Fault::Unreadable: return operation == Read;
    case Fault::Shrinks:
    case Fault::Vanishes: return IsAnyOf(operation, {Open, Read, LookUp});
    default: return false;
    }
}

// As another program would: it fails while the module keeps writers out.
bool CutToAThird(const char* path) {
    const UniqueHandle file(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    // A file of 4096 bytes is left with 1365. One under 3 bytes would be cut at 0, which the
    // comparison turns down, so it stays as it is and does not count as struck.
    return file && SetFilePointer(file.get(), GetFileSize(file.get(), nullptr) / 3, nullptr, FILE_BEGIN) > 0 &&
           SetEndOfFile(file.get());
}

void KillAfter(std::chrono::microseconds lag) {
    // The lag is copied in, because KillAfter returns while the detached thread still spins. With
    // no lag the calling thread ends the process here, before its operation is done.
    const auto kill = [lag] {
        // The system's sleeps are too coarse.
        for (const auto end = std::chrono::steady_clock::now() + lag; std::chrono::steady_clock::now() < end;)
            YieldProcessor();
        TerminateProcess(GetCurrentProcess(), kKilled);
    };
    lag.count() == 0 ? kill() : std::thread(kill).detach();
}

class PlannedFaults final : public FileHook {
    DWORD Before(FileOperation operation, std::string_view path, size_t& length) override {
        FaultPlan& plan = SharedFaultPlan();
        const Fault fault = plan.fault;
        if (!Concerns(fault, operation) || !path.starts_with(plan.path))
            return ERROR_SUCCESS;
        // The old value decides: from 2, the calls see 2, 1 and 0, and the third one strikes.
        // Below 0 just the lasting faults go on.
        const int32_t left = plan.countdown--;
        const bool lasts = fault == Fault::DiskFull || fault == Fault::Unreadable;
        if (left > 0 || (left < 0 && !lasts))
            return ERROR_SUCCESS;

        if (fault == Fault::Shrinks || fault == Fault::Vanishes) {
            // For these faults the plan's path has to name one file. The operation goes ahead and
            // meets the changed file; struck becomes false if the change failed.
            plan.struck = fault == Fault::Shrinks ? CutToAThird(plan.path) : DeleteFileA(plan.path);
            return ERROR_SUCCESS;
        }
        plan.struck = true;
        if (fault == Fault::Killed) {
            KillAfter(std::chrono::microseconds(plan.lag));
            return ERROR_SUCCESS;
        }
        plan.struckAttributes = operation == FileOperation::SetAttributes;
        // A lasting fault first lets half through, 4096 bytes becoming 2048, so that a short read
        // or write is met too; from then on it returns the error. A length of 0 or 1 fails at
        // once.
        if (lasts && left == 0 && length > 1) {
            length /= 2;
            return ERROR_SUCCESS;
        }
        return fault == Fault::DiskFull ? ERROR_DISK_FULL : ERROR_IO_DEVICE;
    }
};

constinit PlannedFaults faults;

}  // namespace
}  // namespace qov::test

int main(int argc, char** argv) {
    qov::QovProcessAttach(GetModuleHandleA(nullptr));
    qov::SetFileHook(&qov::test::faults);
    qovhost::ClaimMainThread();
    // Skips the program's name and the command, so at least two arguments are needed.
    qovhost::Arguments arguments(std::span(argv, argc).subspan(2));
    return std::string_view(argv[1]) == "serve" ? qovhost::Serve(arguments) : qovhost::Script(arguments);
}
