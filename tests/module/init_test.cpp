#include <windows.h>

#include <gtest/gtest.h>

#include "common/basics/owned.h"
#include "qov/qov.h"

namespace {

int WindowsOfThisThread() {
    int count = 0;
    const WNDENUMPROC add = [](HWND, LPARAM total) CALLBACK -> BOOL { return ++*reinterpret_cast<int*>(total); };
    EnumThreadWindows(GetCurrentThreadId(), add, reinterpret_cast<LPARAM>(&count));
    return count;
}

bool AreaExists(const char* name) {
    return static_cast<bool>(qov::UniqueHandle(OpenFileMappingA(FILE_MAP_READ, FALSE, name)));
}

// A process starts the module only once, so this is one story.
TEST(QovInit, StartsOnceAndLaterOnlyTakesTheNewBlock) {
    QovInitBlock block{.version = 0xFF, .callbackMask = QOV_MASK_STATUS, .role = QOV_ROLE_GUEST};
    EXPECT_EQ(QovInit(&block), QOV_INIT_WRONG_VERSION);
    EXPECT_EQ(+block.version, QOV_VERSION);
    EXPECT_EQ(QovSetCallBackMask(0), 0u);
    EXPECT_FALSE(AreaExists("QOVQVR"));

    ASSERT_EQ(QovInit(&block), QOV_INIT_OK);
    EXPECT_TRUE(AreaExists("QOVQVR"));
    const int windows = WindowsOfThisThread();
    EXPECT_GT(windows, 0);

    block.role = QOV_ROLE_TEACHER;
    block.callbackMask = QOV_MASK_ERROR;
    EXPECT_EQ(QovInit(&block), QOV_INIT_OK);
    EXPECT_EQ(QovSetCallBackMask(0), uint32_t{QOV_MASK_ERROR});
    EXPECT_FALSE(AreaExists("QOVQVS"));
    EXPECT_EQ(WindowsOfThisThread(), windows);
}

}  // namespace
