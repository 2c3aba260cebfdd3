#include "securityserver/server/reporting.h"

#include <rurov.h>

#include <bit>
#include <tuple>

#include "common/basics/fixed_text.h"
#include "common/memory/memory.h"
#include "engine/files/file_time.h"
#include "engine/util/locale.h"
#include "engine/util/trace.h"
#include "securityserver/protocol/texts.h"

namespace qov {
namespace {

void PostLine(HWND page, UINT message, std::string_view line) {
    QovPtr<char> text(static_cast<char*>(QovAlloc(line.size() + 1)));
    if (!text)
        return;
    line.copy(text.get(), line.size());
    if (PostMessageA(page, message, 0, reinterpret_cast<LPARAM>(text.get())))
        std::ignore = text.release();
}

class ModuleTraceSink final : public KvrTraceSink {
    bool TransportTraces() const override { return TraceEnabled(); }
    void ToTransport(const std::string& text) override { PxrTrace(text.c_str()); }
    void ToDebugger(const std::string& text) override { OutputDebugStringA(text.c_str()); }

    bool PageOpen(KvrLevel level) const override {
        return kvrWindows.tracePage || (level == KvrLevel::Request && kvrWindows.requestPage);
    }

    void ToPage(KvrLevel level, const std::string& line) override {
        if (const HWND requestPage = kvrWindows.requestPage; requestPage && level == KvrLevel::Request)
            PostLine(requestPage, kKvrRequestLineMessage, line);
        else if (const HWND tracePage = kvrWindows.tracePage)
            PostLine(tracePage, kKvrTraceLineMessage, line);
    }
};

}  // namespace

void KvrPostRefresh(Flags<TableChange> change, uint16_t index) {
    for (const HWND window : {kvrWindows.listPage.load(), kvrWindows.setupDialog.load()}) {
        if (window)
            PostMessageA(window, kKvrRefreshMessage, change.bits(), index);
    }
}

KvrTraceSink& KvrModuleTraceSink() {
    static ModuleTraceSink sink;
    return sink;
}

std::string KvrFileTimeText(uint64_t fileTime) {
    const auto utc = std::bit_cast<FILETIME>(fileTime);
    FILETIME local;
    SYSTEMTIME time;
    if (fileTime == 0 || !FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &time))
        return {};
    return QovDateToText(ToDateTime(time));
}

KvrListRow KvrListRowOf(const KvrAddress& server) {
    KvrListRow row;
    CopyTextCut(row.name, FieldText(server.name));
    CopyTextCut(row.started, KvrFileTimeText(server.started));
    CopyTextCut(row.status, KvrEntryStatusText(server));
    return row;
}

}  // namespace qov
