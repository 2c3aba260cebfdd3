// QovLogDialog: a transfer log, shown as the history of its runs.
#include "editor/logviewer/log_viewer.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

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

// The tree is filled a slice at a time, so that the window is drawn and answers while a long log goes in. The next
// slice waits for a timer, which comes only once painting and input have been dealt with.
constexpr std::chrono::milliseconds kSliceTime{100};
constexpr int kSliceTimer = 1;
constexpr unsigned kSlicePause = 1;

bool IsVersionLine(std::string_view line) {
    const auto record = LogRecordParse(line);
    return record && record->type == LogType::LogVersion && record->exError == kLogVersion;
}

// The lines of a log after its version line, read at once so that the log's lock is held no longer than that, and
// the records that are still to go into the tree.
class PendingLog {
public:
    // Without the blanks that pad each line, which carry nothing.
    void Keep(std::string_view line) {
        text_.append(line.substr(0, line.find_last_not_of(' ') + 1));
        ends_.push_back(text_.size());
    }

    bool Done() const { return next_ == ends_.size(); }

    // Padded again, as a line of the log is.
    std::string Next() {
        const size_t begin = next_ ? ends_[next_ - 1] : 0;
        std::string line = text_.substr(begin, ends_[next_++] - begin);
        line.resize(std::max(line.size(), kLogLineSize), ' ');
        return line;
    }

    HistState history{.full = true};

private:
    std::string text_;
    std::vector<size_t> ends_;
    size_t next_ = 0;
};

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

    void OnTimer(int timer) override {
        if (timer == kSliceTimer)
            AddSlice();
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

    // A file that is no log leaves the tree as it is, and a load that is under way goes on. Another log takes the
    // place of the one that was shown or still going in; its first slice is in the tree on return.
    QovResult LogViewerLoad(const std::string& path) {
        PendingLog log;
        DWORD error = 0;
        {
            const ZWLWaitCursor hourglass;
            const std::scoped_lock lock(LogFileLock());
            TextFile file(path);
            const auto first = ReadTextLine(file.Lines());
            if (!first)
                return file.Error() ? QovResult::LogOpenError : QovResult::Ok;
            if (!IsVersionLine(*first))
                return QovResult::LogVersion;
            while (const auto line = ReadTextLine(file.Lines()))
                log.Keep(*line);
            error = file.Error();
        }

        SetCaption("QOV Log Viewer - " + path);
        ZWLTreeView(Window(), IDC_LOG_TREE).DeleteAll();
        pending_.emplace(std::move(log));
        AddSlice();
        return error ? QovResult::LogOpenError : QovResult::Ok;
    }

    void AddSlice() {
        if (!pending_)
            return;
        const ZWLWaitCursor hourglass;
        const ZWLTreeView tree(Window(), IDC_LOG_TREE);
        tree.HoldRedraw(true);
        const auto end = std::chrono::steady_clock::now() + kSliceTime;
        while (!pending_->Done() && std::chrono::steady_clock::now() < end) {
            const std::string line = pending_->Next();
            HistAddEvent(Item(IDC_LOG_TREE), LogRecordParse(line).value_or(LogRecord{}), line, pending_->history);
        }
        tree.HoldRedraw(false);
        if (!pending_->Done())
            return ZWLSetTimer(Window(), kSliceTimer, kSlicePause);
        pending_.reset();
        ZWLKillTimer(Window(), kSliceTimer);
    }

    const std::string fileName_;
    const std::string startWith_;
    std::optional<PendingLog> pending_;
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
