// Drawing on a window, on a bitmap in memory, or on a device context that someone else owns.
#pragma once

#include <windows.h>

#include <string_view>

#include "zwl/colors.h"
#include "zwl/pictures.h"

namespace qov {

using UniqueFont = Owned<HFONT, DeleteObject>;

// Empty when the system does not tell.
UniqueFont ZWLStatusFont();
UniqueFont ZWLIconTitleFont();

// A bitmap in the screen's format.
UniqueBitmap ZWLCreateBitmap(SIZE size);

// Draws the bitmap without its pixels of the key colour.
void ZWLTransparentBlt(HDC dc, HBITMAP bitmap, int x, int y, COLORREF key);

// Whatever is selected or set through it is undone when it goes.
class ZWLDC {
public:
    // Borrows the device context.
    explicit ZWLDC(HDC dc);
    // Draws on the bitmap.
    explicit ZWLDC(HBITMAP bitmap);
    ZWLDC(const ZWLDC&) = delete;
    ZWLDC& operator=(const ZWLDC&) = delete;
    ~ZWLDC();

    HDC get() const { return dc_; }

    void Fill(const RECT& area, COLORREF color) const;
    // Without its last point.
    void Line(POINT from, POINT to, COLORREF color) const;
    // One pixel wide, just inside the area.
    void Frame(const RECT& area, COLORREF leftAndTop, COLORREF rightAndBottom) const;

    void Bitmap(HBITMAP bitmap, int x, int y) const;

    // A null font is the stock variable-pitch font.
    void UseFont(HFONT font) const;
    SIZE Measure(std::string_view text) const;
    // One line on a transparent background; `format` holds DT_ flags.
    void Text(std::string_view text, RECT area, COLORREF color, UINT format) const;

private:
    friend ZWLDC ZWLBeginPaint(HWND window, RECT* area);

    enum class Source { Borrowed, Memory, Window, Paint };

    ZWLDC(HWND window, RECT* area);

    Source source_;
    HWND window_ = nullptr;
    PAINTSTRUCT paint_{};
    HDC dc_;
    int saved_ = SaveDC(dc_);
};

// With `area`, answers WM_PAINT and tells what needs painting; without, draws at any time. Painting ends with the
// returned object.
ZWLDC ZWLBeginPaint(HWND window, RECT* area = nullptr);

}  // namespace qov
