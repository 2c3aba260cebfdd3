#include "status/history.h"

#include <utility>

#include "engine/util/locale.h"
#include "status/step_kind.h"
#include "zwl/items.h"
#include "zwl/tree_view.h"

namespace qov {
namespace {

using Image = ScriptStepKind;

// A line of the log begins "yyyymmdd hh:mm".
struct HistTimeStamp {
    explicit HistTimeStamp(std::string_view line) {
        const auto take = [&](size_t length) {
            const std::string piece(line.substr(0, length));
            line.remove_prefix(piece.size());
            return piece;
        };
        const std::string year = take(4), month = take(2), day = take(2);
        take(1);
        time = take(5);
        switch (UserDateOrder()) {
        case DateOrder::MonthDayYear: date = month + '-' + day + '-' + year; break;
        case DateOrder::DayMonthYear: date = day + '-' + month + '-' + year; break;
        case DateOrder::YearMonthDay: date = year + '-' + month + '-' + day; break;
        }
    }

    std::string date;
    std::string time;
};

Image ImageOf(const LogRecord& record) {
    const Image image{LogTypeFind(record.type).category};
    if (image == Image::UserCommand && record.text.find("GET_INVENTORY") != record.text.npos)
        return Image::Inventory;
    if (image == Image::UserCommand && record.text.find("SHOWMSG") != record.text.npos)
        return Image::Message;
    return image;
}

bool ContinuesFile(LogType type) {
    using enum LogType;
    return type == WriteName || type == ReadOpen || type == WriteOpen || type == ReadClose || type == WriteClose ||
           type == FileNewer || type == AttributesDiffer;
}

// The types of the statements come in pairs: the start, then the end.
bool IsStatementRecord(LogType type) {
    return type >= LogType::Wait && type <= LogType::UserCommandEnd;
}

bool StartsStatement(LogType type) {
    return (static_cast<uint32_t>(type) - static_cast<uint32_t>(LogType::Wait)) % 2 == 0;
}

// Not an outcome: the file is tried again, or skipped, once the question is answered.
bool IsQuestion(QovResult result) {
    using enum QovResult;
    return result == FileNotFound || result == FileExists || result == ReadOnlyFile || result == HiddenFile ||
           result == SystemFile || result == FileLocked;
}

struct Node {
    std::string text;
    Image image;
};

Node FileLine(const HistState& state) {
    const std::string both = state.source + "   " + state.target;
    switch (state.pending.error) {
    case QovResult::Ok: return {"Copy " + both, Image::FileCopied};
    case QovResult::SkippedTimestamp: return {"Copy " + both + "  (Skipped due to timestamp)", Image::FileSkipped};
    case QovResult::SkippedDate: return {"Copy " + state.source + "  (Skipped due to date)", Image::FileSkipped};
    case QovResult::SkippedAttribute:
        return {"Copy " + state.source + "  (Skipped due to attribute)", Image::FileSkipped};
    case QovResult::AttributesDiffer: return {"Copy " + both + "  (Skipped)", Image::Error};
    case QovResult::Cancelled: return {"Cancelled " + both, Image::Error};
    default: return {"Failed " + both, Image::Error};
    }
}

// Adds one record.
class HistoryWriter {
public:
    HistoryWriter(HWND tree, const LogRecord& record, std::string_view line, HistState& state)
        : tree_(tree, kSelf), record_(record), line_(line), state_(state) {}

    void Write() {
        if (record_.type == LogType::Set && state_.full)
            AddSetting();
        else
            state_.settings = nullptr;

        if (state_.statement && !ContinuesFile(record_.type))
            HistAddCopyResult();

        if (IsStatementRecord(record_.type))
            StartsStatement(record_.type) ? OpenStatement() : Close(state_.statement);
        else
            AddByType();
    }

private:
    HTREEITEM Add(HTREEITEM parent, Node node) const {
        const int image = static_cast<int>(node.image);
        return tree_.Insert(parent, {std::move(node.text), image, image});
    }

    HTREEITEM AddRecord(HTREEITEM parent, std::string text) const {
        return Add(parent, {std::move(text), ImageOf(record_)});
    }

    HTREEITEM CallOrLog() const { return state_.call ? state_.call : state_.log; }

    std::string HistEventText() const {
        if (!state_.full)
            return record_.text;
        const HistTimeStamp stamp(line_);
        return record_.text + " (" + stamp.date + ' ' + stamp.time + ')';
    }

    // Marks the way down to it, too.
    void HistAddError(HTREEITEM parent, const LogRecord& failure) const {
        tree_.ExpandPath(Add(parent, {LogRecordReport(failure), Image::Error}));
        const HTREEITEM statement = parent == state_.call ? nullptr : state_.statement;
        for (const HTREEITEM node : {parent, statement, state_.call, state_.log})
            tree_.SetImage(node, static_cast<int>(Image::Error));
    }

    void AddSetting() {
        if (!state_.settings)
            state_.settings = Add(CallOrLog(), {"Global Settings", Image::GlobalSettings});
        AddRecord(state_.settings, record_.text);
    }

    void HistAddCopyResult() {
        const QovResult error = state_.pending.error;
        if (error == QovResult::Ok ? !state_.source.empty() : !IsQuestion(error)) {
            const Node line = FileLine(state_);
            const HTREEITEM node = Add(state_.statement, line);
            if (line.image == Image::Error)
                HistAddError(node, state_.pending);
        }
        if (record_.type == LogType::FileSkipped)
            Add(state_.statement, {"Skipping file " + state_.skipped, Image::FileSkipped});
        state_.pending = {};
        state_.source.clear();
    }

    void OpenStatement() {
        state_.statement = AddRecord(CallOrLog(), HistEventText());
        if (record_.error != QovResult::Ok)
            Close(state_.statement);
    }

    void Close(HTREEITEM& node) {
        if (node && record_.error != QovResult::Ok)
            HistAddError(node, record_);
        node = nullptr;
    }

    void NoteFileRecord() {
        if (record_.type == LogType::ReadOpen) {
            state_.source = state_.skipped = record_.text;
            state_.target.clear();
        } else if (record_.type == LogType::WriteOpen) {
            state_.target = record_.text;
        }
        if (state_.pending.error == QovResult::Ok)
            state_.pending = record_;
    }

    void AddDeletion(const char* action) const {
        if (!state_.statement)
            return;
        AddRecord(state_.statement, action + (' ' + record_.text));
        if (record_.error != QovResult::Ok)
            HistAddError(state_.statement, record_);
    }

    void AddByType() {
        switch (record_.type) {
        case LogType::ReadOpen:
        case LogType::WriteOpen:
        case LogType::ReadClose:
        case LogType::WriteClose: return NoteFileRecord();
        case LogType::FileDeleted: return AddDeletion("Delete file");
        case LogType::FolderDeleted: return AddDeletion("Delete dir");
        case LogType::LogWriteOpen:
            if (state_.full)
                state_.log = AddRecord(nullptr, HistTimeStamp(line_).date + "   " + record_.text);
            break;
        case LogType::LogWriteClose: state_.log = nullptr; break;
        case LogType::Call:
            if (state_.full)
                state_.call = AddRecord(state_.log, HistEventText());
            break;
        case LogType::CallEnd: return Close(state_.call);
        default: break;
        }
    }

    ZWLTreeView tree_;
    const LogRecord& record_;
    std::string_view line_;
    HistState& state_;
};

}  // namespace

void HistAddEvent(HWND tree, const LogRecord& record, std::string_view line, HistState& state) {
    HistoryWriter(tree, record, line, state).Write();
}

}  // namespace qov
