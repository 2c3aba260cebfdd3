// How the server's threads reach its windows, and the rows in which its list is shown.
#pragma once

#include <windows.h>

#include <atomic>

#include "common/basics/flags.h"
#include "securityserver/base/trace.h"

namespace qov {

constexpr UINT kKvrRefreshMessage = 4810;      // wParam: the TableChange bits; lParam: the entry
constexpr UINT kKvrRequestLineMessage = 4811;  // lParam: a text from QovAlloc, which the page frees
constexpr UINT kKvrTraceLineMessage = 4812;

enum class TableChange : uint8_t { Whole = 1, Entry = 2 };

// Each window enters itself while it is open.
struct KvrWindows {
    std::atomic<HWND> listPage, requestPage, tracePage, setupDialog;
};
inline KvrWindows kvrWindows;

void KvrPostRefresh(Flags<TableChange> change, uint16_t index);

// To the transport's trace, the debugger and the two debug pages.
KvrTraceSink& KvrModuleTraceSink();

// Local time, as the user writes dates; empty for a zero time.
std::string KvrFileTimeText(uint64_t fileTime);

KvrListRow KvrListRowOf(const KvrAddress& server);

}  // namespace qov
