#include "zwl/internal/faces.h"

#include <algorithm>

#include "zwl/drawing.h"

namespace qov {
namespace {

void FillChecker(const ZWLDC& dc, const RECT& area) {
    constexpr WORD kRows[] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    const UniqueBitmap pattern(CreateBitmap(std::size(kRows), std::size(kRows), 1, 1, kRows));
    SetTextColor(dc.get(), GetSysColor(COLOR_BTNFACE));
    SetBkColor(dc.get(), ZWLColor(ZWLColorCode::White));
    FillRect(dc.get(), &area, UniqueBrush(CreatePatternBrush(pattern.get())).get());
}

// Washes the image out with white dots.
void Veil(const ZWLDC& dc, POINT corner, SIZE size) {
    for (int y = 2; y < size.cy; y += 2) {
        for (int x = y % 4 ? 2 : 1; x < size.cx; x += 2)
            SetPixelV(dc.get(), corner.x + x, corner.y + y, ZWLColor(ZWLColorCode::White));
    }
}

void DrawFrame(const ZWLDC& dc, SIZE size, bool sunken) {
    const COLORREF light = GetSysColor(COLOR_3DHILIGHT), dark = GetSysColor(COLOR_3DDKSHADOW);
    dc.Frame({0, 0, size.cx, size.cy}, sunken ? dark : light, sunken ? light : dark);

    const POINT corner = sunken ? POINT{1, 1} : POINT{size.cx - 2, size.cy - 2};
    dc.Line({1, corner.y}, {size.cx - 1, corner.y}, GetSysColor(COLOR_BTNSHADOW));
    dc.Line({corner.x, 1}, {corner.x, size.cy - 1}, GetSysColor(COLOR_BTNSHADOW));
}

}  // namespace

UniqueBitmap ZWLMakeFace(FaceKind kind, HBITMAP image, SIZE size) {
    UniqueBitmap face = ZWLCreateBitmap(size);
    const ZWLDC dc(face.get());
    const RECT whole{0, 0, size.cx, size.cy};
    if (kind == FaceKind::Checker)
        FillChecker(dc, whole);
    else
        dc.Fill(whole, GetSysColor(COLOR_BTNFACE));

    const bool sunken = kind == FaceKind::Down || kind == FaceKind::Checker;
    const SIZE imageSize = ZWLBitmapSize(image);
    const POINT corner{std::max(size.cx - imageSize.cx, 0L) / 2 + sunken,
                       std::max(size.cy - imageSize.cy, 0L) / 2 + sunken};
    ZWLTransparentBlt(dc.get(), image, corner.x, corner.y, ZWLColor(ZWLColorCode::Magenta));
    if (kind == FaceKind::Disabled)
        Veil(dc, corner, imageSize);
    DrawFrame(dc, size, sunken);
    return face;
}

}  // namespace qov
