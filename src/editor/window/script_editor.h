// The script editor's window: its buttons, and what it tells and takes from the application.
#pragma once

#include <optional>

#include "editor/document/script_document.h"
#include "editor/window/step_tree.h"
#include "qov/editor.h"
#include "status/session.h"
#include "zwl/dialog.h"

namespace qov {

class ScriptEditProc : public Dialog {
public:
    explicit ScriptEditProc(const ScriptDialogInfo& request);

private:
    void OnInit() override;
    void OnAfterInit() override;
    void OnDestroy() override;
    void OnOk() override {}
    void OnCancel() override;
    void OnClose() override { OnCancel(); }
    void OnCommand(int id) override;
    void OnMessage(UINT message, WPARAM wParam, LPARAM) override;
    void OnEditChange(int id) override;
    void OnCloseUp(int id, int) override;
    void OnTreeSelect(int, HTREEITEM) override { UpdateButtons(); }
    void OnTreeExpand(int, HTREEITEM, bool) override { UpdateButtons(); }

    // Runs an action that may open a dialog. Meanwhile no other starts, and a request to close waits.
    template <class Action>
    void Exclusively(Action action);

    // The file.
    bool ScriptEditOpen();
    void ShowOwnName() const;
    void StartNewScript(const std::string& path);
    bool Save(const std::string& path);
    bool MayDiscardChanges(const std::string& saveAs);
    void SetDocument(std::optional<ScriptDocument> document);

    // The steps.
    void TogglePalette();
    void AddFromPalette();
    int HidePalette();
    void EditSelected();
    void DeleteSelected();
    void ShowChange(StepId selection);
    void UpdateButtons() const;
    StepTree Tree() const;

    void Run();
    HWND RunSheet() const { return run_ ? run_->sheet : nullptr; }
    void ScriptEditLog(int position, std::string_view line) const;

    // The application.
    void Report(uint32_t action) const;
    void OnRequest(WPARAM request);

    const uint32_t openMode_;
    std::string reportedName_;  // the script's name as the application knows it
    std::optional<ScriptDocument> document_;
    std::optional<QvSession> run_;  // the one under way, or the latest
    int palette_ = 0;               // the id of the one that is shown
    bool modified_ = false;
    bool closeAfterRun_ = false;
    bool busy_ = false;
    bool closePending_ = false;
};

}  // namespace qov
