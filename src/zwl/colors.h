// The library's colour codes.
#pragma once

#include <windows.h>

#include <cstdint>

#include "common/basics/owned.h"

namespace qov {

// A value that is not listed is a COLORREF.
enum class ZWLColorCode : int32_t {
    White = -2,
    Black = -1,
    None = 0,
    Blue = 1,
    Red = 2,
    Magenta = 3,  // The transparent key of every bitmap.
    Green = 4,
    Cyan = 5,
    Yellow = 6,
    Gray = 8,
    DarkBlue = 9,
    DarkRed = 10,
    DarkMagenta = 11,
    DarkGreen = 12,
    DarkCyan = 13,
    Olive = 14,
    LightGray = 15,
    ActiveCaption = 16,
    ActiveCaptionText = 17,
    InactiveCaption = 18,
    InactiveCaptionText = 19,
};

using UniqueBrush = Owned<HBRUSH, DeleteObject>;
using UniquePen = Owned<HPEN, DeleteObject>;

COLORREF ZWLColor(ZWLColorCode code);

// `text`, or black or white where it hardly stands out, as some themes' inactive caption colours do.
COLORREF LegibleOn(COLORREF background, COLORREF text);

UniqueBrush ZWLBrush(ZWLColorCode code);
UniquePen ZWLPen(ZWLColorCode code);

}  // namespace qov
