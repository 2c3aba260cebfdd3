#include <gtest/gtest.h>

#include "support/window_kit.h"

namespace qov::test {
namespace {

constexpr int kLongestText = 8192;

BOOL CALLBACK Collect(HWND window, LPARAM found) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

HWND FindControl(HWND window, int id) {
    if (id == 0 || !window)
        return window;
    std::vector<HWND> descendants;
    EnumChildWindows(window, Collect, reinterpret_cast<LPARAM>(&descendants));
    HWND found = nullptr;
    for (const HWND child : descendants) {
        // A combo box's edit field and a list's header have ids too.
        const bool isInDialog = GetClassLongA(GetParent(child), GCW_ATOM) == reinterpret_cast<uintptr_t>(WC_DIALOG);
        if (isInDialog && GetDlgCtrlID(child) == id && (!found || (IsWindowVisible(child) && !IsWindowVisible(found))))
            found = child;
    }
    return found;
}

template <class Data>
LRESULT Send(HWND window, UINT message, WPARAM wParam, Data* data) {
    return SendMessageA(window, message, wParam, reinterpret_cast<LPARAM>(data));
}

std::string CellText(HWND list, int row, int column) {
    char text[kLongestText] = "";
    LVITEMA item{.iSubItem = column, .pszText = text, .cchTextMax = kLongestText};
    Send(list, LVM_GETITEMTEXTA, row, &item);
    return text;
}

void AddNodes(HWND tree, HTREEITEM first, int depth, std::vector<TreeNode>& nodes) {
    for (HTREEITEM item = first; item; item = TreeView_GetNextSibling(tree, item)) {
        char text[kLongestText] = "";
        TVITEMA read{.mask = TVIF_TEXT | TVIF_IMAGE, .hItem = item, .pszText = text, .cchTextMax = kLongestText};
        Send(tree, TVM_GETITEMA, 0, &read);
        nodes.push_back({text, depth, read.iImage, item});
        AddNodes(tree, TreeView_GetChild(tree, item), depth + 1, nodes);
    }
}

}  // namespace

HWND FindTopWindow(std::string_view caption, int withControl) {
    std::vector<HWND> windows;
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&windows));
    for (const HWND window : windows) {
        char text[MAX_PATH] = "";
        if (IsWindowVisible(window) && GetWindowTextA(window, text, MAX_PATH) && text == caption &&
            FindControl(window, withControl))
            return window;
    }
    return nullptr;
}

HWND WaitForWindow(std::string_view caption, int withControl) {
    HWND window = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (window = FindTopWindow(caption, withControl)) != nullptr; }))
        << "No window \"" << caption << '"';
    Settle(window);
    return window;
}

bool WaitUntilClosed(HWND window) {
    return WaitUntil([=] { return !IsWindow(window); });
}

HWND Control(HWND window, int id) {
    const HWND control = FindControl(window, id);
    EXPECT_NE(control, nullptr) << "No control " << id;
    return control;
}

std::string TextOf(HWND window, int id) {
    char text[kLongestText] = "";
    Send(Control(window, id), WM_GETTEXT, kLongestText, text);
    return text;
}

bool WaitForText(HWND window, int id, std::string_view text) {
    const HWND control = Control(window, id);
    return control && WaitUntil([&] { return !IsWindow(control) || TextOf(control) == text; }) && IsWindow(control);
}

bool IsChecked(HWND window, int id) {
    return SendMessageA(Control(window, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool IsEnabled(HWND window, int id) {
    return IsWindowEnabled(Control(window, id));
}

bool IsShown(HWND window, int id) {
    return IsWindowVisible(Control(window, id));
}

std::vector<std::string> BoxEntries(HWND window, int id) {
    const HWND box = Control(window, id);
    COMBOBOXINFO combo{.cbSize = sizeof combo};
    const HWND list = GetComboBoxInfo(box, &combo) ? combo.hwndList : box;
    std::vector<std::string> entries;
    for (int index = 0; index < SendMessageA(list, LB_GETCOUNT, 0, 0); ++index) {
        // The ANSI form of the message overruns a buffer of Wine's on a long entry.
        wchar_t wide[kLongestText] = L"";
        SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(wide));
        char text[kLongestText] = "";
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, kLongestText, nullptr, nullptr);
        entries.emplace_back(text);
    }
    return entries;
}

std::vector<std::string> ListColumn(HWND window, int id, int column) {
    const HWND list = Control(window, id);
    std::vector<std::string> texts;
    for (int row = 0; row < ListView_GetItemCount(list); ++row)
        texts.push_back(CellText(list, row, column));
    return texts;
}

std::vector<std::string> SelectedRows(HWND window, int id) {
    const HWND list = Control(window, id);
    std::vector<std::string> texts;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        if (ListView_GetItemState(list, row, LVIS_SELECTED))
            texts.push_back(CellText(list, row, 0));
    }
    return texts;
}

std::vector<TreeNode> TreeNodes(HWND window, int id) {
    const HWND tree = Control(window, id);
    std::vector<TreeNode> nodes;
    AddNodes(tree, TreeView_GetRoot(tree), 0, nodes);
    return nodes;
}

std::vector<std::string> TreeLines(HWND window, int id) {
    std::vector<std::string> lines;
    for (const TreeNode& node : TreeNodes(window, id))
        lines.push_back(std::string(2 * node.depth, ' ') + node.text);
    return lines;
}

}  // namespace qov::test
