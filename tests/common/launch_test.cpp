#include "common/launch/launch.h"

#include <gmock/gmock.h>

#include "common/basics/strings.h"
#include "common/launch/binding.h"
#include "common/launch/std_handles.h"
#include "common/security/acl_apply.h"
#include "common/security/sids.h"
#include "support/files.h"
#include "support/wait.h"

namespace qov {
namespace {

using testing::EndsWith;
using testing::StartsWith;

class Launch : public testing::Test {
protected:
    std::string Install(std::string_view name) const {
        return folder.Write(name, test::ReadWholeFile(test::BuildPath("tests\\launch_child.exe")).value());
    }

    // What the child saw: "command line|folder".
    std::string Run(KJLaunchRequest request, const KJExecBinding& binding = ProcessExecBinding()) const {
        DeleteFileA((folder / "my tools\\report.txt").c_str());
        request.flags |= KJ_LAUNCH_KEEP_PROCESS;
        KJLaunchResult result;
        if (const DWORD error = LaunchThrough(binding, request, &result))
            return Format("error %lu", error);
        EXPECT_EQ(WaitForSingleObject(result.process.get(), test::kPatience.count() * 1000), WAIT_OBJECT_0);
        return folder.Read("my tools\\report.txt").value_or("no report");
    }

    const test::TempDir folder;
    const std::string tools = folder / "my tools";
    const std::string program = Install("my tools\\a child.exe");
    const std::string quoted = '"' + program + '"';
};

TEST_F(Launch, StartsProgramsWithBlanksInTheirPathOnBothFamilies) {
    Install("my.exe");  // what a command line split at its first blank would start
    for (const KJExecBinding& binding : {ProcessExecBinding(), KJExecBind({.version = kWindows40, .win9x = true})}) {
        EXPECT_EQ(Run({.commandLine = program, .directory = tools + "\\"}, binding), quoted + "|" + tools);
        EXPECT_EQ(Run({.commandLine = "a child.exe", .directory = tools}, binding), quoted + "|" + tools);
        EXPECT_THAT(Run({.application = program, .commandLine = "\xEF\xBB\xBFzo\xC3\xA9"}, binding),
                    StartsWith(quoted + " zo\xE9|"));
    }
    EXPECT_THAT(Run({.application = program, .commandLine = "x y", .flags = KJ_LAUNCH_NO_QUOTE}), StartsWith("x y|"));
    EXPECT_THAT(Run({.application = program, .directory = "\\"}), EndsWith(":\\"));
    EXPECT_THAT(Run({.application = program, .commandLine = "z", .flags = KJ_LAUNCH_SHELL}),
                StartsWith(quoted + " z|"));
}

TEST_F(Launch, RefusesWithoutStartingAnything) {
    const std::pair<KJLaunchRequest, DWORD> cases[] = {
        {{.commandLine = tools + "\\missing.exe"}, ERROR_FILE_NOT_FOUND},
        {{.userContext = 3, .application = program}, ERROR_INVALID_HANDLE},
        {{.commandLine = "\xEF\xBB\xBF"}, ERROR_INVALID_PARAMETER},
        {{.application = program, .commandLine = "\xEF\xBB\xBF\xC3"}, ERROR_NO_UNICODE_TRANSLATION},
        {{.application = program, .flags = KJ_LAUNCH_RESOLVE}, ERROR_INVALID_PARAMETER},
        {{.commandLine = program, .flags = KJ_LAUNCH_RESOLVE | KJ_LAUNCH_SHELL}, ERROR_INVALID_PARAMETER},
        {{.application = program, .verb = "open", .flags = KJ_LAUNCH_STD_HANDLES}, ERROR_INVALID_PARAMETER},
    };
    const UINT errorMode = GetErrorMode();
    for (const auto& [request, error] : cases) {
        KJLaunchResult result{.processId = 1};
        const DWORD returned = KJLaunchProcess(request, &result);
        EXPECT_EQ(std::pair(returned, GetLastError()), std::pair(error, error));
        EXPECT_EQ(result.processId, 0u);
    }
    EXPECT_EQ(GetErrorMode(), errorMode);
    EXPECT_EQ(Impersonation(2).Error(), DWORD{ERROR_SUCCESS});
    EXPECT_EQ(Impersonation(3).Error(), DWORD{ERROR_INVALID_HANDLE});
}

TEST_F(Launch, ResolvesABareNameToAProgramOrADocument) {
    folder.Write("my tools\\a child.bat", "exit 1");
    EXPECT_EQ(Run({.commandLine = "a child", .directory = tools, .flags = KJ_LAUNCH_RESOLVE}),
              '"' + tools + "\\a child.EXE\"|" + tools);

    static std::wstring opened;
    KJExecBinding binding = ProcessExecBinding();
    binding.shellExecuteW = [](SHELLEXECUTEINFOW* info) WINAPI -> BOOL {
        opened = std::wstring(info->lpVerb) + L' ' + info->lpFile;
        EXPECT_EQ(info->fMask, 0x800540u);
        EXPECT_EQ(info->nShow, SW_SHOWNORMAL);
        EXPECT_EQ(info->lpParameters, nullptr);
        return FALSE;
    };
    folder.Write("my tools\\notes.txt", "");
    EXPECT_EQ(
        Run({.commandLine = "notes.txt", .directory = tools, .verb = "print", .flags = KJ_LAUNCH_RESOLVE}, binding),
        "error 1287");
    EXPECT_THAT(opened, testing::AllOf(StartsWith(L"print C:"), EndsWith(L"\\my tools\\notes.txt")));
}

TEST_F(Launch, KeepsTheHandleOnlyOnRequestAndLetsAnyoneWait) {
    KJLaunchResult result;
    ASSERT_EQ(KJLaunchProcess({.application = program}, &result), DWORD{ERROR_SUCCESS});
    EXPECT_TRUE(!result.process && result.processId != 0 && result.threadId != 0);

    ASSERT_EQ(KJLaunchProcess({.application = program, .flags = KJ_LAUNCH_KEEP_PROCESS}, &result),
              DWORD{ERROR_SUCCESS});
    KJAclEdit edit;
    KJAclAddSid(edit, kEveryoneSid, SYNCHRONIZE, 0);
    EXPECT_EQ(KJAclApply(edit, result.process.get()), KJAclResult::Unchanged);
    EXPECT_TRUE(test::WaitUntil([&] { return DeleteFileA(program.c_str()); }));
}

TEST_F(Launch, HandsOverStandardHandlesAndRestoresItsOwn) {
    const HANDLE ownOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    UniqueHandle file(CreateFileA((folder / "log").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    const unsigned long number = HandleToULong(file.get());
    Run({.application = program,
         .verb = Format("FFFFFFFFFFFFFFFF %016lX %016lx", number, number),
         .flags = KJ_LAUNCH_STD_HANDLES});
    file.reset();
    EXPECT_EQ(folder.Read("log"), "outerr");
    EXPECT_EQ(GetStdHandle(STD_OUTPUT_HANDLE), ownOutput);

    const std::string rest = " 00000000FFFFFFFF 0000000000000000";
    EXPECT_EQ(KJLaunchParseStdHandles("FFFFFFFF80000004" + rest), StdHandles{ULongToHandle(0x80000004)});
    for (const std::string field : {"0000000100000004", "00000000000000G4", "00000000000000004"})
        EXPECT_FALSE(KJLaunchParseStdHandles(field + rest)) << field;
}

}  // namespace
}  // namespace qov
