// QovLogDialog: a transfer log, shown as the history of its runs.
#include "editor/logviewer/log_viewer.h"

#include <mutex>

#include "common/basics/guarded.h"
#include "common/basics/sync.h"
#include "dialogs/file_chooser.h"
#include "dialogs/step_icons.h"
#include "editor/files/text_file.h"
#include "editor/resource_ids.h"
#include "engine/log/log_record.h"
#include "qov/editor.h"
#include "script/runtime/log_file.h"
#include "status/history.h"
#include "zwl/dialog.h"
#include "zwl/tree_view.h"

namespace qov {
namespace {

bool IsVersionLine(std::string_view line) {
    const auto record = LogRecordParse(line);
    return record && record->type == LogType::LogVersion && record->exError == kLogVersion;
}

class LogViewerProc : public Dialog {
public:
    LogViewerProc(std::string fileName, std::string startWith)
        : Dialog(IDD_LOG_VIEWER), fileName_(std::move(fileName)), startWith_(std::move(startWith)) {}

private:
    void OnInit() override { ZWLSetIcon(Window(), kSelf, IDI_LOG_VIEWER); }

    void OnAfterInit() override {
        // A modal dialog would be shown only once its queue is empty; the file chooser and the error boxes belong
        // over the viewer.
        ZWLShowItem(Window(), kSelf, true);
        UpdateWindow(Window());
        SessLoadStepIcons(Window(), IDC_LOG_TREE);
        if (!fileName_.empty())
            Open(fileName_);
        else if (!AskAndOpen())
            End(ZWL_IDCANCEL);
    }

    void OnClose() override { End(ZWL_IDCANCEL); }

    void OnCommand(int id) override {
        if (id == IDC_LOG_OPEN)
            AskAndOpen();
    }

    bool AskAndOpen() {
        const auto path = FileDialogBrowse(Window(), FileDialogMode::OpenExisting, FileDialogKind::Logs, startWith_);
        if (path)
            Open(*path);
        return path.has_value();
    }

    void Open(const std::string& path) {
        const QovResult result = LogViewerLoad(path);
        if (result == QovResult::LogOpenError)
            ShowErrorBox(Window(), "Error opening log file.");
        else if (result == QovResult::LogVersion)
            ShowErrorBox(Window(), "Invalid log version");
    }

    // A file that is no log leaves the tree as it is.
    QovResult LogViewerLoad(const std::string& path) {
        const std::scoped_lock lock(LogFileLock());
        TextFile file(path);
        const auto first = ReadTextLine(file.Lines());
        if (!first)
            return file.Error() ? QovResult::LogOpenError : QovResult::Ok;
        if (!IsVersionLine(*first))
            return QovResult::LogVersion;

        const ZWLWaitCursor hourglass;
        SetCaption("QOV Log Viewer - " + path);
        ZWLTreeView(Window(), IDC_LOG_TREE).DeleteAll();
        ZWLSetRedraw(Window(), IDC_LOG_TREE, false);
        HistState history{.full = true};
        while (auto line = ReadTextLine(file.Lines())) {
            line->resize(std::max(line->size(), kLogLineSize), ' ');
            HistAddEvent(Item(IDC_LOG_TREE), LogRecordParse(*line).value_or(LogRecord{}), *line, history);
        }
        ZWLSetRedraw(Window(), IDC_LOG_TREE, true);
        return file.Error() ? QovResult::LogOpenError : QovResult::Ok;
    }

    const std::string fileName_;
    const std::string startWith_;
};

}  // namespace

uint32_t LogViewerAsk(HWND parent, std::string startWith) {
    return static_cast<uint32_t>(LogViewerProc("", std::move(startWith)).RunModal(parent));
}

}  // namespace qov

uint32_t QOV_CALL QovLogDialog(HWND parent, const char* fileName) {
    return static_cast<uint32_t>(
        qov::Guarded(0, [&] { return qov::LogViewerProc(fileName ? fileName : "", "").RunModal(parent); }));
}
