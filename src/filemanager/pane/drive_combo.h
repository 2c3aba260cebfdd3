// The combo box of a machine's special folders and drives.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/wire/browse_messages.h"
#include "zwl/list_box.h"

namespace qov {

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

// For one of the system's DRIVE_ constants.
PlaceImage ImageOfDriveType(uint16_t type);

class DriveCombo {
public:
    DriveCombo(HWND window, int id);

    void Fill(const FoldersReply& reply);
    void Clear();

    // Selects the first entry that holds the folder. A UNC path has none.
    void ShowFolder(std::string_view folder);

    std::optional<std::string> PathAt(int index) const;

    // Nothing while no drive is selected.
    std::optional<std::string> SelectedRoot() const;

    // That of drive C, else the first entry's path.
    std::optional<std::string> DefaultPath() const;

private:
    struct Place {
        std::string path;
        bool isDrive;
    };

    void Add(Place place, ZWLBoxItem item);

    ZWLListBox box_;
    std::vector<Place> places_;
};

}  // namespace qov
