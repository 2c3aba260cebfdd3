// Driving this process's windows as a user would. Run them on a UiThread, so that the test goes on while a modal
// dialog is open. Every action returns once the window has dealt with it, or has opened a modal dialog over it.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/wait.h"

namespace qov::test {

// A thread with an application's message loop, and the window library started.
class UiThread {
public:
    UiThread();
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;
    // Closes what is still open, so declare it after whatever its windows use.
    ~UiThread();

    // Runs the function there, inside a modal loop too. Start is for one that opens a modal dialog.
    template <class Function>
    auto Start(Function function) {
        auto task = std::make_shared<std::packaged_task<std::invoke_result_t<Function>()>>(std::move(function));
        auto result = task->get_future();
        Post([task] { (*task)(); });
        return result;
    }

    template <class Function>
    auto Call(Function function) {
        return Start(std::move(function)).get();
    }

private:
    void Post(std::function<void()> task);

    HWND mailbox_ = nullptr;
    std::thread thread_;
};

// ---- Finding. What is not found in time fails the test and is null. ----

// A visible top-level window, optionally one that holds that control. FindTopWindow neither waits nor fails.
HWND FindTopWindow(std::string_view caption, int withControl = 0);
HWND WaitForWindow(std::string_view caption, int withControl = 0);
[[nodiscard]] bool WaitUntilClosed(HWND window);

// At any depth, so a sheet finds its pages' controls; a visible one first. The id 0 is the window itself.
HWND Control(HWND window, int id);

// ---- Reading ----

std::string TextOf(HWND window, int id = 0);
[[nodiscard]] bool WaitForText(HWND window, int id, std::string_view text);
bool IsChecked(HWND window, int id);
bool IsEnabled(HWND window, int id);
bool IsShown(HWND window, int id);

// The entries of a list box or combo box.
std::vector<std::string> BoxEntries(HWND window, int id);

// One column of a list view, and the first column of its selected rows.
std::vector<std::string> ListColumn(HWND window, int id, int column = 0);
std::vector<std::string> SelectedRows(HWND window, int id);

struct TreeNode {
    std::string text;
    int depth = 0;
    int image = 0;
    HTREEITEM item = nullptr;
};

// From top to bottom, whether expanded or not. TreeLines indents each text by two blanks a level.
std::vector<TreeNode> TreeNodes(HWND window, int id);
std::vector<std::string> TreeLines(HWND window, int id);

// ---- Acting ----

// Waits for the window's thread to work off its queue.
void Settle(HWND window);

// A disabled button fails the test. A sheet's own buttons are IDOK and IDCANCEL.
void Click(HWND window, int id);
void Check(HWND window, int id, bool checked = true);
// As a menu item would.
void Command(HWND window, int id);
// Replaces the text of an edit control or of a combo box's edit field.
void Type(HWND window, int id, std::string_view text);
// Gives the control the focus and presses the key; `modifiers` are virtual keys, as in {VK_CONTROL}.
void PressKey(HWND window, int id, int key, const std::vector<int>& modifiers = {});

// An entry of a list box or combo box; of a dropped-down combo box with `fromList`.
void Choose(HWND window, int id, int index, bool fromList = false);
void SelectTreeItem(HWND window, int id, HTREEITEM item);
void SelectPage(HWND sheet, int index);

enum class Mouse { Left, Right, Double, ShiftLeft };

void ClickRow(HWND window, int id, int row, Mouse mouse = Mouse::Left);
// Drags the selection by one of its rows. A target row of -1 is the target's lower right corner. The target must not
// be covered.
void DragRow(HWND window, int sourceId, int row, int targetId, int targetRow, Mouse mouse = Mouse::Left);

// Waits for the message box, presses a button such as IDYES, and returns its text.
std::string AnswerMessageBox(std::string_view caption, int button = IDOK);

// To build/screenshots/NAME.png, without what the window manager draws.
void SaveScreenshot(HWND window, std::string_view name);

}  // namespace qov::test
