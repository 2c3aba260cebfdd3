#include "engine/browse/file_icon.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "engine/job/file_system_path.h"
#include "engine/wire/icon_palette.h"
#include "zwl/pictures.h"

namespace qov {
namespace {

constexpr BYTE kFull = 0xFF;

// The icon's pixels from the top, on a grey of this brightness. Empty when it cannot be drawn.
std::vector<RGBQUAD> Draw(HICON icon, int side, BYTE background) {
    const BITMAPINFO format{
        {.biSize = sizeof(BITMAPINFOHEADER), .biWidth = side, .biHeight = -side, .biPlanes = 1, .biBitCount = 32}};
    void* bits = nullptr;
    const UniqueBitmap bitmap(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    const Owned<HDC, DeleteDC> canvas(CreateCompatibleDC(nullptr));
    if (!bitmap || !canvas)
        return {};

    const std::span pixels(static_cast<RGBQUAD*>(bits), side * side);
    std::ranges::fill(pixels, RGBQUAD{background, background, background});
    SelectObject(canvas.get(), bitmap.get());
    if (!DrawIconEx(canvas.get(), 0, 0, icon, side, side, 0, nullptr, DI_NORMAL))
        return {};
    GdiFlush();
    return {pixels.begin(), pixels.end()};
}

uint8_t NearestColor(RGBQUAD wanted) {
    const auto distance = [&](uint32_t entry) {
        const auto color = std::bit_cast<RGBQUAD>(entry);
        const int red = color.rgbRed - wanted.rgbRed;
        const int green = color.rgbGreen - wanted.rgbGreen;
        const int blue = color.rgbBlue - wanted.rgbBlue;
        return red * red + green * green + blue * blue;
    };
    return static_cast<uint8_t>(std::ranges::min_element(kIconPalette, {}, distance) - kIconPalette.begin());
}

// What a pixel takes from its background shows how transparent it is, whether by a mask or by an alpha channel.
bool Reduce(HICON icon, int side, std::span<uint8_t> colors, std::span<uint8_t> mask) {
    const std::vector<RGBQUAD> onBlack = Draw(icon, side, 0);
    const std::vector<RGBQUAD> onWhite = Draw(icon, side, kFull);
    if (onBlack.empty() || onWhite.empty())
        return false;
    for (size_t i = 0; i < onWhite.size(); ++i) {
        if (onWhite[i].rgbGreen - onBlack[i].rgbGreen > kFull / 2)
            mask[i / 8] |= 0x80 >> i % 8;
        else
            colors[i / 2] |= NearestColor(onWhite[i]) << (i % 2 == 0 ? 4 : 0);
    }
    return true;
}

}  // namespace

std::optional<IconBits> FTBrowseIcon(const std::string& path, UserContext user) {
    UniqueIcon large;
    UniqueIcon small;
    if (const Impersonation asUser(user); !asUser.Error() && path.size() < MAX_PATH && IsFileSystemPath(path))
        ExtractIconExA(path.c_str(), 0, large.put(), small.put(), 1);

    IconBits bits;
    if (large && Reduce(large.get(), kLargeIconSide, bits.largeColor, bits.largeMask) &&
        Reduce((small ? small : large).get(), kSmallIconSide, bits.smallColor, bits.smallMask))
        return bits;
    return std::nullopt;
}

}  // namespace qov
