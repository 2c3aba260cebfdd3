// The built DLL's export table, and one call of everything in it, found by name as an application would find it.
#include <windows.h>

#include <gmock/gmock.h>

#include <future>
#include <set>
#include <span>

#include "common/basics/owned.h"
#include "qov/browse.h"
#include "qov/editor.h"
#include "qov/memory.h"
#include "qov/options.h"
#include "qov/qov.h"
#include "qov/script.h"
#include "qov/security.h"
#include "qov/window.h"
#include "support/files.h"
#include "support/window_kit.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);

#define EXPORTED(name) Find<decltype(name)>(#name)

namespace qov::test {
namespace {

const std::set<std::string> kExports = {"DllMain",
                                        "QovInit",
                                        "QovSetCallBackMask",
                                        "QovErrorString",
                                        "QovMemoryAlloc",
                                        "QovKeepAlive",
                                        "QovSendCount",
                                        "QovBrowseDialog",
                                        "QovBrowseStamp",
                                        "QovScriptDialog",
                                        "QovOptionsDialog",
                                        "QovOptionsSetGet",
                                        "QovLogDialog",
                                        "QovScriptExecute",
                                        "DIALOGPROC",
                                        "ZWLIsDialogMessage",
                                        "KvrServer",
                                        "UninitKVRData",
                                        "ProcessKvrServerRPC",
                                        "KvrLogin",
                                        "DeleteKVRSession",
                                        "RSACryptoIsPublicKeyValid"};

class Exports : public testing::Test {
protected:
    template <class Record>
    const Record* At(DWORD offset) const {
        return reinterpret_cast<const Record*>(reinterpret_cast<const char*>(dll) + offset);
    }

    template <class Function>
    Function* Find(const char* name) {
        called.insert(name);
        Function* const function = FindProcedure<Function>(dll, name);
        if (!function)
            throw std::runtime_error(std::string(name) + " is not exported");
        return function;
    }

    void CallTheEngine();
    void CallTheScripts();
    void CallTheWindowLibrary();
    void CallTheModelessWindows();
    void CallTheModalWindows();
    void CallTheSecurityServer();

    const HMODULE dll = LoadLibraryA(BuildPath("bin\\qov.dll").c_str());
    const TempDir temp;
    std::set<std::string> called;
};

void Exports::CallTheEngine() {
    EXPECT_TRUE(EXPORTED(DllMain)(dll, DLL_THREAD_ATTACH, nullptr));
    QovInitBlock block{.version = QOV_VERSION, .callbackMask = QOV_MASK_STATUS, .role = QOV_ROLE_GUEST};
    ASSERT_EQ(EXPORTED(QovInit)(&block), QOV_INIT_OK);
    EXPECT_EQ(EXPORTED(QovSetCallBackMask)(0), uint32_t{QOV_MASK_STATUS});
    EXPECT_STREQ(EXPORTED(QovErrorString)(35), "File does not exist");

    const auto* memory = static_cast<const uint8_t*>(EXPORTED(QovMemoryAlloc)(1, QOV_MEMORY_RECORD));
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory[-4], QOV_MEMORY_RECORD);

    EXPORTED(QovKeepAlive)();
    const uint8_t nobody[] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(EXPORTED(QovSendCount)(nobody), QOV_NO_SENDS);
}

// Leaves a log for the viewer.
void Exports::CallTheScripts() {
    const auto execute = EXPORTED(QovScriptExecute);
    auto results = std::async(std::launch::async, [&] {
        const uint32_t id = execute(QOV_SCRIPT_WAIT, "SCRIPT");
        return std::vector{execute(id, ("SET Log=" + temp / "run.log").c_str()), execute(id, "LOGOFF"),
                           execute(id, "SCRIPTEND")};
    });
    ASSERT_TRUE(WaitUntil([&] { return results.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_THAT(results.get(), testing::ElementsAre(0u, 9u, 0u));
}

// A dialog of the application's own, which Esc ends.
void Exports::CallTheWindowLibrary() {
    const struct alignas(DWORD) {
        DLGTEMPLATE frame{.style = WS_POPUP};
        WORD noMenuClassOrCaption[3] = {};
    } empty;
    std::vector<int32_t> events;
    const ZWLEventProc note = [](HWND, int32_t event, uint32_t, uint32_t, void* list) QOV_CALL -> int32_t {
        static_cast<std::vector<int32_t>*>(list)->push_back(event);
        return ZWL_DEFAULT;
    };
    const ZWLDlgRec record{.magic = ZWL_DLG_MAGIC, .proc = note, .userData = &events, .flags = ZWL_DLG_MODELESS};
    const HWND dialog = CreateDialogIndirectParamA(nullptr, &empty.frame, nullptr, EXPORTED(DIALOGPROC),
                                                   reinterpret_cast<LPARAM>(&record));

    MSG escape{.hwnd = dialog, .message = WM_KEYDOWN, .wParam = VK_ESCAPE};
    EXPECT_TRUE(EXPORTED(ZWLIsDialogMessage)(&escape));
    EXPECT_THAT(events, testing::IsSupersetOf({ZWL_EV_INIT, ZWL_EV_COMMAND, ZWL_EV_DESTROY}));
}

void Exports::CallTheModelessWindows() {
    ScriptDialogInfo info{};
    const HWND editor = EXPORTED(QovScriptDialog)(&info);
    ASSERT_TRUE(editor);
    EXPECT_EQ(EXPORTED(QovBrowseStamp)(editor), -1);
    PostMessageA(info.window, info.message, SCRIPT_REQUEST_CLOSE, 0);
    EXPECT_TRUE(WaitUntilClosed(editor));

    const QovBrowseParams params{.localAddress = "QOV-LOCAL", .remoteAddress = "QOV-LOCAL"};
    const HWND fileManager = EXPORTED(QovBrowseDialog)(&params);
    ASSERT_TRUE(fileManager);
    EXPECT_TRUE(WaitUntil([&] { return EXPORTED(QovBrowseStamp)(fileManager) > 0; }));
    PostMessageA(fileManager, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntilClosed(fileManager));
}

void Exports::CallTheModalWindows() {
    QovOptionsExchange exchange{.size = sizeof(QovOptions)};
    EXPECT_EQ(EXPORTED(QovOptionsSetGet)(&exchange, FALSE), 0u);
    EXPECT_EQ(+exchange.version, QOV_VERSION);

    const std::string log = temp / "run.log";
    const auto user = std::async(std::launch::async, [&] {
        Click(WaitForWindow("File Manager - Options"), IDOK);
        PostMessageA(WaitForWindow("QOV Log Viewer - " + log), WM_CLOSE, 0, 0);
    });
    EXPECT_GT(EXPORTED(QovOptionsDialog)(nullptr), 0);
    EXPORTED(QovLogDialog)(nullptr, log.c_str());
}

void Exports::CallTheSecurityServer() {
    KvrSetup setup{};
    EXPECT_EQ(EXPORTED(KvrServer)(&setup), uint32_t{KVR_ERR_INVALID_VERSION});
    KvrLoginRequest request{};
    EXPECT_EQ(EXPORTED(KvrLogin)(&request, KVR_MODE_TRANSPORT), uint32_t{KVR_ERR_INVALID_VERSION});
    EXPORTED(DeleteKVRSession)(1);

    KvrRpcPacket packet{.version = QOV_VERSION};
    uint16_t length = sizeof packet;
    EXPORTED(ProcessKvrServerRPC)(&packet, &length);
    EXPECT_NE(+packet.returnCode, 0u) << "no server runs";
    EXPORTED(UninitKVRData)();
    EXPECT_EQ(EXPORTED(RSACryptoIsPublicKeyValid)("no key"), 0);
}

TEST_F(Exports, AreExactlyTheDocumentedNames) {
    ASSERT_TRUE(dll);
    const auto& headers = At<IMAGE_NT_HEADERS>(At<IMAGE_DOS_HEADER>(0)->e_lfanew)->OptionalHeader;
    const auto& table = *At<IMAGE_EXPORT_DIRECTORY>(headers.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress);
    std::set<std::string> names;
    for (const DWORD name : std::span(At<DWORD>(table.AddressOfNames), table.NumberOfNames))
        names.insert(At<char>(name));
    EXPECT_EQ(names, kExports);
    EXPECT_EQ(table.NumberOfFunctions, kExports.size()) << "something is exported by ordinal only";
}

TEST_F(Exports, EachAnswersACall) {
    ASSERT_NO_FATAL_FAILURE(CallTheEngine());
    CallTheScripts();
    CallTheWindowLibrary();
    CallTheModelessWindows();
    CallTheModalWindows();
    CallTheSecurityServer();
    EXPECT_EQ(called, kExports);
}

}  // namespace
}  // namespace qov::test
