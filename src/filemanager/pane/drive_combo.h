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

// Gives a combo box the pictures of drives and special folders.
void LoadPlaceImages(const ZWLListBox& box);

// The entry "C:" with the picture of one of the system's DRIVE_ types. Drive 0 is A; nothing for one beyond Z.
std::optional<ZWLBoxItem> DriveItem(uint16_t drive, uint16_t type);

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

    void BrowseComboInit();
    void Add(Place place, const ZWLBoxItem& item);

    ZWLListBox box_;
    std::vector<Place> places_;
};

}  // namespace qov
