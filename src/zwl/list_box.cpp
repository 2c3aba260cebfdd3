#include "zwl/list_box.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

#include "zwl/internal/controls.h"
#include "zwl/items.h"
#include "zwl/outline_box.h"

namespace qov {
namespace {

constexpr char kSeparator = '\x01';
constexpr SIZE kIconSize{16, 16};

ControlPtr Box(HWND dialog, int id) {
    const ControlPtr box = ZWLGetControl(dialog, id, ControlClass::ListBox);
    return box ? box : ZWLGetControl(dialog, id, ControlClass::ComboBox);
}

// Sends whichever of the twin messages the box understands. Every error is negative.
int Send(const ControlPtr& box, UINT listMessage, UINT comboMessage, int index = 0, const void* data = nullptr) {
    if (!box)
        return LB_ERR;
    const UINT message = box->windowClass == ControlClass::ListBox ? listMessage : comboMessage;
    return std::max<int>(ZWLSendItemMessage(box->window, kSelf, message, index, data), LB_ERR);
}

std::string ZWLBuildItemString(const ZWLBoxItem& item) {
    std::string built = std::to_string(item.image) + kSeparator;
    for (std::string text : item.texts) {
        std::ranges::replace(text, kSeparator, ' ');
        built += text + kSeparator;
    }
    return built;
}

ZWLBoxItem ZWLSplitItemString(const std::string& text) {
    size_t start = text.find(kSeparator);
    if (start == text.npos)
        return {0, {text}};
    ZWLBoxItem item{std::atoi(text.c_str())};
    for (size_t end; (end = text.find(kSeparator, ++start)) != text.npos; start = end)
        item.texts.push_back(text.substr(start, end - start));
    return item;
}

template <class Draw>
UniqueBitmap Backed(SIZE size, COLORREF background, Draw draw) {
    UniqueBitmap image = ZWLCreateBitmap(size);
    const ZWLDC dc(image.get());
    dc.Fill({0, 0, size.cx, size.cy}, background);
    draw(dc.get());
    return image;
}

using qov::MakeBoxImage;

UniqueBitmap MakeBoxImage(HBITMAP bitmap, COLORREF background) {
    return Backed(ZWLBitmapSize(bitmap), background,
                  [=](HDC dc) { ZWLTransparentBlt(dc, bitmap, 0, 0, ZWLColor(ZWLColorCode::Magenta)); });
}

template <class Image>
bool SetImages(const ControlPtr& control, std::span<const Image> images) {
    if (!control)
        return false;
    const COLORREF selected =
        control->kind == ZWL_KIND_LIST ? ZWLColor(ZWLColorCode::Black) : GetSysColor(COLOR_HIGHLIGHT);
    BoxState& box = control->box;
    box.normalImages.clear();
    box.selectedImages.clear();
    for (const Image image : images) {
        box.normalImages.push_back(MakeBoxImage(image, GetSysColor(COLOR_WINDOW)));
        box.selectedImages.push_back(MakeBoxImage(image, selected));
    }
    return true;
}

}  // namespace

UniqueBitmap MakeBoxImage(HICON icon, COLORREF background) {
    return Backed(kIconSize, background,
                  [=](HDC dc) { DrawIconEx(dc, 0, 0, icon, kIconSize.cx, kIconSize.cy, 0, nullptr, DI_NORMAL); });
}

int ZWLListBox::Insert(std::string_view text, int index) const {
    return Send(Box(dialog_, id_), LB_INSERTSTRING, CB_INSERTSTRING, index, std::string(text).c_str());
}

int ZWLListBox::Insert(const ZWLBoxItem& item, int index) const {
    return Insert(ZWLBuildItemString(item), index);
}

int ZWLListBox::Replace(int index, std::string_view text) const {
    ZWLSetRedraw(dialog_, id_, false);
    Delete(index);
    const int landed = Send(Box(dialog_, id_), LB_ADDSTRING, CB_ADDSTRING, 0, std::string(text).c_str());
    ZWLSetRedraw(dialog_, id_, true);
    return landed;
}

int ZWLListBox::Replace(int index, const ZWLBoxItem& item) const {
    return Replace(index, ZWLBuildItemString(item));
}

bool ZWLListBox::Delete(int index) const {
    return Send(Box(dialog_, id_), LB_DELETESTRING, CB_DELETESTRING, index) >= 0;
}

bool ZWLListBox::Reset() const {
    return Send(Box(dialog_, id_), LB_RESETCONTENT, CB_RESETCONTENT) >= 0;
}

int ZWLListBox::Count() const {
    return std::max(Send(Box(dialog_, id_), LB_GETCOUNT, CB_GETCOUNT), 0);
}

std::optional<std::string> ZWLListBox::GetText(int index) const {
    const ControlPtr box = Box(dialog_, id_);
    const int length = Send(box, LB_GETTEXTLEN, CB_GETLBTEXTLEN, index);
    if (length < 0)
        return std::nullopt;
    // Read as wide text: Wine converts the ANSI form through a buffer of fixed size.
    std::wstring wide(length, L'\0');
    const UINT message = box->windowClass == ControlClass::ListBox ? LB_GETTEXT : CB_GETLBTEXT;
    const int read = std::max<int>(SendMessageW(box->window, message, index, reinterpret_cast<LPARAM>(wide.data())), 0);
    std::string text(length, '\0');
    text.resize(WideCharToMultiByte(CP_ACP, 0, wide.data(), read, text.data(), length, nullptr, nullptr));
    return text;
}

std::optional<ZWLBoxItem> ZWLListBox::Get(int index) const {
    const std::optional<std::string> text = GetText(index);
    return text ? std::optional(ZWLSplitItemString(*text)) : std::nullopt;
}

int ZWLListBox::GetSel() const {
    return Send(Box(dialog_, id_), LB_GETCURSEL, CB_GETCURSEL);
}

bool ZWLListBox::SetSel(int index) const {
    const ControlPtr box = Box(dialog_, id_);
    return box && Send(box, LB_SETCURSEL, CB_SETCURSEL, index) >= std::min(index, 0);
}

bool ZWLListBox::SetColumns(ZWLBoxColumns columns) const {
    const ControlPtr box = Box(dialog_, id_);
    if (!box)
        return false;
    if (columns.dropWidth > 0 && box->windowClass == ControlClass::ComboBox)
        SendMessageA(box->window, CB_SETDROPPEDWIDTH, columns.dropWidth, 0);
    box->box.columns = std::move(columns);
    return true;
}

bool ZWLListBox::SetIcons(std::span<const HICON> icons) const {
    return SetImages(Box(dialog_, id_), icons);
}

bool ZWLListBox::SetBitmaps(std::span<const HBITMAP> bitmaps) const {
    return SetImages(Box(dialog_, id_), bitmaps);
}

bool ZWLListBox::LoadBitmaps(std::span<const int> resourceIds) const {
    std::vector<UniqueBitmap> owners;
    std::vector<HBITMAP> bitmaps;
    for (const int resourceId : resourceIds)
        bitmaps.push_back(owners.emplace_back(ZWLLoadBitmap(resourceId)).get());
    return SetBitmaps(bitmaps);
}

bool ZWLListBox::UseIconTitleFont() const {
    const ControlPtr box = Box(dialog_, id_);
    if (!box)
        return false;
    UniqueFont font = ZWLIconTitleFont();
    SetWindowFont(box->window, font.get(), TRUE);
    box->box.font = std::move(font);
    return true;
}

int ZWLListBox::Height() const {
    return ZWLGetControl(dialog_, id_, ControlClass::ComboBox) ? ZWLGetItemRect(dialog_, id_).height - 1 : -1;
}

bool ZWLListBox::DropDown(bool show) const {
    const ControlPtr combo = ZWLGetControl(dialog_, id_, ControlClass::ComboBox);
    if (combo)
        ComboBox_ShowDropdown(combo->window, show);
    return static_cast<bool>(combo);
}

int ZWLOutlineInsert(HWND dialog, int id, ZWLOutlineNode& node, int index) {
    const ControlPtr box = Box(dialog, id);
    return box && box->kind == ZWL_KIND_TREE ? Send(box, LB_INSERTSTRING, CB_INSERTSTRING, index, &node) : LB_ERR;
}

}  // namespace qov
