// The file manager's exports.
#include <memory>

#include "common/basics/guarded.h"
#include "filemanager/window/browse_ctx.h"
#include "qov/browse.h"

HWND QOV_CALL QovBrowseDialog(const QovBrowseParams* params) {
    if (!params)
        return nullptr;
    return qov::Guarded(nullptr, [&] {
        return qov::Dialog::OpenModeless(std::make_unique<qov::BrowseCtx>(*params), params->parent, ZWL_DLG_NOESC);
    });
}

int32_t QOV_CALL QovBrowseStamp(HWND window) {
    return qov::Guarded(qov::kNoStamp, [&] {
        qov::BrowseCtx* context = qov::BrowseCtx::FromWindow(window);
        return context ? context->Stamp() : qov::kNoStamp;
    });
}
