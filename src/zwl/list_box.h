// List boxes and combo boxes, with plain texts or, when owner-drawn, with an image and columns in each entry.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qov {

// An entry in column mode. A combo box does not draw a text that starts with a digit: that is a hidden key.
struct ZWLBoxItem {
    int image = 0;
    std::vector<std::string> texts;
};

struct ZWLBoxColumns {
    std::vector<int> widths;  // In pixels.
    int dropWidth = 0;        // Of a combo box's list; 0 leaves it.
};

// A cheap handle on a list box or a combo box of a dialog. On any other control every call fails.
class ZWLListBox {
public:
    static constexpr int kAtEnd = -1;

    ZWLListBox(HWND dialog, int id) : dialog_(dialog), id_(id) {}

    // All four return where the entry landed, or -1. Replace deletes the entry and adds the new one at the end, or
    // at its place in a sorted box.
    int Insert(std::string_view text, int index = kAtEnd) const;
    int Insert(const ZWLBoxItem& item, int index = kAtEnd) const;
    int Replace(int index, std::string_view text) const;
    int Replace(int index, const ZWLBoxItem& item) const;
    bool Delete(int index) const;
    bool Reset() const;

    int Count() const;
    std::optional<std::string> GetText(int index) const;
    std::optional<ZWLBoxItem> Get(int index) const;

    // -1 is no selection.
    int GetSel() const;
    bool SetSel(int index) const;

    // Column mode needs the styles OWNERDRAWFIXED and HASSTRINGS.
    bool SetColumns(ZWLBoxColumns columns) const;
    // The box copies the images; magenta is transparent in a bitmap.
    bool SetIcons(std::span<const HICON> icons) const;
    bool SetBitmaps(std::span<const HBITMAP> bitmaps) const;
    bool LoadBitmaps(std::span<const int> resourceIds) const;

    bool UseIconTitleFont() const;

    // Combo boxes only. The height is that of the closed box less one pixel, or -1.
    int Height() const;
    bool DropDown(bool show = true) const;

private:
    HWND dialog_;
    int id_;
};

}  // namespace qov
