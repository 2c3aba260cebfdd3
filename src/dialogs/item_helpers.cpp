#include "dialogs/item_helpers.h"

#include "engine/util/locale.h"
#include "zwl/items.h"

namespace qov {

int ComboAddString(HWND dialog, int id, std::string_view text) {
    return ZWLSendItemMessage(dialog, id, CB_ADDSTRING, 0, std::string(text).c_str());
}

int ComboSetCurSel(HWND dialog, int id, int index) {
    return ZWLSendItemMessage(dialog, id, CB_SETCURSEL, index);
}

int ComboGetCurSel(HWND dialog, int id) {
    return ZWLSendItemMessage(dialog, id, CB_GETCURSEL);
}

int ComboGetCount(HWND dialog, int id) {
    return ZWLSendItemMessage(dialog, id, CB_GETCOUNT);
}

void SetItemNumber(HWND dialog, int id, uint32_t value) {
    SetItemNumber64(dialog, id, value);
}

void SetItemNumber64(HWND dialog, int id, uint64_t value) {
    ZWLSetText(dialog, id, QovNumAddThousandSep(std::to_string(value)));
}

}  // namespace qov
