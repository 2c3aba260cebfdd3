#include "filemanager/openwith/open_with.h"

#include <algorithm>
#include <utility>

#include "common/system/errors.h"
#include "engine/files/search.h"
#include "filemanager/model/folder_path.h"
#include "filemanager/openwith/classes.h"
#include "filemanager/openwith/command_line.h"
#include "filemanager/openwith/popup_menus.h"
#include "filemanager/openwith/program_dialogs.h"
#include "zwl/items.h"
#include "zwl/message_box.h"

namespace qov {
namespace {

constexpr unsigned kWriteBackInterval = 1000;

std::optional<RowName> FirstSelectedFile(const BrowsePane& pane) {
    const std::vector<QovListRow> rows = pane.List().Selected();
    return rows.empty() || rows.front().name.IsFolder() ? std::nullopt : std::optional(rows.front().name);
}

// In a dialog, a menu or a drag.
bool UserIsOccupied(HWND window) {
    return !IsWindowEnabled(window) || GetCapture();
}

// A transfer gives a row the details of its source's row, and the copy has none.
void ShowWrittenBack(BrowsePane& pane, const TemporaryCopy& copy) {
    const auto place = FindRowOnPath(pane.Folder(), copy.RemotePath());
    KJFileEntry file;
    if (!place || !place->isTheItem || KJFileFindFirst(copy.Path(), file, kOwnIdentity) != ERROR_SUCCESS)
        return;
    QovListRow row = MakeRow(place->name, file.size, file.attributes, file.dates.write);
    row.image = pane.Icons().ImageFor(row.name);
    pane.List().Put(row);
    pane.List().ResortIfAutoArrange();
}

}  // namespace

OpenWith::File OpenWith::FileOf(const BrowsePane& pane, const RowName& name) {
    return {pane.Folder(), name.Full(), pane.Id() == PaneId::Remote && !pane.Client().IsLocal()};
}

void OpenWith::OpenWithMenu(const BrowsePane& pane, POINT onScreen) {
    const uint32_t selectedRows = pane.List().SumSelection().rows;
    if (selectedRows == 0)
        return;
    // The registered verbs only where the file may also be written back; a program can be chosen for any file.
    const auto file = FirstSelectedFile(pane);
    const bool offerVerbs = file && selectedRows == 1 && pane.Client().May({Right::Read, Right::Write});
    offer_ = offerVerbs ? Offer{FileOf(pane, *file), OpenWithGetVerbs(file->extension)} : Offer{};
    TrackRowMenu(window_, offer_.verbs, file.has_value(), onScreen);
}

void OpenWith::PostDefaultVerb(const BrowsePane& pane, const RowName& name) {
    for (const OpenWithVerb& verb : OpenWithGetVerbs(name.extension)) {
        if (verb.kind != OpenWithVerb::Kind::Other) {
            offer_ = {FileOf(pane, name), {verb}};
            PostMessageA(window_, WM_COMMAND, IDM_FIRST_VERB, 0);
            return;
        }
    }
}

void OpenWith::RunVerb(int command) {
    const Offer offer = std::exchange(offer_, {});
    if (const auto index = static_cast<size_t>(command - IDM_FIRST_VERB); index < offer.verbs.size())
        OpenWithRun(offer.verbs[index].command, offer.file);
}

void OpenWith::OpenWithChoose(const BrowsePane& pane) {
    const auto file = FirstSelectedFile(pane);
    if (const auto command = file ? ChooseProgram(window_) : std::nullopt)
        OpenWithRun(*command, FileOf(pane, *file));
}

void OpenWith::OpenWithWriteBack() {
    while (!transfers_.Busy() && !UserIsOccupied(window_)) {
        const auto ended = std::ranges::find_if(watches_, &OpenWithWatch::ProgramHasEnded);
        if (ended == watches_.end())
            break;
        const TemporaryCopy copy = ended->Copy();
        watches_.erase(ended);
        if (copy.IsEdited())
            return WriteBack(copy);
        copy.Discard();
    }
    if (watches_.empty())
        ZWLKillTimer(window_, kTimerId);
}

void OpenWith::ShutdownForDestroyedWindow() {
    windowGone_ = true;
    Shutdown();
}

void OpenWith::Shutdown() {
    closing_ = true;
    for (const OpenWithWatch& watch : std::exchange(watches_, {})) {
        if (watch.Copy().IsEdited())
            ShowKeptCopy(watch.Copy());
        else if (watch.ProgramHasEnded())
            watch.Copy().Discard();
    }
}

void OpenWith::OpenWithRun(const std::string& command, const File& file) {
    if (!file.isRemote) {
        StartProgram(command, file.folder + file.name);
        return;
    }
    const auto copy = Fetch(file);
    if (!copy)
        return;
    UniqueHandle process = StartProgram(command, copy->Path());
    if (!process)
        return copy->Discard();
    watches_.emplace_back(window_, std::move(process), *copy);
    ZWLSetTimer(window_, kTimerId, kWriteBackInterval);
}

std::optional<TemporaryCopy> OpenWith::Fetch(const File& file) {
    auto copy = TemporaryCopy::Prepare(file.folder, file.name);
    if (!copy) {
        ShowErrorBox(window_, QovErrorFind(QovResult::OpenWriteError).text);
        return std::nullopt;
    }
    if (transfers_.CopyPrepared(PaneId::Remote, copy->RemotePath(), copy->Path()) && !closing_ && copy->MarkFetched())
        return copy;
    copy->Discard();
    return std::nullopt;
}

// Empty after a failure, which the user has seen by then.
UniqueHandle OpenWith::StartProgram(const std::string& command, const std::string& path) const {
    std::string line = CommandForFile(ExpandCommand(command), path);
    STARTUPINFOA startup{.cb = sizeof startup};
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        ShowStartFailure(window_, line, LastErrorOfFailure());
    const UniqueHandle thread(started.hThread);
    return UniqueHandle(started.hProcess);
}

void OpenWith::WriteBack(const TemporaryCopy& copy) {
    if (!transfers_.CopyPrepared(PaneId::Left, copy.Path(), copy.RemotePath()))
        return ShowKeptCopy(copy);
    ShowWrittenBack(remotePane_, copy);
    copy.Discard();
}

void OpenWith::ShowKeptCopy(const TemporaryCopy& copy) {
    const std::string text =
        "Your changes were not written back to " + copy.RemotePath() + ".\n\nThey are kept in " + copy.Path();
    if (windowGone_)
        return ShowErrorBox(nullptr, text);
    ++openMessages_;
    ShowErrorBox(window_, text);
    --openMessages_;
    if (closing_)
        PostMessageA(window_, WM_CLOSE, 0, 0);
}

}  // namespace qov
