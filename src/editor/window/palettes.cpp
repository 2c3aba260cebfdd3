#include "editor/window/palettes.h"

#include <array>
#include <numeric>

#include "editor/resource_ids.h"
#include "editor/statements/date_time.h"
#include "editor/statements/one_step.h"
#include "zwl/items.h"
#include "zwl/list_box.h"

namespace qov {
namespace {

// In the order of the bitmaps from IDB_PALETTE_FIRST on.
enum class Picture {
    Connect,
    Copy,
    Clone,
    Sync,
    Wait,
    Run,
    Move,
    Delete,
    Logoff,
    Restart,
    Poweroff,
    Lock,
    Inventory,
    Message,
    Count
};

struct PaletteRow {
    const char* name;
    Picture picture;
    const char* statement;
};

constexpr PaletteRow kWait{"Wait", Picture::Wait, "WAIT 00:00:00 "};  // today's date follows

constexpr PaletteRow kScriptRows[] = {
    {"Connect", Picture::Connect, R"(CONNECT "")"},
    kWait,
    {"Run", Picture::Run, R"(RUN "" /Guest=Yes)"},
};

constexpr PaletteRow kBlockRows[] = {
    {"Copy", Picture::Copy, R"(COPY "" "" /H)"},
    {"Move", Picture::Move, R"(MOVE "" "" /H)"},
    {"Sync", Picture::Sync, R"(SYNC "" "" /H)"},
    {"Clone", Picture::Clone, R"(CLONE "" "")"},
    {"Delete", Picture::Delete, R"(DEL "" /H)"},
    kWait,
    {"Run", Picture::Run, R"(RUN "" /Guest=No)"},
    {"Logoff", Picture::Logoff, "LOGOFF"},
    {"Restart", Picture::Restart, "RESTART"},
    {"Poweroff", Picture::Poweroff, "POWEROFF"},
    {"Lock", Picture::Lock, "LOCKWORKSTATION"},
    {"Inventory", Picture::Inventory, R"(USERCMD "INVENTORY=SI_GENERATE")"},
    {"Send Message", Picture::Message, R"(USERCMD "SHOWMSG=")"},
};

constexpr int kNameColumnWidth = 80;

std::span<const PaletteRow> RowsOf(int paletteId) {
    if (paletteId == IDC_EDITOR_SCRIPT_PALETTE)
        return kScriptRows;
    return kBlockRows;
}

ScriptDate Today() {
    constexpr int kFirstCalendarYear = 1900;
    const std::tm now = LocalTimeNow();
    return {static_cast<uint32_t>(now.tm_year + kFirstCalendarYear), static_cast<uint32_t>(now.tm_mon + 1),
            static_cast<uint32_t>(now.tm_mday)};
}

}  // namespace

void FillPalettes(HWND editor) {
    std::array<int, static_cast<size_t>(Picture::Count)> bitmaps;
    std::iota(bitmaps.begin(), bitmaps.end(), IDB_PALETTE_FIRST);

    for (const int id : {IDC_EDITOR_SCRIPT_PALETTE, IDC_EDITOR_BLOCK_PALETTE}) {
        const ZWLListBox palette(editor, id);
        palette.SetColumns(
            {.widths = {kNameColumnWidth, 0}, .dropWidth = ZWLGetItemRect(editor, IDC_EDITOR_ADD).width});
        palette.LoadBitmaps(bitmaps);
        for (const PaletteRow& row : RowsOf(id))
            palette.Insert(ZWLBoxItem{static_cast<int>(row.picture), {row.name}});
    }
}

std::optional<std::string> PaletteTemplate(int paletteId, int row) {
    const auto rows = RowsOf(paletteId);
    if (static_cast<size_t>(row) >= rows.size())
        return std::nullopt;
    const PaletteRow& chosen = rows[static_cast<size_t>(row)];
    return chosen.statement + (chosen.picture == Picture::Wait ? ScriptDateText(Today()) : "");
}

}  // namespace qov
