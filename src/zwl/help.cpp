#include "zwl/help.h"

#include <string>

#include "common/basics/owned.h"

namespace qov {
namespace {

// HTML Help's commands.
constexpr UINT kDisplayIndex = 0x02;
constexpr UINT kHelpContext = 0x0F;

using HtmlHelpFunction = HWND WINAPI(HWND caller, const char* file, UINT command, DWORD_PTR data);

std::string helpFile;
uint32_t activeContext;

// The library stays loaded, for its windows outlive the call.
HtmlHelpFunction* LoadHtmlHelp() {
    char folder[MAX_PATH] = "";
    GetSystemDirectoryA(folder, sizeof folder);
    return FindProcedure<HtmlHelpFunction>(LoadLibraryA((std::string(folder) + "\\hhctrl.ocx").c_str()), "HtmlHelpA");
}

}  // namespace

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
    static HtmlHelpFunction* const htmlHelp = LoadHtmlHelp();
    if (!htmlHelp)
        return nullptr;

    const uint32_t topic = context == kHelpIndex ? 0 : context == kHelpActiveDialog ? activeContext : context;
    return htmlHelp(GetDesktopWindow(), helpFile.c_str(), topic ? kHelpContext : kDisplayIndex, topic);
}

void ZWLHelpHookOn(uint32_t context) {
    activeContext = context;
}

}  // namespace qov
