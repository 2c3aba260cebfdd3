// The real window between a folder of this process and one that a real "qovhost serve" offers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "filemanager/model/pane_id.h"
#include "filemanager/model/row.h"
#include "qov/browse.h"
#include "qov/options.h"
#include "qov/qov.h"
#include "support/files.h"
#include "support/process.h"
#include "support/relay.h"
#include "support/window_kit.h"

namespace qov::test {

using Names = std::vector<std::string>;

inline constexpr char kErrorBox[] = "QOV Error";
inline constexpr char kSheet[] = "File Manager - Transfer Status";

// How the module starts in this process: QovInit, unless a suite replaces it before its first test.
inline std::function<void(QovInitBlock&)> startModule = [](QovInitBlock& block) { QovInit(&block); };

// The module cannot be shut down, so one thread serves all the tests of a process.
UiThread& Ui();

// The latest QOV_CMD_SAVE_PATHS.
QovAppMsg LastSavedPaths();

// Fill `local` and `remote`, change the options, then Open(). Every test starts with the default options.
class FileManagerTest : public testing::Test {
protected:
    FileManagerTest();
    ~FileManagerTest() override;

    void ChangeOptions(const std::function<void(QovOptions&)>& change);
    QovOptions CurrentOptions();

    // Starts a host, opens the window and waits until both panes show their folders.
    void Open(std::string_view rights = "read,write");
    void OpenThroughRelay();
    // The steps of that, for a test that wants something in between. `endpoint` is "IP:PORT".
    QovBrowseParams ParamsFor(const std::string& endpoint);
    void OpenWindow(const QovBrowseParams& params);
    void WaitForBothFolders();
    void CloseWindow();

    bool MenuEnabled(int command);
    bool MenuChecked(int command);

    // In list order, without "..".
    Names Rows(PaneId pane);
    Names Selection(PaneId pane);
    std::optional<QovListRow> Row(PaneId pane, std::string_view name);
    int IndexOf(PaneId pane, std::string_view name);

    // Makes the pane the active one, selects exactly these rows and gives the last of them the focus.
    void Select(PaneId pane, const Names& names);
    void KeyInList(PaneId pane, int key, const std::vector<int>& modifiers = {});
    // Enter on the row.
    void Activate(PaneId pane, std::string_view name);
    // Types the path and Enter.
    void GoTo(PaneId pane, std::string_view path);

    // These wait for it: EXPECT_TRUE(Shows(PaneId::Remote, {"a.txt"})).
    testing::AssertionResult Shows(PaneId pane, const Names& names);
    testing::AssertionResult Reads(HWND dialog, int id, std::string_view text);

    TempDir local;
    TempDir remote;
    std::optional<HostProcess> host;
    std::optional<Relay> relay;
    HWND window = nullptr;
};

}  // namespace qov::test
