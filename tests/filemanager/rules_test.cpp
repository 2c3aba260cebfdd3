// The file manager's rules that need no window: names, order, keys, and what a transfer will act on.
#include <gtest/gtest.h>

#include <algorithm>

#include "filemanager/model/folder_path.h"
#include "filemanager/model/row_order.h"
#include "filemanager/resource_ids.h"
#include "filemanager/transfer/danger.h"
#include "filemanager/window/menu_table.h"
#include "zwl/message_box.h"

namespace qov {
namespace {

using Names = std::vector<std::string>;

// Size, date and attributes have defaults, so each test spells out only the columns it compares.
QovListRow File(std::string_view name, uint64_t size = 1, const char* date = "", const char* attributes = "") {
    return {RowName::OfFile(name), size, date, attributes};
}

QovListRow Folder(std::string_view name) {
    return {RowName::OfFolder(name)};
}

// The call to value() throws when PlanTransfer refuses, so a test that expects a refusal has to
// call PlanTransfer itself. Sync and Clone can be planned without rows, because they take the
// whole folder.
TransferPlan Plan(TransferCommand command, std::vector<QovListRow> rows = {}) {
    return PlanTransfer(command, R"(C:\from\)", R"(D:\to\)", std::move(rows)).value();
}

TEST(Rules, OnlyNamesOfOneItemGetARow) {
    // Spaces, a leading dot, percent signs, semicolons and bytes above 0x7F are all legal in a
    // file name.
    for (const char* name : {"a", ".profile", "a b.tar.gz", "100%", "x;y", "\xE6\xF8"})
        EXPECT_TRUE(IsRowName(name)) << name;
    // Besides separators, wildcards, quotes and control characters, this covers names that Windows
    // would shorten: it drops trailing dots and spaces, so ".. " and "..." could reach another
    // folder. "<DIR>" is refused because it is the extension that marks a folder row.
    for (const char* name :
         {"", ".", "..", ".. ", "...", "..\\x", "a/b", "c:x", "*", "a?", "a\" /S", "<DIR>", "a|b", "a\r\nb", "a\x01"})
        EXPECT_FALSE(IsRowName(name)) << name;
}

TEST(Rules, SettingsOrderTheFilesButNeverTheFolders) {
    // Sizes must be compared in 64 bits. Cut to 32 bits, 5 GB becomes 1 GB and a.zip would tie
    // with b.doc.
    constexpr uint64_t kGigabyte = 1 << 30;
    const auto sorted = [](PaneColumn column, bool descending) {
        std::vector rows{File("B.txt", 3 * kGigabyte, "01-02-2020 10:00", "r---"), Folder("z"),
                         File("b.doc", kGigabyte, "02-01-2020 10:00", "-a--"),     Folder("!"),
                         File("a.zip", 5 * kGigabyte, "31-12-2019 10:00", "-a--"), Folder("..")};
        // std::ranges::sort is not stable, so the comparison itself has to settle every pair for
        // the expected lists to hold.
        std::ranges::sort(rows, [&](const QovListRow& a, const QovListRow& b) {
            return BrowseCompareItems(ToFields(a), ToFields(b), {column, descending}, DateOrder::DayMonthYear) < 0;
        });
        Names names;
        for (const QovListRow& row : rows)
            names.push_back(row.name.Full());
        return names;
    };
    // Names compare without regard to case, as a plain byte comparison would put "B.txt" before
    // "a.zip". The two files named b are then ordered by extension, doc before txt.
    EXPECT_EQ(sorted(kNameColumn, false), (Names{"..", "!", "z", "a.zip", "b.doc", "B.txt"}));
    // Descending order turns only the files around: zip, txt, doc. The parent row stays first and
    // the folders stay in ascending name order.
    EXPECT_EQ(sorted(kExtensionColumn, true), (Names{"..", "!", "z", "a.zip", "B.txt", "b.doc"}));
    EXPECT_EQ(sorted(kSizeColumn, false), (Names{"..", "!", "z", "b.doc", "B.txt", "a.zip"}));
    // With the day first, 01-02-2020 is 1 February and comes after 2 January. Read month first,
    // B.txt and b.doc would change places; compared as text, a.zip from 31-12-2019 would lead.
    EXPECT_EQ(sorted(kDateColumn, true), (Names{"..", "!", "z", "B.txt", "b.doc", "a.zip"}));
}

TEST(Rules, APathBelongsToTheRowThatHoldsIt) {
    const auto row = [](const char* path) -> std::string {
        const auto found = FindRowOnPath(R"(C:\to\)", path);
        // Flattens the result into one string. The suffix " holds it" means that the path goes on
        // below the row instead of naming the row's own item.
        return found ? found->name.base + '|' + found->name.extension + (found->isTheItem ? "" : " holds it") : "none";
    };
    // Only the last dot splits a file name, and the folder is matched without regard to case.
    EXPECT_EQ(row(R"(c:\TO\a.b.txt)"), "a.b|txt");
    // A trailing backslash makes the path a folder, whose name is kept whole: "sub.d" does not
    // lose its ".d" to the extension.
    EXPECT_EQ(row(R"(C:\to\sub.d\)"), "sub.d|<DIR>");
    EXPECT_EQ(row(R"(C:\to\sub\deep\a.txt)"), "sub|<DIR> holds it");
    // C:\top begins with the same letters as C:\to but is another folder, so the match must end at
    // a separator. The pane's own folder has no row in itself, and ".." is not taken for one.
    for (const char* elsewhere : {R"(C:\top\a.txt)", R"(C:\a.txt)", R"(C:\to\)", R"(C:\to\..\a.txt)"})
        EXPECT_EQ(row(elsewhere), "none") << elsewhere;
}

TEST(Rules, MenuShowsTheKeysOfItsLayout) {
    const auto properties = [](QovHotkeyLayout layout) {
        // The submenu is copied, so the search does not depend on how long the returned menu
        // lives.
        const auto file = BrowseMenuItems(layout, false).front().submenu;
        // The iterator is dereferenced unchecked, so the first menu must contain this entry in
        // both layouts.
        return std::ranges::find(file, IDM_PROPERTIES, &ZWLMenuItem::id)->text;
    };
    EXPECT_EQ(properties(QOV_HOTKEYS_SYSTEM), "&Properties\tAlt+CR");
    EXPECT_EQ(properties(QOV_HOTKEYS_PRODUCT), "&Properties\tShift+F1");

    const auto restricted = BrowseMenuItems(QOV_HOTKEYS_SYSTEM, true);
    EXPECT_EQ(std::ranges::find(restricted, IDM_OPTIONS_MENU, &ZWLMenuItem::id)->submenu.size(), 1u);
}

TEST(Rules, OnlyASingleEntryCompletesThePaths) {
    const auto paths = [](const TransferPlan& plan) { return plan.sourcePath + " " + plan.targetPath; };
    // The parent row is not counted as an entry. README is therefore the single one, and its name
    // is added to both paths.
    EXPECT_EQ(paths(Plan(TransferCommand::Copy, {Folder(".."), File("README")})), R"(C:\from\README D:\to\README)");
    // A single folder is completed with its name and a mask for everything in it.
    EXPECT_EQ(paths(Plan(TransferCommand::Move, {Folder("a.d")})), R"(C:\from\a.d\*.* D:\to\a.d\*.*)");
    EXPECT_EQ(paths(Plan(TransferCommand::Copy, {Folder("a"), File("b.txt")})), R"(C:\from\ D:\to\)");
    // Clone ignores the selection and covers the whole folder, even with one file selected.
    EXPECT_EQ(paths(Plan(TransferCommand::Clone, {File("b.txt")})), R"(C:\from\*.* D:\to\*.*)");
    // With the parent row left out nothing remains to copy, so there is no plan at all.
    EXPECT_FALSE(PlanTransfer(TransferCommand::Copy, R"(C:\)", R"(D:\)", {Folder("..")}));
}

// For two files "E:\x" must be a folder and gains a backslash, while for one file it is the new
// name. A mask typed for Sync replaces the source's mask too. Relative text is resolved against
// D:\to\, the plan's own target, and "\x" keeps only its drive.
TEST(Rules, TypedTargetNeverPutsSeveralFilesOnOneName) {
    const struct {
        TransferPlan plan;
        const char *typed, *source, *target;
    } cases[] = {
        {Plan(TransferCommand::Move, {File("a"), File("b")}), R"(E:\x)", R"(C:\from\)", R"(E:\x\)"},
        {Plan(TransferCommand::Move, {File("a"), File("b")}), R"(E:\*.bak)", R"(C:\from\)", R"(E:\*.bak)"},
        {Plan(TransferCommand::Move, {Folder("a")}), R"(E:\x)", R"(C:\from\a\*.*)", R"(E:\x\*.*)"},
        {Plan(TransferCommand::Move, {File("a")}), R"(E:\x)", R"(C:\from\a)", R"(E:\x)"},
        {Plan(TransferCommand::Move, {File("a")}), R"(E:\x\)", R"(C:\from\a)", R"(E:\x\a)"},
        {Plan(TransferCommand::Clone), R"(E:\x)", R"(C:\from\*.*)", R"(E:\x\*.*)"},
        {Plan(TransferCommand::Sync), R"(E:\*.doc)", R"(C:\from\*.doc)", R"(E:\*.doc)"},
        // However it is written, it becomes the full path.
        {Plan(TransferCommand::Clone), "new", R"(C:\from\*.*)", R"(D:\to\new\*.*)"},
        {Plan(TransferCommand::Clone), "..", R"(C:\from\*.*)", R"(D:\*.*)"},
        {Plan(TransferCommand::Clone), R"(\x)", R"(C:\from\*.*)", R"(D:\x\*.*)"},
        {Plan(TransferCommand::Clone), " E:x//y/../ ", R"(C:\from\*.*)", R"(E:\x\*.*)"},
        {Plan(TransferCommand::Clone), "%TEMP%", R"(C:\from\*.*)", R"(%TEMP%\*.*)"},
        {Plan(TransferCommand::Clone), R"(\\server\share)", R"(C:\from\*.*)", R"(\\server\share\*.*)"},
        {Plan(TransferCommand::Move, {Folder("a")}), "b", R"(C:\from\a\*.*)", R"(D:\to\b\*.*)"},
        {Plan(TransferCommand::Move, {File("a")}), "b.txt", R"(C:\from\a)", R"(D:\to\b.txt)"},
        {Plan(TransferCommand::Move, {File("a")}), ".", R"(C:\from\a)", R"(D:\to\a)"},
    };
    // The binding copies each case, because SetTypedTarget changes the plan and the table is
    // const.
    for (auto [plan, typed, source, target] : cases) {
        SetTypedTarget(plan, typed);
        EXPECT_EQ(plan.sourcePath, source) << typed;
        EXPECT_EQ(plan.targetPath, target) << typed;
    }
}

// A single file copied to another name in its own folder is allowed. A folder must not go below
// itself, but "ab" merely starts like "a". Sync and Clone are refused for the parent folder as
// well as for a subfolder.
TEST(Rules, RecognisesATransferOntoOrIntoItsSource) {
    using enum TransferCommand;
    const struct {
        TransferPlan plan;
        const char* typed;
        bool refused;
    } cases[] = {
        {Plan(Copy, {File("a")}), R"(c:\FROM\)", true},
        {Plan(Copy, {File("a")}), R"(C:\from\b)", false},
        {Plan(Copy, {File("a")}), R"(C:\from\sub\)", false},
        {Plan(Move, {Folder("a")}), R"(C:\from\a\deep)", true},
        {Plan(Move, {Folder("a")}), R"(C:\from\ab)", false},
        {Plan(Copy, {Folder("a"), File("b")}), R"(C:\from\*.bak)", false},
        {Plan(Copy, {Folder("a"), File("b")}), R"(C:\from\other)", false},
        {Plan(Sync), R"(C:\)", true},
        {Plan(Clone), R"(C:\from\..)", true},
        {Plan(Clone), R"(C:\from\sub)", true},
    };
    for (auto [plan, typed, refused] : cases) {
        // Has to be set before the check, so that plans with a folder are judged as reaching into
        // it.
        plan.includeSubfolders = plan.folders > 0;
        SetTypedTarget(plan, typed);
        EXPECT_EQ(TargetsItsSource(plan), refused) << typed;
    }
}

TEST(Rules, SynchronizeCountsWhatItsMaskAndSubfolderSettingTake) {
    const std::vector rows{Folder("sub"), File("a.DOC", 10), File("b.txt", 200), File("c", 3000)};
    TransferPlan plan = Plan(TransferCommand::Sync);
    // The sizes are chosen so that the sum shows which files were counted: 10 + 200 + 3000 = 3210.
    // Subfolders are off, so no path is left to be counted.
    EXPECT_EQ(BrowseCountPrepare(plan, R"(C:\from\)", rows).known, (Totals{3, 3210}));
    EXPECT_EQ(BrowseCountPrepare(plan, R"(C:\from\)", rows).paths, Names{});

    plan.includeSubfolders = true;
    SetTypedTarget(plan, R"(D:\to\*.doc)");
    // The mask matches "a.DOC" in spite of its case, leaving one file of 10 bytes.
    EXPECT_EQ(BrowseCountPrepare(plan, R"(C:\from\)", rows).known, (Totals{1, 10}));
    // The folder is still queued although its name does not fit *.doc, since matching files may
    // lie inside it.
    EXPECT_EQ(BrowseCountPrepare(plan, R"(C:\from\)", rows).paths, Names{R"(C:\from\sub\*.*)"});
}

TEST(Rules, WarnsBeforeReplacingADiskOrTheSystem) {
    const auto danger = [](TransferCommand command, const char* source, const char* target) {
        // No danger becomes an empty text and icon 0, which the last two checks rely on.
        return BrowseDangerText({command, source, target}, R"(C:\Windows)").value_or(Danger{"", 0});
    };
    const Danger disk = danger(TransferCommand::Sync, R"(C:\a\*.*)", R"(D:\*.*)");
    EXPECT_EQ(disk.text,
              R"(Are you sure you want to synchronize to D:\. This may replace the contents of the entire disk.)");
    EXPECT_EQ(disk.icon, ZWL_MB_WARNING);
    // The target is the root of the disk that holds the Windows folder, which raises the warning
    // to an error.
    EXPECT_EQ(danger(TransferCommand::Clone, R"(D:\a\*.*)", R"(c:\*.*)").icon, ZWL_MB_ERROR);
    // Sync writes to both sides, so a system folder as the source is in danger as well.
    EXPECT_EQ(danger(TransferCommand::Sync, R"(c:\WINDOWS\*.*)", R"(D:\a\*.*)").icon, ZWL_MB_ERROR);

    // Other spellings of the system disk or folder must be recognised too, with "..", forward
    // slashes or an environment variable.
    for (const char* target : {R"(C:\a\..\*.*)", R"(C:/Windows/.\*.*)", R"(%SystemRoot%\*.*)"})
        EXPECT_EQ(danger(TransferCommand::Clone, R"(D:\a\*.*)", target).icon, ZWL_MB_ERROR) << target;

    // Clone only reads its source, so the system disk may be cloned from without a warning.
    EXPECT_EQ(danger(TransferCommand::Clone, R"(C:\*.*)", R"(D:\a\*.*)").text, "");
    EXPECT_EQ(danger(TransferCommand::Copy, R"(C:\a\*.*)", R"(C:\*.*)").text, "");
}

}  // namespace
}  // namespace qov
