// Opens a pane's files in programs of this machine. A remote file is fetched first, and written back if it was edited.
#pragma once

#include <windows.h>

#include <list>
#include <optional>
#include <string>
#include <vector>

#include "filemanager/openwith/verbs.h"
#include "filemanager/openwith/watch.h"
#include "filemanager/pane/browse_pane.h"
#include "filemanager/transfer/transfers.h"

namespace qov {

class OpenWith {
public:
    static constexpr int kTimerId = 0;

    OpenWith(HWND window, BrowsePane& remotePane, Transfers& transfers)
        : window_(window), remotePane_(remotePane), transfers_(transfers) {}

    // Both end in a command to the window: the menu of the selected rows, and the file's default verb.
    void OpenWithMenu(const BrowsePane& pane, POINT onScreen);
    void PostDefaultVerb(const BrowsePane& pane, const RowName& name);

    // IDM_FIRST_VERB to IDM_LAST_VERB.
    void RunVerb(int command);

    // Asks for a program, and runs it on the first selected row.
    void OpenWithChoose(const BrowsePane& pane);

    // For the timer kTimerId and for KJ_JOB_DONE.
    void OpenWithWriteBack();

    // For a closing window: stops watching, and tells the user where the edits are that will not be written back. Once
    // the window is being destroyed, the message has no owner.
    void Shutdown();
    void ShutdownForDestroyedWindow();

    // The window must not close under such a message, which would go unread. The close request comes again after it.
    bool MessageIsOpen() const { return openMessages_ > 0; }

private:
    struct File {
        std::string folder;
        std::string name;
        bool isRemote;
    };

    // What the verb commands mean at present.
    struct Offer {
        File file;
        std::vector<OpenWithVerb> verbs;
    };

    static File FileOf(const BrowsePane& pane, const RowName& name);

    void OpenWithRun(const std::string& command, const File& file);
    std::optional<TemporaryCopy> Fetch(const File& file);
    UniqueHandle StartProgram(const std::string& command, const std::string& path) const;
    void WriteBack(const TemporaryCopy& copy);
    void ShowKeptCopy(const TemporaryCopy& copy);

    HWND window_;
    BrowsePane& remotePane_;
    Transfers& transfers_;
    Offer offer_{};
    std::list<OpenWithWatch> watches_;
    int openMessages_ = 0;
    bool closing_ = false;
    bool windowGone_ = false;
};

}  // namespace qov
