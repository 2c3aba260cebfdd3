// qovhost edit, options and log: the module's three windows that need no other machine.
#include <qov/editor.h>

#include <cstring>

#include "commands.h"
#include "message_loop.h"
#include "module.h"
#include "stored_options.h"

namespace qovhost {
namespace {

// The one operand that these commands may have, as a full path; empty without it.
std::string FileOperand(Arguments& arguments) {
    const auto file = arguments.Operand();
    arguments.Finish();
    return file ? FullPath(*file) : "";
}

// Ends the loop in Edit() once the editor reports that it has finished or closed; its other
// reports change nothing. The module may call this on a thread of its own, so the end goes through
// Quit().
void QuitWithTheEditor(QovAppMsg& message) {
    if (message.command != QOV_CMD_SCRIPT_RECORD)
        return;
    ScriptDialogInfo report;
    std::memcpy(&report, message.scriptRecord, sizeof report);
    if (report.action == SCRIPT_ACTION_FINISHED || report.action == SCRIPT_ACTION_CLOSE)
        Quit(0);
}

}  // namespace

int Edit(Arguments& arguments) {
    ScriptDialogInfo editor{.action = SCRIPT_OPEN_EDIT};
    Store(editor.fileName, FileOperand(arguments));

    StartModule({.onMessage = QuitWithTheEditor, .mask = QOV_MASK_SCRIPT});
    LoadOptions();
    if (!QovScriptDialog(&editor))
        throw Failure("the script editor did not open");
    // Captured after the call above, which fills in the window and the message. Ctrl+C only asks
    // the editor to close; the loop ends when the editor's own report comes back.
    OnInterrupt([editor] { PostMessageA(editor.window, editor.message, SCRIPT_REQUEST_CLOSE, 0); });
    return RunMessageLoop();
}

int Options(Arguments& arguments) {
    arguments.Finish();

    StartModule({});
    LoadOptions();
    const int result = QovOptionsDialog(nullptr);
    // Below 0 the sheet failed, at 0 the stored options stay as they are, and above 0 they are
    // written.
    if (result < 0)
        throw Failure("the options sheet did not open");
    if (result > 0)
        StoreOptions();
    return 0;
}

int Log(Arguments& arguments) {
    const std::string file = FileOperand(arguments);

    StartModule({});
    // Here 0 is the failure, unlike in Options(), where it is an ordinary outcome.
    if (QovLogDialog(nullptr, file.c_str()) == 0)
        throw Failure("the log viewer did not open");
    return 0;
}

}  // namespace qovhost
