#include "status/sheet/progress_page.h"

#include <algorithm>
#include <utility>

#include "dialogs/item_helpers.h"
#include "engine/app/options.h"
#include "engine/util/date_time.h"
#include "engine/util/int64.h"
#include "engine/util/path.h"
#include "status/resource_ids.h"
#include "status/sheet/command_text.h"

namespace qov {
namespace {

constexpr uint32_t kFull = 100;

int ChannelBase(size_t channel) {
    return channel == 0 ? IDC_CHANNEL_0 : IDC_CHANNEL_1;
}

bool Receives(const ScriptContext& script, size_t channel) {
    return script.hosts[channel].transferFlags.has(JobFlag::FromHost);
}

template <class Number>
uint64_t Sum(const ScriptContext& script, Number ScriptHostStats::*field) {
    return uint64_t{script.stats[0].*field} + script.stats[1].*field;
}

uint32_t StatusRate(uint64_t amount, uint64_t divisor) {
    return static_cast<uint32_t>(std::min<uint64_t>(amount / divisor, UINT32_MAX));
}

// The whole run's, by the slower channel.
std::optional<uint32_t> EstimatedSeconds(const ScriptContext& script) {
    std::optional<uint32_t> longest;
    for (const ScriptHostStats& stats : script.stats) {
        if (stats.totalSize != 0 && stats.rate != 0)
            longest = std::max(longest.value_or(0), StatusRate(stats.totalSize, stats.rate));
    }
    return longest;
}

// A bar's range is 0 to 100 from its creation.
void StatusSetProgress(HWND page, int bar, uint32_t percent) {
    ZWLSendItemMessage(page, bar, PBM_SETPOS, std::min(percent, kFull));
}

}  // namespace

ProgressPage::ProgressPage(SheetListener& listener) : TransferStatusPageProc(IDD_STATUS_PROGRESS, listener) {}

void ProgressPage::OnInit() {
    for (size_t channel = 0; channel < kMaxScriptHosts; ++channel)
        ShowChannel(channel, false);
}

void ProgressPage::ShowChannel(size_t channel, bool show) const {
    for (int offset = CHANNEL_DIRECTION; offset <= CHANNEL_SIZE; ++offset)
        Show(ChannelBase(channel) + offset, show);
}

void ProgressPage::LabelChannel(size_t channel, bool receives) {
    changes_[ChannelBase(channel) + CHANNEL_DIRECTION] = receives ? "Receiving" : "Sending";
    changes_[ChannelBase(channel) + CHANNEL_BYTES_LABEL] = receives ? "Bytes received :" : "Bytes sent :";
}

void ProgressPage::ShowCommand(std::string_view text) {
    changes_[IDC_STATUS_COMMAND] = std::string(text);
}

void ProgressPage::StatusResetTotal() {
    changes_[IDC_STATUS_BAR] = Percent{0};
}

void ProgressPage::ShowCompleted() {
    Flush();
    changes_[IDC_STATUS_ESTIMATE] = Text(IDC_STATUS_ELAPSED);
    changes_[IDC_STATUS_BAR] = Percent{kFull};
}

void ProgressPage::Flush() {
    for (const auto& [id, value] : std::exchange(changes_, {})) {
        if (const auto* text = std::get_if<std::string>(&value))
            SetText(id, *text);
        else if (const auto* number = std::get_if<uint64_t>(&value))
            SetItemNumber64(Window(), id, *number);
        else
            StatusSetProgress(Window(), id, std::get<Percent>(value).value);
    }
}

void ProgressPage::StatusOnCommand(const ScriptContext& script, const LogRecord& record) {
    switch (record.type) {
    case LogType::SyntaxError:
    case LogType::Call:
    case LogType::Set:
    case LogType::Wait:
    case LogType::Run:
    case LogType::Delete:
    case LogType::Logoff:
    case LogType::Restart:
    case LogType::PowerOff:
    case LogType::Lock:
    case LogType::UserCommand: return ShowCommand(record.text);
    case LogType::Copy:
    case LogType::Move:
    case LogType::Sync:
    case LogType::Clone:
        ShowCommand(ShortenTransferText(record.text));
        return OnTransferStart(script, record.type == LogType::Sync);
    default: return;
    }
}

void ProgressPage::OnTransferStart(const ScriptContext& script, bool isSync) {
    changes_[IDC_STATUS_FILES_DONE] = Sum(script, &ScriptHostStats::filesStarted);
    changes_[IDC_STATUS_FILES_TOTAL] = Sum(script, &ScriptHostStats::filesTotal);
    changes_[IDC_STATUS_BYTES_DONE] = Sum(script, &ScriptHostStats::totalDone);
    changes_[IDC_STATUS_BYTES_TOTAL] = Sum(script, &ScriptHostStats::totalSize);
    changes_[IDC_STATUS_FILES_LABEL] = isSync ? "Estimated files :" : "Total files :";
    changes_[IDC_STATUS_BYTES_LABEL] = isSync ? "Estimated bytes :" : "Total bytes :";

    LabelChannel(0, Receives(script, 0));
    LabelChannel(1, !Receives(script, 0));
    ShowChannel(0, true);
    ShowChannel(1, isSync && !Options().transferOneWay);
}

void ProgressPage::StatusOnEvent(ScriptContext& script, const LogRecord& record, size_t channel) {
    if (record.type == LogType::ReadOpen || record.type == LogType::WriteOpen)
        OnFileOpen(script, record, channel);
    if (record.type == LogType::WriteClose)
        OnFileClose(script, record, channel);
    if (record.type == LogType::ReadClose || record.type == LogType::WriteClose)
        changes_[IDC_STATUS_FILES_DONE] = Sum(script, &ScriptHostStats::filesStarted);
}

void ProgressPage::OnFileOpen(ScriptContext& script, const LogRecord& record, size_t channel) {
    ScriptHostStats& stats = script.stats[channel];
    const int base = ChannelBase(channel);
    const bool receives = Receives(script, channel);

    if (record.type == (receives ? LogType::WriteOpen : LogType::ReadOpen)) {
        LabelChannel(channel, receives);
        changes_[base + CHANNEL_FILE] = QovPathShorten(QovPathStripSide(record.text), kShownPathLength);
        changes_[base + CHANNEL_SIZE] = stats.fileSize;
        changes_[base + CHANNEL_BYTES] = stats.fileDone;
        changes_[base + CHANNEL_BAR] = Percent{0};
    }
    if (record.error != QovResult::Ok) {
        stats.fileOpen = false;
        changes_[base + CHANNEL_DIRECTION] = receives ? "Received" : "Sent";
        changes_[base + CHANNEL_BYTES] = "Done";
        changes_[base + CHANNEL_BAR] = Percent{kFull};
    }
}

void ProgressPage::OnFileClose(ScriptContext& script, const LogRecord& record, size_t channel) {
    StatusRefresh(script);
    ScriptHostStats& stats = script.stats[channel];
    const int base = ChannelBase(channel);
    stats.fileOpen = false;
    changes_[base + CHANNEL_DIRECTION] = Receives(script, channel) ? "Received" : "Sent";

    if (record.error != QovResult::Ok) {
        changes_[base + CHANNEL_BYTES] = record.error == QovResult::Cancelled ? "Cancelled" : "Error";
        return;
    }
    if (stats.fileDone != stats.fileSize)
        changes_[base + CHANNEL_BYTES] = "Done";
    changes_[base + CHANNEL_BAR] = Percent{kFull};
}

void ProgressPage::StatusRefresh(ScriptContext& script) {
    if (script.hostCount == 0 || std::ranges::none_of(script.hosts, &ScriptHostEntry::busy))
        return;

    const int64_t now = QovTime();
    for (size_t channel = 0; channel < script.hostCount; ++channel) {
        ScriptHostStats& stats = script.stats[channel];
        if (!stats.fileOpen)
            continue;
        const int base = ChannelBase(channel);
        changes_[base + CHANNEL_BYTES] = stats.fileDone;
        changes_[base + CHANNEL_BAR] = Percent{QovInt64Percent(stats.fileSize, stats.fileDone)};
        if (now > stats.runStart) {
            stats.rate = StatusRate(stats.totalDone, now - stats.runStart);
            changes_[base + CHANNEL_RATE] = uint64_t{stats.rate};
        }
    }

    const uint64_t done = Sum(script, &ScriptHostStats::totalDone);
    changes_[IDC_STATUS_BYTES_DONE] = done;
    // Nothing is counted before a script's run, so its bar waits for the end.
    if (const uint64_t expected = Sum(script, &ScriptHostStats::totalSize))
        changes_[IDC_STATUS_BAR] = Percent{QovInt64Percent(expected, done)};
    changes_[IDC_STATUS_ELAPSED] = QovSecondsToText(std::max<int64_t>(now - script.stats[0].runStart, 0));
    if (const auto seconds = EstimatedSeconds(script))
        changes_[IDC_STATUS_ESTIMATE] = QovSecondsToText(*seconds);
}

}  // namespace qov
