// The bits of the flag words that messages carry.
#pragma once

#include <cstdint>

#include "common/basics/flags.h"
#include "qov/qov.h"

namespace qov {

// The first rights word of a hello. All but Write and Read say what the sender's module is able to do.
enum class Right : uint32_t {
    EmptyFolders = 0x1,  // understands FTMSG_FOLDER_BEGIN
    Write = QOV_RIGHT_WRITE,
    Read = QOV_RIGHT_READ,
    SystemCommands = 0x400,  // FTMSG_RUN_EX, FTMSG_DEL, log off, restart, power off and lock
    UserCommands = 0x1000,
    DriveInformation = 0x2000,
};
using Rights = Flags<Right>;

enum class Right2 : uint32_t {
    Run = QOV_RIGHT2_RUN,
    SendMessages = QOV_RIGHT2_SEND_MESSAGE,
    ReceiveMessages = QOV_RIGHT2_RECEIVE_MESSAGE,
    Inventory = QOV_RIGHT2_INVENTORY,
};
using Rights2 = Flags<Right2>;

enum class Feature : uint32_t {
    FileDetails = 0x1,     // questions carry the file's dates, attributes and size
    SpecialFolders = 0x2,  // FTMSG_DRIVES is answered with FTMSG_FOLDERS
};
using Features = Flags<Feature>;

// Of a job, of one of its files, and of the reply to a file.
enum class JobFlag : uint32_t {
    FromHost = 0x2,
    OneWay = 0x4,
    CallerMark = 0x40,  // passed along for the script's creator; the engine ignores it
    Delta = 0x80,
    IncludeHidden = 0x100,
    Subfolders = 0x200,
    DeleteSource = 0x400,
    Purge = 0x800,  // a clone's second job: delete here what the other side lacks
    SkipExisting = 0x1000,
    SkipReadOnly = 0x2000,
    SkipHidden = 0x4000,
    SkipSystem = 0x8000,
    SkipWriteError = 0x10000,
    SkipReadError = 0x20000,
    OverwriteExisting = 0x100000,
    OverwriteReadOnly = 0x200000,
    OverwriteHidden = 0x400000,
    OverwriteSystem = 0x800000,
    TestExistence = 0x1000000,
    UpdateOnly = 0x2000000,
    CompareTimes = 0x4000000,
    CrashRecovery = 0x8000000,
    AcknowledgeRanges = 0x10000000,
};
using JobFlags = Flags<JobFlag>;

// The skip and overwrite rules, which an answer may replace.
constexpr JobFlags kJobRules = JobFlags::fromBits(0xFFF000);
constexpr JobFlags kOverwriteAll = {JobFlag::OverwriteExisting, JobFlag::OverwriteReadOnly, JobFlag::OverwriteHidden,
                                    JobFlag::OverwriteSystem};

// The low bits of the answer to a job's question. Without Retry, Skip or Wait the file is tried with new rules.
enum class AnswerFlag : uint32_t { AllFiles = 0x1, Retry = 0x8, Skip = 0x10, Wait = 0x20 };
using AnswerFlags = Flags<AnswerFlag>;

// The first that is set, in this order, decides how a program's window starts.
enum class RunFlag : uint32_t { Hidden = 0x4, Minimized = 0x1, Maximized = 0x2 };
using RunFlags = Flags<RunFlag>;

// Of FTMSG_DELETE, a pane's dialogue, and of FTMSG_DEL, a script's job.
enum class DeleteFlag : uint32_t {
    Start = 0x1,
    Folder = 0x2,  // of a job: whole trees
    Cancel = 0x4,

    // Answers of the dialogue.
    NewRules = 0x10,  // judge the item again, by the rules of this answer
    Skip = 0x20,      // of a job: go on after a failure
    Delete = 0x40,
    Retry = 0x80,

    // Rules: what may go without a question.
    FullFolders = 0x1000,
    ReadOnlyFiles = 0x2000,
    HiddenFiles = 0x4000,
    SystemFiles = 0x8000,
    Files = 0x10000,
};
using DeleteFlags = Flags<DeleteFlag>;

constexpr DeleteFlags kDeleteRules = DeleteFlags::fromBits(0xFF000);

}  // namespace qov
