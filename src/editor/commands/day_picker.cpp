#include "editor/commands/day_picker.h"

#include "common/basics/owned.h"
#include "editor/resource_ids.h"
#include "zwl/dialog.h"

namespace qov {
namespace {

constexpr uint32_t kNoHelp = 0;
constexpr int kInnerFrameInset = 2;

int TemplateOf(WaitKind kind) {
    switch (kind) {
    case WaitKind::WeekDay: return IDD_PICK_WEEK_DAYS;
    case WaitKind::MonthDay: return IDD_PICK_MONTH_DAYS;
    default: return IDD_PICK_MONTH_DATES;
    }
}

// 0 is Monday.
std::string WeekDayName(size_t day) {
    char name[80] = "";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1 + day, name, sizeof name);
    return name;
}

void DrawDayButton(const DRAWITEMSTRUCT& item, const std::string& text, bool chosen) {
    const auto stockBrush = [](int which) { return static_cast<HBRUSH>(GetStockObject(which)); };
    const HBRUSH frame = stockBrush(item.itemState & ODS_FOCUS ? WHITE_BRUSH : GRAY_BRUSH);

    RECT area = item.rcItem;
    FillRect(item.hDC, &area, chosen ? stockBrush(WHITE_BRUSH) : GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(item.hDC, &area, frame);
    InflateRect(&area, -kInnerFrameInset, -kInnerFrameInset);
    FrameRect(item.hDC, &area, frame);

    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, chosen ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNTEXT));
    // Today's button faces are nearly white themselves, so a chosen day is in bold as well.
    LOGFONTA style{};
    GetObjectA(GetCurrentObject(item.hDC, OBJ_FONT), sizeof style, &style);
    style.lfWeight = chosen ? FW_BOLD : FW_NORMAL;
    const Owned<HFONT, DeleteObject> font(CreateFontIndirectA(&style));
    const HGDIOBJ previous = SelectObject(item.hDC, font.get());
    DrawTextA(item.hDC, text.c_str(), -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(item.hDC, previous);
}

class ScriptDaysDlgProc : public Dialog {
public:
    ScriptDaysDlgProc(WaitKind kind, const WaitDays& days)
        : Dialog(TemplateOf(kind), kNoHelp), kind_(kind), days_(days) {}

    const WaitDays& Days() const { return days_; }

private:
    std::optional<size_t> DayOf(int id) const {
        const auto day = static_cast<size_t>(id - IDC_PICK_FIRST_DAY);
        return day < WaitDayCount(kind_) ? std::optional(day) : std::nullopt;
    }

    void OnInit() override {
        for (int id = IDC_PICK_FIRST_DAY; const auto day = DayOf(id); ++id)
            SetText(id, kind_ == WaitKind::MonthDate ? std::to_string(*day + 1) : WeekDayName(*day % kWeekDays));
    }

    void OnCommand(int id) override {
        if (const auto day = DayOf(id)) {
            days_.flip(*day);
            ZWLInvalidate(Item(id));
        }
    }

    void OnOwnerDraw(int id, const DRAWITEMSTRUCT& item) override {
        if (const auto day = DayOf(id))
            DrawDayButton(item, Text(id), days_[*day]);
    }

    const WaitKind kind_;
    WaitDays days_;
};

}  // namespace

WaitDays PickDays(HWND owner, WaitKind kind, const WaitDays& days) {
    if (WaitDayCount(kind) == 0)
        return days;
    ScriptDaysDlgProc picker(kind, days);
    return picker.RunModal(owner) == ZWL_IDOK ? picker.Days() : days;
}

}  // namespace qov
