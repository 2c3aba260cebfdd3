/*
 * Feeds made-up log records to HistAddEvent and compares the tree that it builds with the expected
 * rows. Build opens a real history page, passes the records in order with one HistState, and
 * flattens the nodes to text. One test covers the full form, which nests records under log,
 * session and statement, and the other the compact form, which folds the records of a file into
 * one row.
 */
#include "status/history.h"

#include <gmock/gmock.h>

#include "common/basics/strings.h"
#include "status/resource_ids.h"
#include "support/window_kit.h"
#include "zwl/dialog.h"

namespace qov::test {
namespace {

using enum LogType;
using testing::ElementsAre;
using testing::StartsWith;

// The defaults let a closing record be written as its type alone, such as `{CopyEnd}`.
struct Event {
    LogType type;
    const char* text = "";
    QovResult error = QovResult::Ok;
};

struct TreeHolder : Dialog {
    TreeHolder() : Dialog(IDD_STATUS_HISTORY) {}
};

// Each node as its indented image and text.
std::vector<std::string> Build(bool full, const std::vector<Event>& events) {
    // A hidden window that exists only to be the parent of the page. The nodes have to be read
    // before it is destroyed.
    const HWND parent = CreateWindowA(WC_STATICA, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    TreeHolder page;
    page.OpenModeless(parent);
    // HistAddEvent keeps its place between records in here, so each Build starts with a fresh one
    // and passes the same one throughout.
    HistState state{.full = full};
    for (const Event& event : events)
        HistAddEvent(page.Item(IDC_STATUS_HISTORY), {0, event.type, event.error, 0, event.text}, "20240202 10:30",
                     state);

    std::vector<std::string> lines;
    // The width `2 * node.depth` pads an empty string: a node of depth 1 with image 9 gives "  9
    // Global Settings".
    for (const TreeNode& node : TreeNodes(page.Window(), IDC_STATUS_HISTORY))
        lines.push_back(Format("%*s%d %s", 2 * node.depth, "", node.image, node.text.c_str()));
    DestroyWindow(parent);
    return lines;
}

// The two SET records before CONNECT share one group, and the one after COPY gets a group of its
// own inside the session. The failed WriteOpen puts image 6 on its row and on each row above it up
// to the log, but not on the settings groups. Once the log is closed, WAIT starts at the top level
// again.
TEST(History, FullFormGroupsRecordsAndMarksTheWayToAnError) {
    const auto lines = Build(true, {{LogWriteOpen, "run"},
                                    {Set, "SET a"},
                                    {Set, "SET b"},
                                    {Call, "CONNECT"},
                                    {Copy, "COPY"},
                                    {ReadOpen, "s"},
                                    {WriteOpen, "t", QovResult::DiskFull},
                                    {CopyEnd},
                                    {Set, "SET c"},
                                    {UserCommand, "SHOWMSG"},
                                    {UserCommandEnd},
                                    {CallEnd},
                                    {LogWriteClose},
                                    {Wait, "WAIT"}});
    EXPECT_THAT(lines, ElementsAre("6 02-02-2024   run", "  9 Global Settings", "    11 SET a", "    11 SET b",
                                   "  6 CONNECT (02-02-2024 10:30)", StartsWith("    6 COPY ("), "      6 Failed s   t",
                                   "        6 " + LogRecordReport({0, WriteOpen, QovResult::DiskFull, 0, "t"}),
                                   "    9 Global Settings", "      11 SET c", StartsWith("    22 SHOWMSG"),
                                   StartsWith("12 WAIT")));
}

// SET and CONNECT leave no row. Skipped files do not change the image of MOVE, which stays 3,
// whereas the RUN that fails gets image 6 and a row beneath it. FileSkipped turns the read-only
// failure of "c" into "Skipping file c", and "d", which is skipped on reading, has no target name
// to show.
TEST(History, CompactFormHasOneLineForEachFile) {
    const auto lines = Build(false, {{Set, "SET"},
                                     {Call, "CONNECT"},
                                     {Move, "MOVE"},
                                     {ReadName},
                                     {ReadOpen, "a"},
                                     {WriteOpen, "A"},
                                     {WriteClose},
                                     {FileDeleted, "a"},
                                     {ReadName},
                                     {ReadOpen, "b"},
                                     {WriteOpen, "B", QovResult::SkippedTimestamp},
                                     {ReadName},
                                     {ReadOpen, "c"},
                                     {WriteOpen, "C", QovResult::ReadOnlyFile},
                                     {FileSkipped},
                                     {ReadName},
                                     {ReadOpen, "d", QovResult::SkippedAttribute},
                                     {MoveEnd},
                                     {LogType::Run, "RUN", QovResult::NotSupported}});
    EXPECT_THAT(lines, ElementsAre("3 MOVE", "  4 Copy a   A", "  5 Delete file a",
                                   "  7 Copy b   B  (Skipped due to timestamp)", "  7 Skipping file c",
                                   "  7 Copy d  (Skipped due to attribute)", "6 RUN", StartsWith("  6 ")));
}

}  // namespace
}  // namespace qov::test
