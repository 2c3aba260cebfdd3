#include "progress_bar.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace qovhost {
namespace {

constexpr int kLineWidth = 79;
constexpr int kBarWidth = 20;
constexpr int kNameWidth = 26;
constexpr double kMebibyte = 1024 * 1024;

bool OnTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode);
}

// In one write, or the line would flicker.
void Show(std::string line) {
    line.resize(kLineWidth, ' ');
    line += '\r';
    DWORD written = 0;
    WriteConsoleA(GetStdHandle(STD_ERROR_HANDLE), line.data(), line.size(), &written, nullptr);
}

double ToNumber(QovByteCount count) {
    return static_cast<double>(uint64_t{count.high} << 32 | count.low);
}

// The last part of a name such as Guest:"C:\a.txt", without what a peer could use to steer the terminal.
std::string FileName(const QovScriptStats& stats) {
    std::string name(stats.sourceName, strnlen(stats.sourceName, sizeof stats.sourceName));
    std::erase_if(name, [](unsigned char c) { return c < ' ' || c == '"'; });
    return name.substr(name.find_last_of("\\:") + 1);
}

}  // namespace

ProgressBar::~ProgressBar() {
    if (drawn_)
        Show("");
}

// Nothing is counted before a script's transfer, so the bar is that of the current file.
void ProgressBar::Draw(const ScriptSlot& slot) {
    const auto& [forward, backward] = slot.stats;
    const QovScriptStats& shown =
        ToNumber(forward.fileDone) < ToNumber(forward.fileSize) || !backward.sourceName[0] ? forward : backward;
    if (!shown.sourceName[0] || !OnTerminal())
        return;

    const double part = std::min(ToNumber(shown.fileDone) / std::max(ToNumber(shown.fileSize), 1.0), 1.0);
    const std::string filled(static_cast<size_t>(part * kBarWidth), '#');
    char line[kLineWidth + 1];
    std::snprintf(line, sizeof line, "%-*.*s [%-*s] %3.0f%%  file %u, %.1f MiB", kNameWidth, kNameWidth,
                  FileName(shown).c_str(), kBarWidth, filled.c_str(), part * 100,
                  forward.filesStarted + backward.filesStarted,
                  (ToNumber(forward.totalDone) + ToNumber(backward.totalDone)) / kMebibyte);
    Show(line);
    drawn_ = true;
}

}  // namespace qovhost
