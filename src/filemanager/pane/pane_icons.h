// Gives a pane's rows the icons that the options ask for, fetching programs' own icons one at a time.
#pragma once

#include <deque>
#include <optional>

#include "filemanager/pane/icon_cache.h"
#include "filemanager/pane/pane_client.h"
#include "filemanager/pane/pane_list.h"

namespace qov {

class PaneIcons {
public:
    PaneIcons(IconCache& cache, PaneList& list, PaneClient& client) : cache_(cache), list_(list), client_(client) {}

    // After a listing, and when the icon mode has changed.
    void BrowseRefreshIcons();

    // The listing that the icons were for has been abandoned, and with it the reply that was due.
    void Abandon();

    void BrowseOnIcon(const IconReply& reply);

    // Does nothing while a reply is due or a dialog is talking to the service.
    void RequestNext();

    // The image for a row that did not come from a listing.
    int ImageFor(const RowName& name);

private:
    void BrowseDefaultIcons();
    void BrowseShellIcons();
    std::optional<int> ShellImage(const std::string& extension);

    IconCache& cache_;
    PaneList& list_;
    PaneClient& client_;
    std::deque<RowName> wanted_;
    std::optional<RowName> requested_;
    int shellFetches_ = 0;
};

}  // namespace qov
