// The images that the three lists share: the fixed ones, and a bounded cache of icons from the shell and from peers.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/wire/browse_messages.h"
#include "filemanager/model/icon_slots.h"
#include "filemanager/model/row.h"
#include "zwl/list_view.h"

namespace qov {

class IconCache {
public:
    // Gives the window's lists the fixed images.
    explicit IconCache(HWND window);

    // The image that this machine's shell has for files with the extension: from the cache, or from the shell itself.
    std::optional<int> FindShellImage(const std::string& extension);
    std::optional<int> FetchShellImage(const std::string& extension);

    // A file's own icon. The folder is no part of the key.
    std::optional<int> FindOwnImage(const RowName& name);
    std::optional<int> StoreOwnImage(const RowName& name, const IconBits& bits);

private:
    void BrowseLoadIconCaches() const;
    std::optional<int> Find(const std::string& key);
    std::optional<int> IconCacheStore(const std::string& key, ZWLIcon icon);

    std::vector<ZWLListView> lists_;
    IconSlots slots_;
    int imageCount_ = kFixedImageCount;
};

}  // namespace qov
