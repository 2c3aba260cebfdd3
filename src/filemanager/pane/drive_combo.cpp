#include "filemanager/pane/drive_combo.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "common/basics/strings.h"
#include "filemanager/model/folder_path.h"
#include "filemanager/resource_ids.h"
#include "zwl/system.h"

namespace qov {
namespace {

constexpr int kKeyCharacters = 3;
constexpr int kDescriptionCharacters = 30;

// The bitmaps from IDB_FIRST_PLACE on.
enum PlaceImage {
    kPlaceRemovable,
    kPlaceUnused,
    kPlaceFixed,
    kPlaceCdRom,
    kPlaceRamDisk,
    kPlaceNetwork,
    kPlaceComputer,
    kPlaceDesktop,
    kPlaceDocuments,
    kPlaceImageCount
};

std::string LastComponent(const std::string& folder, const char* fallback) {
    const std::string whole = WithBackslash(folder);
    const auto parent = ParentFolder(whole);
    return parent ? whole.substr(parent->size(), whole.size() - parent->size() - 1) : fallback;
}

ZWLBoxItem SpecialFolderItem(size_t slot, const std::string& folder) {
    const std::string hiddenKey = Format("%zu:", slot);
    switch (slot) {
    case 0: return {kPlaceComputer, {hiddenKey, "My Computer"}};
    case FoldersReply::kDesktop: return {kPlaceDesktop, {hiddenKey, "Desktop"}};
    default: return {kPlaceDocuments, {hiddenKey, LastComponent(folder, "My Documents")}};
    }
}

PlaceImage ImageOfDriveType(uint16_t type) {
    switch (type) {
    case DRIVE_FIXED: return kPlaceFixed;
    case DRIVE_REMOTE: return kPlaceNetwork;
    case DRIVE_CDROM: return kPlaceCdRom;
    case DRIVE_RAMDISK: return kPlaceRamDisk;
    default: return kPlaceRemovable;
    }
}

}  // namespace

void LoadPlaceImages(const ZWLListBox& box) {
    std::array<int, kPlaceImageCount> bitmaps;
    std::iota(bitmaps.begin(), bitmaps.end(), IDB_FIRST_PLACE);
    box.LoadBitmaps(bitmaps);
}

std::optional<ZWLBoxItem> DriveItem(uint16_t drive, uint16_t type) {
    if (drive >= kDriveLetterCount)
        return std::nullopt;
    return ZWLBoxItem{ImageOfDriveType(type), {Format("%c:", 'A' + drive)}};
}

DriveCombo::DriveCombo(HWND window, int id) : box_(window, id) {
    BrowseComboInit();
}

void DriveCombo::BrowseComboInit() {
    const int unit = zwlSysInfo.charWidth;
    box_.SetColumns({.widths = {kKeyCharacters * unit, kDescriptionCharacters * unit},
                     .dropWidth = (kKeyCharacters + kDescriptionCharacters) * unit});
    LoadPlaceImages(box_);
}

void DriveCombo::Fill(const FoldersReply& reply) {
    Clear();
    for (size_t slot = 0; slot < reply.folders.size(); ++slot) {
        if (const std::string& folder = reply.folders[slot]; !folder.empty())
            Add({WithBackslash(folder), false}, SpecialFolderItem(slot, folder));
    }
    for (const DriveRow& drive : reply.drives) {
        if (auto item = DriveItem(drive.drive, drive.type)) {
            item->texts.push_back(drive.name);
            Add({WithBackslash(item->texts.front()), true}, *item);
        }
    }
}

void DriveCombo::Clear() {
    box_.Reset();
    places_.clear();
}

void DriveCombo::ShowFolder(std::string_view folder) {
    const auto holds = [&](const Place& place) { return StartsWithPath(folder, place.path); };
    const auto found = folder.starts_with(R"(\\)") ? places_.end() : std::ranges::find_if(places_, holds);
    box_.SetSel(found == places_.end() ? -1 : static_cast<int>(found - places_.begin()));
}

std::optional<std::string> DriveCombo::PathAt(int index) const {
    if (static_cast<size_t>(index) >= places_.size())
        return std::nullopt;
    return places_[index].path;
}

std::optional<std::string> DriveCombo::SelectedRoot() const {
    const int index = box_.GetSel();
    return PathAt(index) && places_[index].isDrive ? PathAt(index) : std::nullopt;
}

std::optional<std::string> DriveCombo::DefaultPath() const {
    const std::string driveC = DriveRoot('C');
    return std::ranges::find(places_, driveC, &Place::path) != places_.end() ? driveC : PathAt(0);
}

void DriveCombo::Add(Place place, const ZWLBoxItem& item) {
    if (box_.Insert(item) >= 0)
        places_.push_back(std::move(place));
}

}  // namespace qov
