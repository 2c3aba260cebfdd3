// The entry point of every test program.
#ifdef _WIN32
#include <windows.h>
#endif

#include <gmock/gmock.h>

#include <cstdio>

int main(int argc, char** argv) {
    // What a test printed must not be lost when it hangs or crashes.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
#ifdef _WIN32
    // Wine starts its desktop for whoever asks first. Were that a child process, the desktop would keep its pipe open.
    GetDesktopWindow();
#endif
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (!GTEST_FLAG_GET(list_tests) && testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::puts("No test matched the filter.");
        return 1;
    }
    return result;
}
