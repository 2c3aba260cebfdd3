#include "editor/window/script_editor.h"

#include <windowsx.h>

#include <algorithm>

#include "common/basics/fixed_text.h"
#include "common/basics/guarded.h"
#include "common/basics/scope_exit.h"
#include "common/basics/strings.h"
#include "dialogs/debug_window.h"
#include "dialogs/file_chooser.h"
#include "dialogs/step_icons.h"
#include "editor/commands/edit_command.h"
#include "editor/files/script_storage.h"
#include "editor/resource_ids.h"
#include "editor/window/palettes.h"
#include "editor/window/script_run.h"
#include "engine/app/posters.h"
#include "engine/util/text.h"
#include "engine/util/trace.h"
#include "zwl/drawing.h"
#include "zwl/list_box.h"

namespace qov {
namespace {

// A palette's list has closed. Its choice is read once the combo box has finished with the mouse.
constexpr UINT kPaletteClosed = WM_APP;

constexpr size_t kMaxFieldLength = 260;
constexpr size_t kMaxMessageLength = 560;
constexpr int kAppend = ZWLListBox::kAtEnd;

struct StepButtons {
    bool add = false;
    bool edit = false;
    bool remove = false;
};

StepButtons ButtonsFor(const SelectedStep& step) {
    switch (step.kind) {
    case ScriptStepKind::Script: return {.remove = true};
    case ScriptStepKind::GlobalSettings: return {.add = !step.expanded, .edit = true};
    case ScriptStepKind::Set: return {.edit = true};
    case ScriptStepKind::Placeholder: return {.add = true};
    case ScriptStepKind::Logoff:
    case ScriptStepKind::Restart:
    case ScriptStepKind::PowerOff:
    case ScriptStepKind::Lock: return {.add = true, .remove = true};
    default: return {.add = true, .edit = true, .remove = true};
    }
}

// A list box scrolls sideways only as far as it is told to.
void MakeRoomToScroll(HWND list, std::string_view line) {
    constexpr int kMargins = 4;
    const ZWLDC dc = ZWLBeginPaint(list);
    dc.UseFont(GetWindowFont(list));
    ListBox_SetHorizontalExtent(list, std::max<int>(ListBox_GetHorizontalExtent(list), dc.Measure(line).cx + kMargins));
}

bool AskStartNewScript(HWND editor) {
    return ZWLMessageBox(editor, "Start New Script ?", "Are You Sure ?", ZWL_MB_YESNO | ZWL_MB_QUESTION) == ZWL_IDYES;
}

}  // namespace

ScriptEditProc::ScriptEditProc(const ScriptDialogInfo& request)
    : Dialog(IDD_SCRIPT_EDITOR), openMode_(request.action), reportedName_(FieldText(request.fileName)) {}

template <class Action>
void ScriptEditProc::Exclusively(Action action) {
    if (std::exchange(busy_, true))
        return;
    const ScopeExit done([this] {
        busy_ = false;
        if (std::exchange(closePending_, false) && Window())
            Post(WM_COMMAND, ZWL_IDCANCEL);
    });
    action();
}

// ---- Events

void ScriptEditProc::OnInit() {
    FillPalettes(Window());
    LimitText(IDC_EDITOR_FILE, kMaxFieldLength);
    LimitText(IDC_EDITOR_COMMENT, kMaxFieldLength);
    SessLoadStepIcons(Window(), IDC_EDITOR_TREE);
    ZWLSetIcon(Window(), kSelf, IDI_SCRIPT_EDITOR);
    UpdateButtons();
    Focus(IDC_EDITOR_OPEN);
}

void ScriptEditProc::OnAfterInit() {
    if (!HasDebugWindow())
        OpenDebugWindow(Window());
    Exclusively([this] {
        SetText(IDC_EDITOR_FILE, reportedName_);
        const bool loaded = !reportedName_.empty() && ScriptEditOpen();
        if (openMode_ == SCRIPT_OPEN_REPORT)
            Report(SCRIPT_ACTION_READY);
        if (openMode_ != SCRIPT_OPEN_RUN)
            return;
        // Without a script there is no run to report, and the editor stays open to say so.
        closeAfterRun_ = loaded;
        if (loaded)
            Post(WM_COMMAND, IDC_EDITOR_RUN);
        else
            ScriptEditLog(kAppend, RunOutcomeText(QovResult::ScriptNotInitialized, 0));
    });
}

void ScriptEditProc::OnDestroy() {
    if (RunSheet())
        SessClose(*run_);
    Report(SCRIPT_ACTION_DESTROY);
    const bool unload = run_ && run_->unloadGuest;
    Trace(unload ? " qzqz posting guest with SCRIPT_ACTION_CLOSE "
                 : " qzqz posting guest with SCRIPT_ACTION_FINISHED ");
    Report(unload ? SCRIPT_ACTION_CLOSE : SCRIPT_ACTION_FINISHED);
}

void ScriptEditProc::OnCancel() {
    if (busy_) {
        closePending_ = true;
        if (RunSheet())
            SessCancel(*run_);
        return;
    }
    Exclusively([this] {
        if (MayDiscardChanges(Text(IDC_EDITOR_FILE)))
            End(ZWL_IDCANCEL);
        closePending_ = false;
    });
}

void ScriptEditProc::OnCommand(int id) {
    switch (id) {
    case IDC_EDITOR_OPEN: Exclusively([this] { ScriptEditOpen(); }); break;
    case IDC_EDITOR_SAVE: Exclusively([this] { Save(Text(IDC_EDITOR_FILE)); }); break;
    case IDC_EDITOR_ADD: Exclusively([this] { TogglePalette(); }); break;
    case IDC_EDITOR_EDIT: Exclusively([this] { EditSelected(); }); break;
    case IDC_EDITOR_DELETE: Exclusively([this] { DeleteSelected(); }); break;
    case IDC_EDITOR_RUN: Exclusively([this] { Run(); }); break;
    }
}

void ScriptEditProc::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    if (message == KJ_GUEST_POST)
        OnRequest(wParam);
    else if (message == kPaletteClosed)
        Exclusively([this] { AddFromPalette(); });
}

void ScriptEditProc::OnEditChange(int id) {
    if (id == IDC_EDITOR_COMMENT && document_) {
        document_->description = Text(id);
        modified_ = true;
    }
}

void ScriptEditProc::OnCloseUp(int id, int) {
    if (id != palette_)
        return;
    // The list also closes when it loses the focus, and the row that the mouse happens to be over is no choice.
    if (GetFocus() != Item(id))
        ZWLListBox(Window(), id).SetSel(-1);
    Post(kPaletteClosed);
}

// ---- The file

// True when a file was loaded. Until then the script that is open stays as it is.
bool ScriptEditProc::ScriptEditOpen() {
    std::string name = Text(IDC_EDITOR_FILE);
    if (name.empty())
        name = FileDialogBrowse(Window(), FileDialogMode::OpenExisting, FileDialogKind::Scripts).value_or("");
    // By now the name field holds the next script's name, so changes go to this script's own file.
    if (name.empty() || (document_ && !MayDiscardChanges(document_->root.text))) {
        ShowOwnName();
        return false;
    }

    const std::string path = FullScriptName(name);
    auto loaded = ScriptEditLoadFile(path);
    if (!loaded) {
        if (AskStartNewScript(Window()))
            StartNewScript(path);
        return false;
    }

    ScriptEditLog(0, "Load Script file " + path);
    ZWLSetRedraw(Window(), IDC_EDITOR_MESSAGES, false);
    int errors = 0;
    for (const std::string& error : loaded->errors)
        ScriptEditLog(errors++, error);
    ZWLSetRedraw(Window(), IDC_EDITOR_MESSAGES, true);
    ScriptEditLog(errors, Format("Complete with %d errors", errors));
    if (loaded->isScript)
        SetDocument(std::move(loaded->document));
    else
        ShowOwnName();
    return loaded->isScript;
}

// After an Open that came to nothing, or Save would replace the file that was to be opened.
void ScriptEditProc::ShowOwnName() const {
    if (document_)
        SetText(IDC_EDITOR_FILE, document_->root.text);
}

void ScriptEditProc::StartNewScript(const std::string& path) {
    const bool wasModified = modified_;
    std::optional<ScriptDocument> previous = std::exchange(document_, std::nullopt);
    SetDocument(NewScriptDocument(path));
    ScriptEditLog(0, "Creating new script file " + path);
    if (ScriptEditCommand(Window(), std::string(kGlobalSettings), *document_)) {
        ShowChange(document_->Settings().id);
        return;
    }
    SetDocument(std::move(previous));
    modified_ = wasModified;
    ScriptEditLog(0, "");
    Focus(IDC_EDITOR_FILE);
}

bool ScriptEditProc::Save(const std::string& path) {
    if (!document_ || path.empty()) {
        Focus(IDC_EDITOR_FILE);
        return false;
    }
    if (const uint32_t error = ScriptEditSaveFile(*document_, path)) {
        ShowErrorBox(Window(), Format("File Error %u", error));
        return false;
    }
    modified_ = false;
    document_->root.text = path;
    Tree().Show(document_->root, 0);
    const bool renamed = QovStrCmpI(std::exchange(reportedName_, path), path) != 0;
    Report(renamed ? SCRIPT_ACTION_SAVED_AS : SCRIPT_ACTION_READY);
    return true;
}

bool ScriptEditProc::MayDiscardChanges(const std::string& saveAs) {
    if (!modified_)
        return true;
    const int answer =
        ZWLMessageBox(Window(), "Save Changes ?", "Please Confirm", ZWL_MB_YESNOCANCEL | ZWL_MB_QUESTION);
    return answer == ZWL_IDNO || (answer == ZWL_IDYES && Save(std::string(saveAs)));
}

void ScriptEditProc::SetDocument(std::optional<ScriptDocument> document) {
    document_.reset();
    Tree().Clear();
    SetText(IDC_EDITOR_FILE, document ? document->root.text : "");
    SetText(IDC_EDITOR_COMMENT, document ? document->description : "");
    document_ = std::move(document);
    modified_ = false;
    if (document_)
        Tree().Show(document_->root, document_->Settings().id);
    UpdateButtons();
}

// ---- The steps

void ScriptEditProc::TogglePalette() {
    const auto step = Tree().Selected();
    if (palette_ || !step || !ButtonsFor(*step).add) {
        HidePalette();
        return;
    }
    const bool inBlock = !step->topLevel || (step->kind == ScriptStepKind::Connect && step->expanded);
    palette_ = inBlock ? IDC_EDITOR_BLOCK_PALETTE : IDC_EDITOR_SCRIPT_PALETTE;
    Show(palette_);
    Focus(palette_);
    Show(IDC_EDITOR_ADD, false);
    ZWLListBox(Window(), palette_).DropDown();
}

// Returns the row that was chosen, or -1.
int ScriptEditProc::HidePalette() {
    const int id = std::exchange(palette_, 0);
    if (!id)
        return -1;
    const ZWLListBox palette(Window(), id);
    const int row = palette.GetSel();
    palette.DropDown(false);
    palette.SetSel(-1);
    Show(IDC_EDITOR_ADD);
    Focus(IDC_EDITOR_ADD);
    Show(id, false);
    return row;
}

void ScriptEditProc::AddFromPalette() {
    const int palette = palette_;
    const auto start = PaletteTemplate(palette, HidePalette());
    const auto step = Tree().Selected();
    if (!start || !step || !document_)
        return;
    if (const auto statement = ScriptEditCommand(Window(), *start, *document_, step->id)) {
        const StepId added = AddStep(*document_, step->id, palette == IDC_EDITOR_BLOCK_PALETTE, *statement);
        // After a CONNECT, the next step most likely goes into its block.
        const std::vector<EditorStep>& block = FindStep(document_->root, added)->children;
        ShowChange(block.empty() ? added : block.front().id);
    }
}

void ScriptEditProc::EditSelected() {
    const auto step = Tree().Selected();
    if (!document_ || !step || !ButtonsFor(*step).edit)
        return;
    const std::string text = FindStep(document_->root, step->id)->text;
    if (const auto statement = ScriptEditCommand(Window(), text, *document_, step->id))
        ShowChange(*statement == kGlobalSettings ? step->id : RewriteStep(*document_, step->id, *statement));
}

void ScriptEditProc::DeleteSelected() {
    const auto step = Tree().Selected();
    if (!document_ || !step || !ButtonsFor(*step).remove)
        return;
    if (step->kind != ScriptStepKind::Script) {
        ShowChange(DeleteStep(*document_, step->id));
    } else if (AskStartNewScript(Window())) {
        SetDocument(std::nullopt);
        ScriptEditLog(0, "");
        Focus(IDC_EDITOR_FILE);
    }
}

void ScriptEditProc::ShowChange(StepId selection) {
    modified_ = true;
    Tree().Show(document_->root, selection);
    // The button that has the focus may be about to be disabled.
    Focus(IDC_EDITOR_TREE);
    UpdateButtons();
}

void ScriptEditProc::UpdateButtons() const {
    const auto step = Tree().Selected();
    const StepButtons buttons = document_ && step ? ButtonsFor(*step) : StepButtons{};
    Enable(IDC_EDITOR_ADD, buttons.add);
    Enable(IDC_EDITOR_EDIT, buttons.edit);
    Enable(IDC_EDITOR_DELETE, buttons.remove);
    for (const int id : {IDC_EDITOR_COMMENT, IDC_EDITOR_SAVE, IDC_EDITOR_RUN})
        Enable(id, document_.has_value());
}

StepTree ScriptEditProc::Tree() const {
    return {Window(), IDC_EDITOR_TREE};
}

// ---- Running

void ScriptEditProc::Run() {
    if (!document_)
        return;
    Report(SCRIPT_ACTION_RUN);
    Show(kSelf, false);
    PrepareScriptRun(run_.emplace(), Window(), *document_, Text(IDC_EDITOR_FILE));
    if (TransferStatusSheet(*run_) < 0)
        run_->result = QovResult::InternalError;
    Show(kSelf);
    Report(SCRIPT_ACTION_READY);
    ScriptEditLog(kAppend, RunOutcomeText(run_->result, run_->exResult));
    if (closeAfterRun_ || run_->unloadGuest)
        closePending_ = true;
}

// Position 0 starts the list afresh.
void ScriptEditProc::ScriptEditLog(int position, std::string_view line) const {
    const ZWLListBox list(Window(), IDC_EDITOR_MESSAGES);
    const HWND box = Item(IDC_EDITOR_MESSAGES);
    if (position == 0) {
        list.Reset();
        ListBox_SetHorizontalExtent(box, 0);
    }
    line = line.substr(0, kMaxMessageLength);
    MakeRoomToScroll(box, line);
    list.SetSel(list.Insert(line, position));
}

// ---- The application

void ScriptEditProc::Report(uint32_t action) const {
    if (!Window())
        return;
    ScriptDialogInfo info{.window = Window(), .message = KJ_GUEST_POST, .action = action};
    static_cast<void>(CopyText(info.fileName, reportedName_));  // a name that does not fit is left out, not cut
    PostUserRecord(std::as_bytes(std::span(&info, 1)));
}

void ScriptEditProc::OnRequest(WPARAM request) {
    const HWND sheet = RunSheet();
    switch (request) {
    case SCRIPT_REQUEST_CLOSE:
        if (sheet)
            SessCancel(*run_);
        else
            Post(WM_COMMAND, ZWL_IDCANCEL);
        break;
    case SCRIPT_REQUEST_FOCUS: SetFocus(sheet ? sheet : Window()); break;
    case SCRIPT_REQUEST_HIDE:
    case SCRIPT_REQUEST_SHOW: {
        const bool show = request == SCRIPT_REQUEST_SHOW;
        Show(kSelf, show);
        if (sheet)
            ZWLShowItem(sheet, kSelf, show);
        Report(show ? SCRIPT_ACTION_SHOWN : SCRIPT_ACTION_HIDDEN);
        break;
    }
    }
}

}  // namespace qov

HWND QOV_CALL QovScriptDialog(ScriptDialogInfo* info) {
    if (!info)
        return nullptr;
    info->message = KJ_GUEST_POST;
    info->window = qov::Guarded(nullptr, [&] {
        return qov::Dialog::OpenModeless(std::make_unique<qov::ScriptEditProc>(*info), info->parent, ZWL_DLG_NOESC);
    });
    return info->window;
}
