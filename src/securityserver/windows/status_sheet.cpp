#include "securityserver/windows/status_sheet.h"

#include "common/memory/memory.h"
#include "engine/util/locale.h"
#include "engine/util/text.h"
#include "securityserver/protocol/texts.h"
#include "securityserver/resource_ids.h"
#include "securityserver/transport/settings.h"
#include "securityserver/windows/server_info.h"
#include "zwl/list_box.h"
#include "zwl/list_view.h"
#include "zwl/pictures.h"
#include "zwl/property_sheet.h"

namespace qov {
namespace {

class InfoPage final : public SheetPage {
public:
    explicit InfoPage(Server& server) : SheetPage(IDD_KVR_INFO_PAGE), server_(server) {}

    void KvrInfoPageFill() {
        const KvrAddress own = server_.Table().Own();
        const KvrStateTexts& texts = KvrStateRow(own.state);
        std::string second = texts.lines[1];
        std::string third = texts.lines[2];
        if (own.state == KVR_STATE_ERROR) {
            third = StopCauseText(own, server_.Table().StopCause());
            (third.empty() ? third : second) = KvrErrorText(own.error);
        }
        SetText(IDC_KVR_STATUS1, texts.lines[0]);
        SetText(IDC_KVR_STATUS2, second);
        SetText(IDC_KVR_STATUS3, third);
        ShowIdentity(*this, server_, own);

        if (own.state == KVR_STATE_BROWSING)
            ZWLSetTimer(Window(), kDotsTimer, kDotsIntervalMs);
        else
            ZWLKillTimer(Window(), kDotsTimer);
    }

private:
    static constexpr int kDotsTimer = 5;
    static constexpr unsigned kDotsIntervalMs = 1000;
    static constexpr size_t kLongestDottedText = 255;

    void OnTimer(int) override { SetText(IDC_KVR_STATUS3, Text(IDC_KVR_STATUS3).substr(0, kLongestDottedText) + "."); }
    void OnDestroy() override { server_.Host().StatusClosed(); }

    Server& server_;
};

class ListPage final : public SheetPage {
public:
    ListPage(Server& server, InfoPage& info) : SheetPage(IDD_KVR_LIST_PAGE), server_(server), info_(info) {}

private:
    enum Column { kName, kStarted, kStatus };
    enum Image { kAscending, kDescending, kRunning, kIdle, kFailed };
    static constexpr int kIcons[] = {IDI_KVR_ASCENDING, IDI_KVR_DESCENDING, IDI_KVR_RUNNING, IDI_KVR_IDLE,
                                     IDI_KVR_FAILED};

    ZWLListView List() const { return {Window(), IDC_KVR_SERVERS}; }

    void OnAfterInit() override { KvrListPageInit(); }

    void KvrListPageInit() {
        const ZWLCompareProc compare = [this](const ZWLRowString& a, const ZWLRowString& b, int column, bool) {
            return KvrListCompare(a[column].text, b[column].text, column);
        };
        List().SetView(ZWLView::Report);
        List().Columns({{.title = "Name", .width = 120, .compare = compare},
                        {.title = "Started", .width = 100, .compare = compare},
                        {.title = "Status", .width = 300, .compare = compare}});
        for (const int icon : kIcons)
            List().AddIcon({ZWLLoadIcon(icon).get(), ZWLLoadSmallIcon(icon).get()});
        const HWND list = Item(IDC_KVR_SERVERS);
        Header_SetImageList(ListView_GetHeader(list), ListView_GetImageList(list, LVSIL_SMALL));
        PropSheet_CancelToClose(Sheet());

        kvrWindows.listPage = Window();
        server_.KvrListChanged(TableChange::Whole, kOwnEntry);
    }

    void OnDestroy() override { kvrWindows.listPage = nullptr; }

    void OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kKvrRefreshMessage)
            KvrListRefresh(Flags<TableChange>::fromBits(static_cast<uint8_t>(wParam)), static_cast<size_t>(lParam));
    }

    void KvrListRefresh(Flags<TableChange> change, size_t index) {
        const ConnectionTable& table = server_.Table();
        if (change.has(TableChange::Whole)) {
            List().DeleteAll();
            for (const KvrServerEntry& entry : table.NamedEntries())
                KvrListRowSet(entry.address);
        }
        if (const auto entry = table.Entry(index); entry && entry->address.name[0] && change.has(TableChange::Entry))
            KvrListRowSet(entry->address);
        if (change.has(TableChange::Whole) || index == kOwnEntry)
            info_.KvrInfoPageFill();
    }

    void KvrListRowSet(const KvrAddress& server) const {
        const KvrListRow row = KvrListRowOf(server);
        const Image image = server.state == KVR_STATE_RUNNING ? kRunning
                            : server.state == KVR_STATE_ERROR ? kFailed
                                                              : kIdle;
        ZWLListItem item = {.image = image, .fields = {row.name, row.started, row.status}};
        for (item.index = List().Count() - 1; item.index >= 0; --item.index) {
            if (const ZWLRowString* shown = List().Fields(item.index); QovStrCmpI(shown->at(kName).text, row.name) == 0)
                break;
        }
        if (item.index >= 0)
            List().SetItem(item);
        else
            List().Insert(item);
    }

    void OnColumnClick(int, int column, bool) override {
        if (column == sortColumn_)
            sortSign_ = -sortSign_;
        if (sortColumn_)
            KvrListSortArrow(*sortColumn_, {});
        KvrListSortArrow(column, sortSign_ > 0 ? kAscending : kDescending);
        sortColumn_ = column;
    }

    void KvrListSortArrow(int column, std::optional<Image> mark) const {
        HDITEMA title = {.mask = HDI_FORMAT | HDI_IMAGE,
                         .fmt = HDF_STRING | (mark ? HDF_IMAGE | HDF_BITMAP_ON_RIGHT : 0),
                         .iImage = mark ? *mark : I_IMAGENONE};
        ZWLSendItemMessage(ListView_GetHeader(Item(IDC_KVR_SERVERS)), kSelf, HDM_SETITEMA, column, &title);
    }

    int KvrListCompare(const std::string& a, const std::string& b, int column) const {
        return sortSign_ *
               (column == kStarted ? QovDateTextReorder(a).compare(QovDateTextReorder(b)) : QovStrCmpI(a, b));
    }

    Server& server_;
    InfoPage& info_;
    std::optional<int> sortColumn_;
    int sortSign_ = 1;
};

// A page that collects the lines posted to it.
class LinesPage final : public SheetPage {
public:
    LinesPage(int templateId, int listId, UINT lineMessage, std::atomic<HWND>& entry)
        : SheetPage(templateId), listId_(listId), lineMessage_(lineMessage), entry_(entry) {}

private:
    static constexpr int kLineWidth = 1024;

    static QovPtr<char> TakeLine(LPARAM posted) { return QovPtr<char>(reinterpret_cast<char*>(posted)); }

    void OnAfterInit() override {
        ZWLSendItemMessage(Window(), listId_, LB_SETHORIZONTALEXTENT, kLineWidth);
        entry_ = Window();
    }

    void OnMessage(UINT message, WPARAM, LPARAM lParam) override {
        if (message != lineMessage_)
            return;
        // A list box would show the frame's line ends as boxes.
        std::string line = TakeLine(lParam).get();
        std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
        const ZWLListBox box(Window(), listId_);
        box.SetSel(box.Insert(line));
    }

    void OnDestroy() override {
        entry_ = nullptr;
        for (MSG unread; PeekMessageA(&unread, Window(), lineMessage_, lineMessage_, PM_REMOVE);) {
            if (unread.message == WM_QUIT)
                return PostQuitMessage(static_cast<int>(unread.wParam));
            TakeLine(unread.lParam);
        }
    }

    const int listId_;
    const UINT lineMessage_;
    std::atomic<HWND>& entry_;
};

struct Pages {
    explicit Pages(Server& server) : info(server), list(server, info) {}

    InfoPage info;
    ListPage list;
    LinesPage requests{IDD_KVR_REQUEST_PAGE, IDC_KVR_REQUEST_LINES, kKvrRequestLineMessage, kvrWindows.requestPage};
    LinesPage trace{IDD_KVR_TRACE_PAGE, IDC_KVR_TRACE_LINES, kKvrTraceLineMessage, kvrWindows.tracePage};
};

// Those of the latest sheet. Never destroyed at exit, when it is too late to close windows.
std::optional<Pages>& CurrentPages() {
    static auto& pages = *std::make_unique<std::optional<Pages>>().release();
    return pages;
}

}  // namespace

void KvrShowStatusSheet(Server& server) {
    if (ModelessSheet())
        return;
    Pages& pages = CurrentPages().emplace(server);
    SheetLayout layout = {
        .caption = "Halvo Security Server Status", .pages = {&pages.info, &pages.list}, .icon = IDI_KVR_SERVER};
    if (KvrSwitch("Debug"))
        layout.pages.insert(layout.pages.end(), {&pages.requests, &pages.trace});
    const HWND sheet = OpenModelessSheet(layout);
    if (!sheet)
        return;

    // Selecting a page creates it. The trace page waits for the user, because it makes every detail line count.
    for (size_t index = layout.pages.size(); index-- > 0;) {
        if (layout.pages[index] != &pages.trace)
            PropSheet_SetCurSel(sheet, nullptr, index);
    }
}

void KvrCloseStatusSheet() {
    if (const HWND sheet = ModelessSheet())
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
}

}  // namespace qov
