#include "zwl/drawing.h"

#include <cstddef>

namespace qov {

UniqueFont ZWLStatusFont() {
    // The size that every version of Windows accepts.
    NONCLIENTMETRICSA metrics{.cbSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth)};
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        return {};
    return UniqueFont(CreateFontIndirectA(&metrics.lfStatusFont));
}

UniqueFont ZWLIconTitleFont() {
    LOGFONTA font{};
    if (!SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof font, &font, 0))
        return {};
    return UniqueFont(CreateFontIndirectA(&font));
}

UniqueBitmap ZWLCreateBitmap(SIZE size) {
    return UniqueBitmap(CreateCompatibleBitmap(ZWLBeginPaint(nullptr).get(), size.cx, size.cy));
}

void ZWLTransparentBlt(HDC dc, HBITMAP bitmap, int x, int y, COLORREF key) {
    const auto [width, height] = ZWLBitmapSize(bitmap);
    const UniqueBitmap maskBitmap(CreateBitmap(width, height, 1, 1, nullptr));
    const ZWLDC image(bitmap), mask(maskBitmap.get()), target(dc);

    // Copying to a monochrome bitmap turns the background colour white and all else black.
    SetBkColor(image.get(), key);
    BitBlt(mask.get(), 0, 0, width, height, image.get(), 0, 0, SRCCOPY);

    SetBkColor(dc, ZWLColor(ZWLColorCode::White));
    SetTextColor(dc, ZWLColor(ZWLColorCode::Black));
    BitBlt(dc, x, y, width, height, image.get(), 0, 0, SRCINVERT);
    BitBlt(dc, x, y, width, height, mask.get(), 0, 0, SRCAND);
    BitBlt(dc, x, y, width, height, image.get(), 0, 0, SRCINVERT);
}

ZWLDC::ZWLDC(HDC dc) : source_(Source::Borrowed), dc_(dc) {}

ZWLDC::ZWLDC(HBITMAP bitmap) : source_(Source::Memory), dc_(CreateCompatibleDC(nullptr)) {
    SelectObject(dc_, bitmap);
}

ZWLDC::ZWLDC(HWND window, RECT* area)
    : source_(area ? Source::Paint : Source::Window),
      window_(window),
      dc_(area ? BeginPaint(window, &paint_) : GetDC(window)) {
    if (area)
        *area = paint_.rcPaint;
}

ZWLDC::~ZWLDC() {
    RestoreDC(dc_, saved_);
    if (source_ == Source::Memory)
        DeleteDC(dc_);
    else if (source_ == Source::Window)
        ReleaseDC(window_, dc_);
    else if (source_ == Source::Paint)
        EndPaint(window_, &paint_);
}

ZWLDC ZWLBeginPaint(HWND window, RECT* area) {
    return ZWLDC(window, area);
}

void ZWLDC::Fill(const RECT& area, COLORREF color) const {
    FillRect(dc_, &area, UniqueBrush(CreateSolidBrush(color)).get());
}

void ZWLDC::Line(POINT from, POINT to, COLORREF color) const {
    const UniquePen pen(CreatePen(PS_SOLID, 1, color));
    const HGDIOBJ previous = SelectObject(dc_, pen.get());
    MoveToEx(dc_, from.x, from.y, nullptr);
    LineTo(dc_, to.x, to.y);
    SelectObject(dc_, previous);
}

void ZWLDC::Frame(const RECT& area, COLORREF leftAndTop, COLORREF rightAndBottom) const {
    const auto [left, top, right, bottom] = area;
    Line({left, top}, {right, top}, leftAndTop);
    Line({left, top}, {left, bottom}, leftAndTop);
    Line({right - 1, top}, {right - 1, bottom}, rightAndBottom);
    Line({left, bottom - 1}, {right, bottom - 1}, rightAndBottom);
}

void ZWLDC::Bitmap(HBITMAP bitmap, int x, int y) const {
    const SIZE size = ZWLBitmapSize(bitmap);
    BitBlt(dc_, x, y, size.cx, size.cy, ZWLDC(bitmap).get(), 0, 0, SRCCOPY);
}

void ZWLDC::UseFont(HFONT font) const {
    SelectObject(dc_, font ? font : GetStockObject(ANSI_VAR_FONT));
}

SIZE ZWLDC::Measure(std::string_view text) const {
    SIZE size{};
    GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

void ZWLDC::Text(std::string_view text, RECT area, COLORREF color, UINT format) const {
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, color);
    DrawTextA(dc_, text.data(), static_cast<int>(text.size()), &area, format | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace qov
