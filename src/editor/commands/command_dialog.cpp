#include "editor/commands/command_dialog.h"

#include "dialogs/item_helpers.h"

namespace qov {

void RefuseField(const Dialog& dialog, int id) {
    dialog.Focus(id);
    ZWLSendItemMessage(dialog.Window(), id, EM_SETSEL, 0, -1);
}

void FillSideBox(const Dialog& dialog, int id, bool guest) {
    ComboAddString(dialog.Window(), id, "Host");
    ComboAddString(dialog.Window(), id, "Guest");
    ComboSetCurSel(dialog.Window(), id, guest ? kGuestRow : kHostRow);
}

std::optional<std::string> CommandDialog::Ask(HWND editor) {
    RunModal(editor);
    return std::move(statement_);
}

void CommandDialog::Confirm(std::string statement) {
    statement_ = std::move(statement);
    End(ZWL_IDOK);
}

void CommandDialog::ConfirmOrRefuse(std::optional<std::string> statement, int field) {
    if (statement)
        Confirm(std::move(*statement));
    else
        RefuseField(*this, field);
}

}  // namespace qov
