/*
 * Checks the file layer call by call: open files, renames, folders, name patterns, temporary
 * names, drives, dates and the error mode. Tests that write files build a TempDir of their own and
 * so do not depend on each other's files. A status of 0 means success.
 */
#include "support/files.h"

#include <gmock/gmock.h>

#include "engine/files/error_mode.h"
#include "engine/files/file.h"
#include "engine/files/file_time.h"
#include "engine/files/name_rules.h"
#include "engine/files/names.h"
#include "engine/files/search.h"
#include "engine/files/volumes.h"
#include "engine/util/path.h"
#include "fixtures/file_fixtures.h"

namespace qov::test {
namespace {

TEST(FileApi, WritesSeeksReadsAndFinishes) {
    const TempDir dir;
    File file;
    ASSERT_EQ(KJFileCreateNew(dir / "a", file, kOwnIdentity), 0u);
    ASSERT_EQ(KJFileWrite(file, AsBytes("0123456789")), 0u);
    ASSERT_EQ(KJFileSeek(file, -4, SeekFrom::End), 0u);
    // The position is 10 - 4 = 6, so the end moves there and the bytes 6789 are cut off.
    ASSERT_EQ(KJFileSetEnd(file), 0u);
    uint64_t position = 0;
    ASSERT_EQ(KJFileTell(file, position), 0u);
    EXPECT_EQ(position, 6u);
    std::array<uint8_t, 7> buffer;
    ASSERT_EQ(KJFileSeek(file, 0), 0u);
    EXPECT_EQ(KJFileReadExact(file, buffer), DWORD{ERROR_HANDLE_EOF});

    // Folder is passed along here but must be missing from the entry found below. Finishing also
    // ends the use of the file, hence the refused close afterwards.
    ASSERT_EQ(KJFileFinish(file, {.write = MakeDate(2001)}, {FileAttribute::ReadOnly, FileAttribute::Folder}), 0u);
    KJFileEntry entry;
    ASSERT_EQ(KJFileFindFirst(dir / "*a", entry, kOwnIdentity), 0u);
    EXPECT_EQ(entry.name, "a");
    EXPECT_EQ(entry.shortName, "a");
    EXPECT_EQ(entry.size, 6u);
    EXPECT_EQ(entry.dates.write, MakeDate(2001));
    EXPECT_EQ(entry.attributes.without(FileAttribute::Archive), FileAttribute::ReadOnly);
    EXPECT_EQ(KJFileClose(file), kBadFileArgument);
    EXPECT_EQ(KJFileCreateNew(dir / "a", file, kOwnIdentity), DWORD{ERROR_FILE_EXISTS});
}

TEST(FileApi, RenamesToAPathInAnyOfItsLocalForms) {
    const TempDir dir;
    File file;
    ASSERT_EQ(KJFileCreateNew(dir / "a", file, kOwnIdentity), 0u);
    int renamed = 0;
    for (const std::string prefix : {"\\\\?\\", "\\\\.\\", "//?/", ""}) {
        const std::string name = std::to_string(++renamed);
        EXPECT_EQ(KJFileRename(file, prefix + dir / name, IfExists::Fail), 0u) << prefix;
        EXPECT_TRUE(dir.Has(name)) << prefix;
    }
}

TEST(FileApi, AShortWriteIsCompletedOrFails) {
    const TempDir dir;
    File file;
    ASSERT_EQ(KJFileCreate(dir / "a", file, kOwnIdentity), 0u);
    // The fault holds this by reference. With 2, five bytes go out as 2, 2 and 1; with 0, the
    // writes succeed without progress, which must end as an error and not as an endless loop.
    size_t allowed = 2;
    const FileFault fault(FileOperation::Write, "a", [&](size_t& length) {
        length = std::min(length, allowed);
        return ERROR_SUCCESS;
    });
    EXPECT_EQ(KJFileWrite(file, AsBytes("12345")), 0u);
    allowed = 0;
    EXPECT_NE(KJFileWrite(file, AsBytes("6")), 0u);
    KJFileClose(file);
    EXPECT_EQ(dir.Read("a"), "12345");
}

TEST(FileApi, DoesNothingForAnUnknownUserOrAnOverlongPath) {
    constexpr UserContext kUnknownUser = 3;
    const TempDir dir;
    const std::string path = dir.Write("a", "x");
    EXPECT_EQ(KJFileDelete(path, kUnknownUser), DWORD{ERROR_INVALID_HANDLE});
    EXPECT_TRUE(dir.Has("a"));

    KJFileEntry entry;
    EXPECT_EQ(KJFileLookUp(std::string(kWorkingPathSize, 'a'), entry, kOwnIdentity), kBadFileArgument);
    // Three parts of 100 characters exceed the 260 of MAX_PATH. Such a failure must not read as
    // not found, or a caller could take the file for absent.
    const std::string part(100, 'a');
    EXPECT_FALSE(IsNotFound(KJFileLookUp(dir / (part + '\\' + part + '\\' + part), entry, kOwnIdentity)));
}

TEST(FileApi, MakesFoldersAndSaysWhenItCannot) {
    const TempDir dir;
    dir.Write("file", "x");
    // What follows the last backslash is a file name and is not created, so no folder called name
    // appears in the tree below.
    EXPECT_EQ(FTMakeFolders(dir / "a\\b\\c\\name", kOwnIdentity), 0u);
    EXPECT_EQ(FTMakeFolders(dir / "a\\b\\", kOwnIdentity), 0u);
    EXPECT_EQ(FTMakeFolders("C:\\name", kOwnIdentity), 0u);
    EXPECT_NE(FTMakeFolders(dir / "file\\", kOwnIdentity), 0u);
    EXPECT_NE(FTMakeFolders(dir / "file\\below\\", kOwnIdentity), 0u);
    EXPECT_EQ(dir.Contents(), (Tree{{"a\\", ""}, {"a\\b\\", ""}, {"a\\b\\c\\", ""}, {"file", "x"}}));
}

TEST(FileApi, MatchesPatternsByTheLongName) {
    // A Windows search also compares short names, by which page.html could match *.htm and long
    // name could match *1. A question mark may stand for no character before the dot, and *. means
    // names without an extension.
    const struct {
        const char *name, *pattern;
        bool matches;
    } cases[] = {{"page.htm", "*.HTM", true},    {"page.html", "*.htm", false}, {"page.html", "*.htm*", true},
                 {"README", "*.*", true},        {"README", "read*.*", true},   {"README", "*.", true},
                 {"a.txt", "*.", false},         {"a.txt", "*.t?t", true},      {"a.txt", "a??.txt", true},
                 {"abcd.txt", "a??.txt", false}, {"a.b.c", "*.c", true},        {"long name", "*1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(NameMatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
    // A matcher that retries every split between the stars would take practically forever here.
    EXPECT_FALSE(NameMatchesPattern(std::string(250, 'a'), "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b"));
}

TEST(FileApi, KnowsNamesThatMeanSomethingElse) {
    for (const char* name : {"a", ".git", "a b.c", "console.txt", "com10", "100%", "caf\xE9"})
        EXPECT_TRUE(IsPlainName(name)) << name;
    // Windows drops a trailing dot or space, and it can take a device name for the device even
    // with an extension behind it.
    for (const char* name : {"", ".", "..", "a.", "a ", "a:b", "a/b", "a\\b", "a?", "a\r\n", "nul", "Con.txt", "aux .c",
                             "LPT1", "com\xB9"})
        EXPECT_FALSE(IsPlainName(name)) << name;
}

TEST(FileApi, NamesTemporaryFilesBesideTheTarget) {
    const auto without = [](std::string name, size_t digits) { return name.erase(name.size() - 4 - digits, digits); };
    EXPECT_EQ(without(KJFileTempName("D:\\x\\a.txt"), 8), "D:\\x\\.TMP");
    EXPECT_EQ(without(KJFileTempName("a.txt"), 8), "C:\\\\.TMP");

    EXPECT_TRUE(IsTempName(QovPathSplitFile(KJFileTempName("D:\\x\\a.txt")).file));
    // Seven or eight capital hexadecimal digits pass; six, nine, small letters or a G are refused
    // below.
    for (const char* name : {"0ABCDEF.TMP", "6B2FE3D5.TMP"})
        EXPECT_TRUE(IsTempName(name)) << name;
    for (const char* name :
         {"ABCDEF.TMP", "16B2FE3D5.TMP", "6b2fe3d5.TMP", "6B2FE3D5.tmp", "6B2FE3D5.TMP.txt", "6B2FE3DG.TMP"})
        EXPECT_FALSE(IsTempName(name)) << name;
}

TEST(FileApi, DescribesDrivesAndTimes) {
    EXPECT_EQ(KJSystemDrive(kOwnIdentity), 3);
    EXPECT_EQ(KJDriveType(kDriveCount, kOwnIdentity), -1);
    const DriveList drives = FTDriveList(kOwnIdentity);
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives[0].drive, 2);
    EXPECT_EQ(drives[0].type, DRIVE_FIXED);

    EXPECT_EQ(KJDateLocalToUtc(KJDateUtcToLocal(MakeDate(2020))), MakeDate(2020));
    EXPECT_TRUE(KJDateCompare(MakeDate(2019, 30), MakeDate(2020, 1)));
    // This is 27:46:40, so the hours must not wrap at 24.
    EXPECT_EQ(QovHmsToSeconds(QovSecondsToHms(100'000)), 100'000u);
}

TEST(FileApi, OverlappingScopesRestoreTheErrorMode) {
    const UINT before = SetErrorMode(0);
    // Optionals let the first scope end before the second, which plain locals in one block cannot
    // do; the mode has to last until both are gone.
    std::optional<NoErrorBoxes> first(std::in_place);
    std::optional<NoErrorBoxes> second(std::in_place);
    first.reset();
    EXPECT_TRUE(GetErrorMode() & SEM_FAILCRITICALERRORS);
    second.reset();
    EXPECT_EQ(SetErrorMode(before), 0u);
}

}  // namespace
}  // namespace qov::test
