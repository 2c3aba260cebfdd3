#include <objbase.h>
// GDI+ needs the types of COM.
#include <gdiplus.h>
#include <gtest/gtest.h>

#include "support/files.h"
#include "support/window_kit.h"
#include "zwl/drawing.h"

namespace qov::test {
namespace {

constexpr CLSID kPngEncoder{0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

UniqueBitmap Capture(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    UniqueBitmap picture = ZWLCreateBitmap(size);
    const HDC source = GetWindowDC(window);
    BitBlt(ZWLDC(picture.get()).get(), 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
    ReleaseDC(window, source);
    return picture;
}

}  // namespace

void SaveScreenshot(HWND window, std::string_view name) {
    Settle(window);
    const std::string path = BuildPath("screenshots\\" + std::string(name) + ".png");
    WriteWholeFile(path, "");
    wchar_t widePath[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath, MAX_PATH);

    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    EXPECT_EQ(Gdiplus::Bitmap(Capture(window).get(), nullptr).Save(widePath, &kPngEncoder, nullptr), Gdiplus::Ok);
    Gdiplus::GdiplusShutdown(token);
}

}  // namespace qov::test
