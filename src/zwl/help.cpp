#include "zwl/help.h"

#include <atomic>
#include <string>

#include "common/basics/owned.h"

namespace qov {
namespace {

using HtmlHelpFunction = HWND WINAPI(HWND caller, const char* file, UINT command, DWORD_PTR data);

std::string helpFile;
std::atomic<HelpViewer*> viewer;
HWND activeDialog;
uint32_t activeContext;

// The library stays loaded, for its windows outlive the call.
HtmlHelpFunction* LoadHtmlHelp() {
    char folder[MAX_PATH] = "";
    GetSystemDirectoryA(folder, sizeof folder);
    return FindProcedure<HtmlHelpFunction>(LoadLibraryA((std::string(folder) + "\\hhctrl.ocx").c_str()), "HtmlHelpA");
}

HWND ShowInHtmlHelp(HelpCommand command, uint32_t topic) {
    static HtmlHelpFunction* const htmlHelp = LoadHtmlHelp();
    if (!htmlHelp)
        return nullptr;
    return htmlHelp(GetDesktopWindow(), helpFile.c_str(), static_cast<UINT>(command), topic);
}

}  // namespace

void ZWLSetHelpViewer(HelpViewer* given) {
    viewer = given;
}

bool ZWLSetHelpFile(std::string_view path) {
    helpFile = path;
    // The answer for a missing file has the folder bit too.
    if (GetFileAttributesA(helpFile.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
        helpFile.clear();
    return ZWLHasHelpFile();
}

bool ZWLHasHelpFile() {
    return !helpFile.empty();
}

HWND ZWLHelp(int context) {
    if (!ZWLHasHelpFile())
        return nullptr;
    const uint32_t topic = context == kHelpIndex ? 0 : context == kHelpActiveDialog ? activeContext : context;
    const HelpCommand command = topic ? HelpCommand::Topic : HelpCommand::Index;
    HelpViewer* const shown = viewer;
    return shown ? shown->Show(helpFile.c_str(), command, topic) : ShowInHtmlHelp(command, topic);
}

void ZWLHelpHookOn(HWND dialog, uint32_t context) {
    activeDialog = dialog;
    activeContext = context;
}

void ZWLHelpHookOff(HWND dialog) {
    if (dialog != activeDialog)
        return;
    activeDialog = nullptr;
    activeContext = 0;
}

}  // namespace qov
