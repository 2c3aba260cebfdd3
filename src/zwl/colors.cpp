#include "zwl/colors.h"

#include <cstdlib>
#include <utility>

namespace qov {
namespace {

using enum ZWLColorCode;

constexpr std::pair<ZWLColorCode, COLORREF> kFixedColors[] = {
    {White, 0xFFFFFF},     {Black, 0x000000},    {Blue, 0xFF0000},    {Red, 0x0000FF},
    {Magenta, 0xFF00FF},   {Green, 0x00FF00},    {Cyan, 0xFFFF00},    {Yellow, 0x00FFFF},
    {Gray, 0x838383},      {DarkBlue, 0xAA0000}, {DarkRed, 0x000080}, {DarkMagenta, 0xAA0080},
    {DarkGreen, 0x009200}, {DarkCyan, 0xAA9200}, {Olive, 0x009280},   {LightGray, 0xC0C0C0},
};

constexpr std::pair<ZWLColorCode, int> kSystemColors[] = {
    {ActiveCaption, COLOR_ACTIVECAPTION},
    {ActiveCaptionText, COLOR_CAPTIONTEXT},
    {InactiveCaption, COLOR_INACTIVECAPTION},
    {InactiveCaptionText, COLOR_INACTIVECAPTIONTEXT},
};

// From 0 to 255, with the eye's weights for the three parts.
int Brightness(COLORREF color) {
    return (299 * GetRValue(color) + 587 * GetGValue(color) + 114 * GetBValue(color)) / 1000;
}

}  // namespace

COLORREF ZWLColor(ZWLColorCode code) {
    for (const auto& [known, color] : kFixedColors) {
        if (known == code)
            return color;
    }
    for (const auto& [known, index] : kSystemColors) {
        if (known == code)
            return GetSysColor(index);
    }
    return static_cast<COLORREF>(code);
}

COLORREF LegibleOn(COLORREF background, COLORREF text) {
    constexpr int kLeastDifference = 100;
    constexpr int kLightBackground = 150;
    if (std::abs(Brightness(text) - Brightness(background)) >= kLeastDifference)
        return text;
    return ZWLColor(Brightness(background) >= kLightBackground ? Black : White);
}

UniqueBrush ZWLBrush(ZWLColorCode code) {
    return UniqueBrush(CreateSolidBrush(ZWLColor(code)));
}

UniquePen ZWLPen(ZWLColorCode code) {
    return UniquePen(CreatePen(PS_SOLID, 1, ZWLColor(code)));
}

}  // namespace qov
