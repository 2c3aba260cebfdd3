#include "filemanager/window/toolbar.h"

#include "engine/app/module_state.h"
#include "engine/app/options.h"
#include "filemanager/model/layout.h"
#include "filemanager/model/toolbar_table.h"
#include "zwl/buttons.h"
#include "zwl/items.h"
#include "zwl/list_box.h"
#include "zwl/pictures.h"
#include "zwl/system.h"

namespace qov {
namespace {

constexpr int kButtonFrame = 4;
constexpr int kViewButtons[] = {IDM_LARGE_ICONS, IDM_SMALL_ICONS, IDM_LIST, IDM_DETAILS};

}  // namespace

void BrowseToolbarInit(HWND window) {
    const SIZE picture = ZWLBitmapSize(ZWLLoadBitmap(IDB_TOOL_COPY).get());
    for (const ToolButton& button : kToolbar) {
        ZWLSetItemRect(window, button.command, {kKeep, kKeep, picture.cx + kButtonFrame, picture.cy + kButtonFrame});
        ZWLBitmapButton(window, button.command, ZWLLoadBitmap(button.bitmap).get(), button.kind == ToolKind::Toggle,
                        button.kind == ToolKind::ViewChoice ? kViewButtons : std::span<const int>());
        ZWLSetToolTip(window, button.command, button.tip);
    }
}

namespace {

LayoutInput LayoutInputOf(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const ZWLRect button = ZWLGetItemRect(window, IDM_COPY);
    return {.client = {client.right, client.bottom},
            .character = {zwlSysInfo.charWidth, zwlSysInfo.charHeight},
            .button = {button.width, button.height},
            .comboHeight = ZWLListBox(window, IDC_LEFT_DRIVES).Height(),
            .toolbar = Options().showToolbar != 0,
            .statusLines = Options().showStatusBar != 0,
            .restricted = InitBlock().restrictedMode != 0};
}

}  // namespace

SIZE BrowseSmallestFrame(HWND window) {
    const Extent client = SmallestClient(LayoutInputOf(window));
    RECT frame{0, 0, client.width, client.height};
    AdjustWindowRectEx(&frame, GetWindowLongA(window, GWL_STYLE), GetMenu(window) != nullptr,
                       GetWindowLongA(window, GWL_EXSTYLE));
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void BrowseLayout(HWND window) {
    const LayoutInput input = LayoutInputOf(window);

    for (const auto& [control, frame] : PlaceControls(input))
        ZWLSetItemRect(window, control, {frame.x, frame.y, frame.width, frame.height});
    for (const ToolButton& tool : kToolbar)
        ZWLShowItem(window, tool.command, input.toolbar && !(input.restricted && tool.command == IDM_SCRIPT));
    // Without a toolbar the captions lie where the rule under the menu would be.
    for (const int rule : {IDC_MENU_RULE_TOP, IDC_MENU_RULE_BOTTOM})
        ZWLShowItem(window, rule, input.toolbar);

    // The panels centre their texts, so what was drawn at the old size is of no use.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace qov
