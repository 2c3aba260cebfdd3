// How the file manager's panes learn what a run has copied, created or deleted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qov {

// The paths are without their side. A folder's path ends in a backslash. A pane is 0, 1 or 2.
class PaneObserver {
public:
    // `lastFolder` is the observer's to keep between calls; each channel has one for the run.
    virtual void PaneAddCopiedItem(std::string_view sourcePath, std::string_view targetPath, std::string& lastFolder,
                                   uint8_t targetPane, uint8_t sourcePane) = 0;
    virtual void PaneRemovePath(std::string_view path, uint8_t pane) = 0;
    // The file may now be as it was, partly written, or gone.
    virtual void PaneWriteFailed(std::string_view path, uint8_t pane) = 0;

protected:
    ~PaneObserver() = default;
};

}  // namespace qov
