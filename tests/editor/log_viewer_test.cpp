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

}  // namespace
}  // namespace qov::test
