// What the dialogs that edit one step have in common.
#pragma once

#include <optional>
#include <string>

#include "zwl/dialog.h"

namespace qov {

// Sends the user back to a field whose text cannot be taken.
void RefuseField(const Dialog& dialog, int id);

// The rows of a box that chooses a machine.
inline constexpr int kHostRow = 0;
inline constexpr int kGuestRow = 1;
void FillSideBox(const Dialog& dialog, int id, bool guest);

class CommandDialog : public Dialog {
public:
    // The new statement, or nothing when the user cancels.
    std::optional<std::string> Ask(HWND editor);

protected:
    using Dialog::Dialog;

    void Confirm(std::string statement);
    // Without a statement the dialog stays open, at the field that is to blame.
    void ConfirmOrRefuse(std::optional<std::string> statement, int field);

private:
    std::optional<std::string> statement_;
};

}  // namespace qov
