#include "editor/commands/wait_dialog.h"

#include <array>

#include "common/basics/strings.h"
#include "dialogs/item_helpers.h"
#include "editor/commands/command_dialog.h"
#include "editor/commands/date_fields.h"
#include "editor/commands/day_picker.h"
#include "editor/resource_ids.h"
#include "editor/statements/statement_text.h"
#include "engine/util/locale.h"
#include "engine/util/text.h"

namespace qov {
namespace {

constexpr const char* kKindNames[] = {
    "Delay", "Wait until", "Repeat daily", "Repeat weekly on day", "Repeat monthly on day", "Repeat monthly on date"};
constexpr DateFields kDate{IDC_WAIT_YEAR, IDC_WAIT_MONTH, IDC_WAIT_DAY};

class ScriptWaitDlgProc : public CommandDialog {
public:
    explicit ScriptWaitDlgProc(const WaitForm& form) : CommandDialog(IDD_WAIT), form_(form) { Days() = form.days; }

private:
    WaitDays& Days() { return days_[static_cast<size_t>(form_.kind)]; }
    // A delay is a length of time, not a time of day.
    bool OnTwelveHourClock() const { return twelveHourLocale_ && form_.kind != WaitKind::Delay; }

    void ShowNumber(int id, uint32_t number) const { SetText(id, Format("%.2u", number)); }
    ClockHour ShownHour() const { return {LeadingNumber(Text(IDC_WAIT_HOURS)), pm_}; }

    void ShowHalfDay(bool pm) {
        pm_ = pm;
        SetText(IDC_WAIT_HALF_DAY, pm ? "PM" : "AM");
    }

    void OnInit() override {
        for (const char* name : kKindNames)
            ComboAddString(Window(), IDC_WAIT_MODE, name);
        ComboSetCurSel(Window(), IDC_WAIT_MODE, static_cast<int>(form_.kind));

        const ClockHour hour = OnTwelveHourClock() ? ToClockHour(form_.time.hours) : ClockHour{form_.time.hours};
        ShowNumber(IDC_WAIT_HOURS, hour.hour);
        ShowHalfDay(hour.pm);
        ShowNumber(IDC_WAIT_MINUTES, form_.time.minutes);
        ShowNumber(IDC_WAIT_SECONDS, form_.time.seconds);
        ArrangeDateFields(*this, kDate);
        ShowDate(*this, kDate, form_.date);
        ScriptWaitShowMode();
    }

    void ScriptWaitShowMode() {
        SetText(IDC_WAIT_TIME_LABEL, form_.kind == WaitKind::Delay ? "Delay :" : "Time :");
        Show(IDC_WAIT_HALF_DAY, OnTwelveHourClock());
        for (const int id : {IDC_WAIT_DATE_LABEL, kDate.year, kDate.month, kDate.day, IDC_DATE_ORDER})
            Show(id, form_.kind == WaitKind::Until);
        Show(IDC_WAIT_SELECT_DAYS, WaitDayCount(form_.kind) != 0);
    }

    void TakeKind() {
        const int row = ComboGetCurSel(Window(), IDC_WAIT_MODE);
        if (row == CB_ERR || row == static_cast<int>(form_.kind))
            return;
        // Midnight, which a new step starts with, must not turn into a delay of twelve hours.
        const bool midnight = OnTwelveHourClock() && FromClockHour(ShownHour()) == 0;
        form_.kind = static_cast<WaitKind>(row);
        if (midnight && form_.kind == WaitKind::Delay)
            ShowNumber(IDC_WAIT_HOURS, 0);
        ScriptWaitShowMode();
    }

    void OnCommand(int id) override {
        switch (id) {
        case IDC_WAIT_MODE: TakeKind(); break;
        case IDC_WAIT_SELECT_DAYS: Days() = PickDays(Window(), form_.kind, Days()); break;
        case IDC_WAIT_HALF_DAY:
            ShowHalfDay(!pm_);
            Focus(ZWL_IDOK);
            break;
        }
    }

    void OnOk() override {
        form_.time = {.hours = OnTwelveHourClock() ? FromClockHour(ShownHour()) : ShownHour().hour,
                      .minutes = LeadingNumber(Text(IDC_WAIT_MINUTES)),
                      .seconds = LeadingNumber(Text(IDC_WAIT_SECONDS))};
        form_.date = ReadDate(*this, kDate);
        form_.days = Days();
        if (const char* problem = WaitFormProblem(form_))
            ShowErrorBox(Window(), problem);
        else
            Confirm(BuildWaitStatement(form_));
    }

    WaitForm form_;
    std::array<WaitDays, std::size(kKindNames)> days_{};  // each kind keeps its own while the dialog is open
    const bool twelveHourLocale_ = QovLocaleOrderInfo(LocaleOrder::Time).starts_with('0');
    bool pm_ = false;
};

}  // namespace

std::optional<std::string> EditWaitStep(HWND editor, const CmdLine& statement) {
    return ScriptWaitDlgProc(ReadWaitForm(statement)).Ask(editor);
}

}  // namespace qov
