#include <chrono>

#include "editor_fixture.h"
#include "engine/log/log_record.h"

namespace qov::test {
namespace {

std::string LogOf(uint32_t version, const std::string& statement) {
    const LogRecord records[] = {{.type = LogType::LogVersion, .exError = version},
                                 {.type = LogType::LogWriteOpen, .text = "Script file : nightly.kjs"},
                                 {.type = LogType::Set, .text = "SET Delta=Yes"},
                                 {.type = LogType::Call, .text = "CONNECT office.kjc"},
                                 {.type = LogType::Delete, .text = statement},
                                 {.type = LogType::DeleteEnd, .error = QovResult::NoWriteRight},
                                 {.type = LogType::CallEnd},
                                 {.type = LogType::LogWriteClose}};
    std::string log;
    for (const LogRecord& record : records)
        log += LogRecordFormat(record, "20240305", "14:07");
    return log;
}

// One run that copied `files` files to a disk that was full, so that each of them failed.
std::string LogOfFailedCopy(int files) {
    std::string log;
    const auto add = [&](LogType type, const std::string& text = "", QovResult error = QovResult::Ok) {
        const uint32_t version = type == LogType::LogVersion ? 100 : 0;
        log += LogRecordFormat({.type = type, .error = error, .exError = version, .text = text}, "20240305", "02:10");
    };
    const std::string statement = R"(COPY Guest:"C:\Data\*.*"   Host:"D:\Backup\Data\*.*" /S)";
    add(LogType::LogVersion);
    add(LogType::LogWriteOpen, "Nightly backup");
    add(LogType::LogOpen);
    add(LogType::Set, "SET OverwriteExisting=Yes");
    add(LogType::Call, "CONNECT office.kjc");
    add(LogType::Copy, statement);
    for (int file = 0; file < files; ++file) {
        const std::string name = R"(\Ledgers\2023\Quarter )" + std::to_string(file % 4 + 1) + R"(\ledger-)" +
                                 std::to_string(file) + ".xlsx\"";
        const std::string source = R"(Guest:"C:\Data)" + name, target = R"(Host:"D:\Backup\Data)" + name;
        add(LogType::ReadName, source);
        add(LogType::ReadOpen, source);
        add(LogType::WriteName, target);
        add(LogType::WriteOpen, target);
        add(LogType::ReadClose, source);
        add(LogType::WriteClose, target, QovResult::DiskFull);
    }
    add(LogType::CopyEnd, statement, QovResult::DiskFull);
    add(LogType::CallEnd);
    add(LogType::LogClose);
    add(LogType::LogWriteClose);
    return log;
}

class LogViewer : public EditorFixture {
protected:
    static constexpr int kFileNameBox = 0x47C;

    HWND Open(const std::string& path) {
        result_ = ui_->Start([=] { return QovLogDialog(nullptr, path.c_str()); });
        const HWND viewer = WaitForWindow("QOV Log Viewer - " + path);
        Settle(viewer);
        return viewer;
    }

    static void OpenAnother(HWND viewer, const std::string& path) {
        Click(viewer, IDC_LOG_OPEN);
        const HWND chooser = WaitForWindow("Open");
        Settle(chooser);
        SetDlgItemTextA(chooser, kFileNameBox, path.c_str());
        Click(chooser, IDOK);
        EXPECT_TRUE(WaitUntilClosed(chooser));
        Settle(viewer);
    }

    std::future<uint32_t> result_;
};

TEST_F(LogViewer, OnlyAnotherLogReplacesTheTree) {
    const HWND viewer = Open(folder_.Write("first.log", LogOf(100, "DEL first")));
    SaveScreenshot(viewer, "log-viewer");
    const Lines first = TreeLines(viewer, IDC_LOG_TREE);
    EXPECT_NE(Joined(first).find("    DEL first"), std::string::npos);

    for (const std::string& content : {LogOf(99, "DEL old"), std::string("Dear Ann\r\n")}) {
        OpenAnother(viewer, folder_.Write("other.log", content));
        EXPECT_EQ(AnswerMessageBox("QOV Error"), "Invalid log version");
        EXPECT_EQ(TreeLines(viewer, IDC_LOG_TREE), first);
    }

    // As an editor may leave it: without trailing blanks or carriage returns, and with a torn line.
    std::string trimmed;
    TextLineReader lines = ReaderOf(LogOf(100, "DEL second") + "20240305,14:");
    while (const auto line = ReadTextLine(lines))
        trimmed += line->substr(0, line->find_last_not_of(' ') + 1) + '\n';
    OpenAnother(viewer, folder_.Write("second.log", trimmed));
    const Lines second = TreeLines(viewer, IDC_LOG_TREE);
    EXPECT_EQ(second.size(), first.size());
    EXPECT_NE(Joined(second).find("    DEL second"), std::string::npos);
    EXPECT_EQ(TextOf(viewer), "QOV Log Viewer - " + folder_ / "second.log");
}

TEST_F(LogViewer, AMissingFileIsReportedAndNoChoiceClosesIt) {
    // The box and the chooser come over the viewer, which stands behind them already.
    result_ = ui_->Start([this] { return QovLogDialog(nullptr, (folder_ / "missing.log").c_str()); });
    WaitForWindow("QOV Error");
    EXPECT_NE(FindTopWindow("QOV Log Viewer"), nullptr);
    EXPECT_EQ(AnswerMessageBox("QOV Error"), "Error opening log file.");
    Click(WaitForWindow("QOV Log Viewer"), ZWL_IDCANCEL);
    EXPECT_EQ(result_.get(), 4301u);

    result_ = ui_->Start([] { return QovLogDialog(nullptr, nullptr); });
    const HWND chooser = WaitForWindow("Open");
    Settle(chooser);
    EXPECT_NE(FindTopWindow("QOV Log Viewer"), nullptr);
    Click(chooser, IDCANCEL);
    EXPECT_EQ(result_.get(), 4301u);
}

// The tree fills in slices, between which the window is drawn and answers; and a failure, which opens the way down
// to it, costs no more than another line.
TEST_F(LogViewer, ALongLogShowsSoonAndTheWindowAnswersWhileItFills) {
    constexpr int kFiles = 2000;
    // The log, "Global Settings" and its line, the call, the statement with its error, and each file's line with its
    // error below it.
    constexpr LRESULT kNodes = 6 + 2 * kFiles;
    const std::string path = folder_.Write("QOV.LOG", LogOfFailedCopy(kFiles));

    result_ = ui_->Start([=] { return QovLogDialog(nullptr, path.c_str()); });
    // Not WaitForWindow, which also waits until the window has nothing more to do, nor anything that asks the window
    // for its caption.
    const std::string caption = "QOV Log Viewer - " + path;
    HWND viewer = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (viewer = FindWindowA(nullptr, caption.c_str())) != nullptr; }));
    const HWND tree = Control(viewer, IDC_LOG_TREE);
    bool answeredWhileFilling = false;
    const bool filled = WaitUntil(
        [&] {
            DWORD_PTR count = 0;
            if (!SendMessageTimeoutA(tree, TVM_GETCOUNT, 0, 0, SMTO_NORMAL, 100, &count))
                return false;
            answeredWhileFilling |= count > 0 && static_cast<LRESULT>(count) < kNodes;
            return static_cast<LRESULT>(count) == kNodes;
        },
        std::chrono::seconds(5));
    ASSERT_TRUE(filled) << "not shown within 5 s";
    EXPECT_TRUE(answeredWhileFilling);

    const std::vector<TreeNode> nodes = TreeNodes(viewer, IDC_LOG_TREE);
    ASSERT_EQ(nodes.size(), static_cast<size_t>(kNodes));
    const TreeNode& lastFile = nodes[nodes.size() - 3];
    EXPECT_EQ(lastFile.text.substr(0, 7), "Failed ");
    EXPECT_NE(nodes[nodes.size() - 2].text.find("Error code : 48"), std::string::npos);
    EXPECT_TRUE(TreeView_GetItemState(tree, lastFile.item, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(TreeView_GetFirstVisible(tree), nodes.front().item);
}

}  // namespace
}  // namespace qov::test
