#include "zwl/buttons.h"

#include "zwl/internal/controls.h"
#include "zwl/internal/faces.h"
#include "zwl/items.h"

namespace qov {
namespace {

constexpr size_t kMaxToolTip = 99;

ControlPtr Button(HWND dialog, int id) {
    return ZWLGetControl(dialog, id, ControlClass::Button);
}

void SetDown(const DialogRecord& dialog, ZWLCtlRec& control, bool down) {
    for (const int id : control.button.group) {
        ZWLCtlRec* member = ZWLFindControl(dialog, id);
        if (down && member && std::exchange(member->button.down, false))
            ZWLInvalidate(member->window);
    }
    control.button.down = down;
    ZWLInvalidate(control.window);
}

template <class Change>
void ChangePanel(HWND dialog, int id, Change change) {
    const ControlPtr control = Button(dialog, id);
    if (!control || control->kind != ZWL_KIND_PANEL)
        return;
    change(control->panel);
    InvalidateRect(control->window, nullptr, TRUE);
}

void DrawPanel(const ZWLCtlRec& control, const DRAWITEMSTRUCT& item) {
    const PanelState& panel = control.panel;
    const ZWLDC dc(item.hDC);
    const auto background =
        panel.background == ZWLColorCode::None ? GetSysColor(COLOR_MENU) : ZWLColor(panel.background);
    dc.Fill(item.rcItem, background);
    if (panel.font)
        dc.UseFont(panel.font.get());
    dc.Text(ZWLGetText(control.window, kSelf), item.rcItem, LegibleOn(background, ZWLColor(panel.textColor)),
            DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
    dc.Frame(item.rcItem, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DHILIGHT));
}

// A button whose id follows a table's, and ends in 1, is that table's header.
const ZWLCtlRec* TableBelow(const DialogRecord& dialog, const ZWLCtlRec& button) {
    const ZWLCtlRec* list = button.id % 10 == 1 ? ZWLFindControl(dialog, button.id - 1) : nullptr;
    return list && list->kind == ZWL_KIND_LIST && button.kind != ZWL_KIND_PANEL ? list : nullptr;
}

HBITMAP FaceFor(const ButtonState& button, UINT itemState) {
    if (button.down || (itemState & ODS_SELECTED))
        return button.downFace.get();
    return (itemState & ODS_DISABLED ? button.disabledFace : button.upFace).get();
}

}  // namespace

bool ZWLBitmapButton(HWND dialog, int id, HBITMAP image, bool toggle, std::span<const int> group) {
    const ControlPtr control = Button(dialog, id);
    if (!control)
        return false;
    const ZWLRect frame = ZWLGetItemRect(dialog, id);
    const auto face = [&](FaceKind kind) {
        return image ? ZWLMakeFace(kind, image, {frame.width, frame.height}) : UniqueBitmap();
    };
    ButtonState& button = control->button;
    button.upFace = face(FaceKind::Up);
    button.downFace = face(FaceKind::Down);
    button.disabledFace = face(FaceKind::Disabled);
    button.toggle = toggle;
    button.group.assign(group.begin(), group.end());
    ZWLInvalidate(control->window);
    return true;
}

bool ZWLIsButtonDown(HWND dialog, int id) {
    const ControlPtr control = Button(dialog, id);
    return control && control->button.down;
}

void ZWLSetButtonDown(HWND dialog, int id, bool down) {
    if (const ControlPtr control = Button(dialog, id))
        SetDown(*control.dialog, *control, down);
}

bool ZWLSetToolTip(HWND dialog, int id, std::string_view text) {
    const ControlPtr control = Button(dialog, id);
    if (control)
        control->button.toolTip = text.substr(0, kMaxToolTip);
    return static_cast<bool>(control);
}

void ZWLPanel::Create() const {
    if (const ControlPtr control = Button(dialog_, id_))
        control->kind = ZWL_KIND_PANEL;
    ChangePanel(dialog_, id_, [](PanelState& panel) { panel = {.background = panel.background}; });
}

void ZWLPanel::SetColors(ZWLColorCode text, ZWLColorCode background) const {
    ChangePanel(dialog_, id_, [=](PanelState& panel) {
        panel.textColor = text;
        panel.background = background;
    });
}

void ZWLPanel::SetFont(ZWLFontKind kind) const {
    ChangePanel(dialog_, id_, [=](PanelState& panel) {
        if (std::exchange(panel.fontKind, kind) != kind)
            panel.font = kind == ZWL_FONT_STATUS ? ZWLStatusFont() : UniqueFont();
    });
}

bool OnButtonClick(DialogRecord& dialog, ZWLCtlRec& control) {
    const ButtonState& button = control.button;
    if (!button.group.empty() && button.down)
        return false;
    if (!button.group.empty() || button.toggle)
        SetDown(dialog, control, !button.down);
    return true;
}

void ZWLDrawButton(DialogRecord& dialog, ZWLCtlRec& control, const DRAWITEMSTRUCT& item) {
    if (const ZWLCtlRec* table = TableBelow(dialog, control)) {
        DrawHeaderStrip(*table, item);
    } else if (control.kind == ZWL_KIND_PANEL) {
        DrawPanel(control, item);
    } else if (control.button.upFace) {
        ZWLDC(item.hDC).Bitmap(FaceFor(control.button, item.itemState), 0, 0);
    } else {
        ZWLNotify notify{static_cast<uint32_t>(control.id), control.window, 0};
        dialog.Raise(ZWL_EV_OWNERDRAW, AsParam(&notify), AsParam(&item));
    }
}

}  // namespace qov
