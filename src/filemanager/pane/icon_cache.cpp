#include "filemanager/pane/icon_cache.h"

#include <shellapi.h>

#include <array>
#include <span>

#include "engine/util/text.h"
#include "engine/wire/icon_palette.h"
#include "filemanager/model/pane_id.h"
#include "zwl/pictures.h"

namespace qov {
namespace {

constexpr int kMaxImages = 500;

struct IconResources {
    int normal, small;
};

// In the order of RowImage.
constexpr std::array<IconResources, kFixedImageCount> kFixedIcons{{
    {IDI_SORT_ASCENDING, IDI_SORT_ASCENDING},
    {IDI_SORT_DESCENDING, IDI_SORT_DESCENDING},
    {IDI_ROW_FOLDER, IDI_ROW_FOLDER_SMALL},
    {IDI_ROW_PARENT, IDI_ROW_PARENT_SMALL},
    {IDI_ROW_PROGRAM, IDI_ROW_PROGRAM_SMALL},
    {IDI_ROW_DOCUMENT, IDI_ROW_DOCUMENT_SMALL},
    {IDI_ROW_FILE, IDI_ROW_FILE_SMALL},
}};

UniqueIcon IconFromBits(int side, std::span<const uint8_t> colors, std::span<const uint8_t> mask) {
    std::vector<uint32_t> pixels;
    for (const uint8_t pair : colors) {
        pixels.push_back(kIconPalette[pair / kIconPalette.size()]);
        pixels.push_back(kIconPalette[pair % kIconPalette.size()]);
    }
    constexpr int kBitsPerPixel = 32;
    const UniqueBitmap colorBitmap(CreateBitmap(side, side, 1, kBitsPerPixel, pixels.data()));
    const UniqueBitmap maskBitmap(CreateBitmap(side, side, 1, 1, mask.data()));
    ICONINFO info{.fIcon = TRUE, .hbmMask = maskBitmap.get(), .hbmColor = colorBitmap.get()};
    return UniqueIcon(CreateIconIndirect(&info));
}

std::string PatternOf(const std::string& extension) {
    return "*." + extension;
}

// The large one and the small one.
std::pair<UniqueIcon, UniqueIcon> ShellIconsForFile(const std::string& pattern) {
    const auto fetch = [&](UINT size) {
        SHFILEINFOA info{};
        const bool found = SHGetFileInfoA(pattern.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                                          SHGFI_ICON | SHGFI_USEFILEATTRIBUTES | size) != 0;
        // A failed call may leave a handle in the record that is not ours.
        return UniqueIcon(found ? info.hIcon : nullptr);
    };
    return {fetch(SHGFI_LARGEICON), fetch(SHGFI_SMALLICON)};
}

}  // namespace

IconCache::IconCache(HWND window) : slots_(kMaxImages - kFixedImageCount) {
    for (const PaneId pane : kAllPanes)
        lists_.emplace_back(window, ControlsOf(pane).list);
    BrowseLoadIconCaches();
}

void IconCache::BrowseLoadIconCaches() const {
    for (const IconResources& resources : kFixedIcons) {
        const UniqueIcon normal = ZWLLoadIcon(resources.normal);
        const UniqueIcon small = ZWLLoadSmallIcon(resources.small);
        for (const ZWLListView& list : lists_)
            list.AddIcon({normal.get(), small.get()});
    }
}

std::optional<int> IconCache::FindShellImage(const std::string& extension) {
    return Find(PatternOf(extension));
}

std::optional<int> IconCache::FetchShellImage(const std::string& extension) {
    const std::string pattern = PatternOf(extension);
    const auto [normal, small] = ShellIconsForFile(pattern);
    return IconCacheStore(pattern, {normal.get(), small.get()});
}

std::optional<int> IconCache::FindOwnImage(const RowName& name) {
    return Find(name.Full());
}

std::optional<int> IconCache::StoreOwnImage(const RowName& name, const IconBits& bits) {
    return IconCacheStore(name.Full(), {IconFromBits(kLargeIconSide, bits.largeColor, bits.largeMask).get(),
                                        IconFromBits(kSmallIconSide, bits.smallColor, bits.smallMask).get()});
}

std::optional<int> IconCache::Find(const std::string& key) {
    const auto slot = slots_.IconCacheTouch(QovStrUpr(key));
    return slot ? std::optional(kFixedImageCount + static_cast<int>(*slot)) : std::nullopt;
}

std::optional<int> IconCache::IconCacheStore(const std::string& key, ZWLIcon icon) {
    if (!icon.normal || !icon.small)
        return std::nullopt;
    const int image = kFixedImageCount + static_cast<int>(slots_.IconCacheSlot(QovStrUpr(key)));
    const bool isNew = image == imageCount_;
    for (const ZWLListView& list : lists_) {
        if (isNew)
            list.AddIcon(icon);
        else
            list.ReplaceIcon(image, icon);
    }
    imageCount_ += isNew;
    return image;
}

}  // namespace qov
