// The buttons that the library draws itself: toolbar buttons with a bitmap, and caption panels. Both have the style
// BS_OWNERDRAW.
#pragma once

#include <windows.h>

#include <span>
#include <string_view>

#include "zwl/colors.h"

namespace qov {

// Makes the faces from the image, at the button's present size. A toggle stays down on every other click; of a radio
// group, given by the ids of all its members, the one clicked last stays down.
bool ZWLBitmapButton(HWND dialog, int id, HBITMAP image, bool toggle = false, std::span<const int> group = {});

// Whether a toggle or a member of a group stays down, and making it so without a command.
bool ZWLIsButtonDown(HWND dialog, int id);
void ZWLSetButtonDown(HWND dialog, int id, bool down);

bool ZWLSetToolTip(HWND dialog, int id, std::string_view text);

enum ZWLFontKind { ZWL_FONT_CONTROL = 0, ZWL_FONT_STATUS = 100 };

// A cheap handle on a sunken, coloured bar that shows its window text centred.
class ZWLPanel {
public:
    ZWLPanel(HWND dialog, int id) : dialog_(dialog), id_(id) {}

    // Makes the button a panel. Until then the other calls do nothing.
    void Create() const;
    // A background of ZWLColorCode::None is the menu colour.
    void SetColors(ZWLColorCode text, ZWLColorCode background) const;
    void SetFont(ZWLFontKind kind) const;

private:
    HWND dialog_;
    int id_;
};

}  // namespace qov
