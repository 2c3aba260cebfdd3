// Context help through HTML Help, which is loaded when it is first needed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace qov {

inline constexpr int kHelpIndex = -1;
inline constexpr int kHelpActiveDialog = 0;

// HTML Help's commands.
enum class HelpCommand : UINT { Index = 0x02, Topic = 0x0F };

// What opens the help window: HTML Help, unless a viewer is set.
class HelpViewer {
public:
    // The help window, or null.
    virtual HWND Show(const char* file, HelpCommand command, uint32_t topic) = 0;

protected:
    ~HelpViewer() = default;
};

// For the whole process; null for HTML Help.
void ZWLSetHelpViewer(HelpViewer* viewer);

// Whether the file exists. Without one, every dialog's Help button is disabled.
bool ZWLSetHelpFile(std::string_view path);
bool ZWLHasHelpFile();

// The help window, or null.
HWND ZWLHelp(int context);

// Names the context that kHelpActiveDialog stands for. A dialog's stays when it is deactivated, because showing the
// help does just that; a property-sheet page's goes when another page is chosen or the sheet closes.
void ZWLHelpHookOn(HWND dialog, uint32_t context);
// Unless another window has taken its place already, there is no active dialog from now on.
void ZWLHelpHookOff(HWND dialog);

}  // namespace qov
