#include "module/start.h"

#include <rurov.h>

#include <tuple>

#include "common/basics/fixed_text.h"
#include "common/basics/guarded.h"
#include "engine/app/module_state.h"
#include "engine/app/options.h"
#include "engine/app/shared_area.h"
#include "engine/browse/browse_service.h"
#include "engine/job/job_service.h"
#include "engine/session/listener.h"
#include "engine/util/trace.h"
#include "qov/qov.h"
#include "script/runtime/request_window.h"
#include "zwl/help.h"
#include "zwl/system.h"

namespace qov {
namespace {

constexpr Services kServices = {.browse = MakeBrowseService, .job = MakeJobService};

// A name that cannot be completed leaves no help file, rather than an earlier call's.
void RegisterHelpFile(std::string_view name) {
    char path[2 * MAX_PATH];
    const bool completed = CopyText(path, name) && PxrCompletePath(path, sizeof path);
    ZWLSetHelpFile(completed ? path : "");
}

QovInitResult Initialize(const QovInitBlock& block) {
    static constinit bool listening = false;

    StoreInitBlock(block);
    // Each call may name another.
    RegisterHelpFile(FieldText(block.helpFile));
    if (listening)
        return QOV_INIT_OK;

    // After a start that could not listen, only that is tried again.
    if (!IsInitialized()) {
        Trace("  QOV compiled on %s %s  ", __DATE__, __TIME__);
        if (Role() == KJ_ROLE_GUEST || Role() == KJ_ROLE_TEACHER)
            std::ignore = QovSharedAreaOpen(SharedAreaMode::Create, Role());
        MarkInitialized();
        OpenScriptRequestWindow();
    }
    listening = FTransStartListening(kServices);
    return listening ? QOV_INIT_OK : QOV_INIT_NO_MEMORY;
}

}  // namespace

void QovProcessAttach(HINSTANCE module) {
    QovOptionsDefault(Options(), OptionsPage::All);
    ZWLInit(module);
}

}  // namespace qov

uint16_t QOV_CALL QovInit(QovInitBlock* block) {
    if (!block)
        return QOV_INIT_WRONG_VERSION;
    const bool rightVersion = block->version == QOV_VERSION;
    block->version = QOV_VERSION;
    if (!rightVersion)
        return QOV_INIT_WRONG_VERSION;
    return qov::Guarded(QOV_INIT_NO_MEMORY, [&] { return qov::Initialize(*block); });
}
