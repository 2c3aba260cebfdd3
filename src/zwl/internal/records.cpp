#include "zwl/internal/records.h"

#include <mutex>
#include <new>

#include "common/basics/strings.h"
#include "common/basics/sync.h"
#include "zwl/items.h"
#include "zwl/system.h"

namespace qov {
namespace {

// Any window can have anything in its user-data slot, so the live records are listed here.
struct Registry {
    Mutex mutex;
    std::unordered_map<HWND, DialogPtr> dialogs;
};

// Never destroyed: a dialog that is still open at exit must not be torn down under the loader lock.
Registry& TheRegistry() {
    static Registry& registry = *std::make_unique<Registry>().release();
    return registry;
}

template <class Matches>
ZWLCtlRec* FindControl(const DialogRecord& dialog, Matches matches) {
    for (const auto& control : dialog.controls) {
        if (matches(*control))
            return control.get();
    }
    return nullptr;
}

}  // namespace

void* Counted::operator new(size_t size) {
    if (void* block = ZWLAlloc(size))
        return block;
    throw std::bad_alloc();
}

void Counted::operator delete(void* block) {
    ZWLFree(block);
}

int32_t DialogRecord::Raise(int32_t event, uint32_t p1, uint32_t p2) const {
    return proc ? proc(window, event, p1, p2, userData) : 0;
}

void DialogRecord::Notify(const ZWLCtlRec& control, ZWLNotifyCode code, uint32_t p2) const {
    ZWLNotify notify{static_cast<uint32_t>(control.id), control.window, code};
    Raise(ZWL_EV_NOTIFY, AsParam(&notify), p2);
}

void DialogRecord::NotifyFocus(const ZWLCtlRec& control, bool gained) const {
    Raise(ZWL_EV_FOCUS, AsParam(control.window), AsParam(control.id, gained));
}

ControlClass ClassOf(HWND window) {
    static constexpr std::pair<std::string_view, ControlClass> kClasses[] = {
        {WC_EDITA, ControlClass::Edit},         {WC_BUTTONA, ControlClass::Button},
        {WC_LISTBOXA, ControlClass::ListBox},   {WC_COMBOBOXA, ControlClass::ComboBox},
        {WC_LISTVIEWA, ControlClass::ListView}, {WC_TREEVIEWA, ControlClass::TreeView},
    };
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    for (const auto& [known, windowClass] : kClasses) {
        if (EqualsIgnoringCase(name, known))
            return windowClass;
    }
    return ControlClass::Other;
}

DialogPtr AddDialog(HWND window) {
    const DialogPtr dialog = std::make_unique<DialogRecord>();
    dialog->window = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dialog.get()));

    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    registry.dialogs[window] = dialog;
    return dialog;
}

void RemoveDialog(HWND window) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    registry.dialogs.erase(window);
}

DialogPtr ZWLGetDialog(HWND window) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.dialogs.find(window);
    return found == registry.dialogs.end() ? nullptr : found->second;
}

ZWLCtlRec* ZWLFindControl(const DialogRecord& dialog, int id) {
    return FindControl(dialog, [=](const ZWLCtlRec& control) { return control.id == id; });
}

ZWLCtlRec* ZWLFindControlWindow(const DialogRecord& dialog, HWND window) {
    return FindControl(dialog, [=](const ZWLCtlRec& control) { return control.window == window; });
}

ControlPtr ZWLGetControl(HWND window, int id) {
    const DialogPtr dialog = ZWLGetDialog(id == kSelf ? GetParent(window) : window);
    if (!dialog)
        return {};
    return {dialog, id == kSelf ? ZWLFindControlWindow(*dialog, window) : ZWLFindControl(*dialog, id)};
}

ControlPtr ZWLGetControl(HWND window, int id, ControlClass windowClass) {
    ControlPtr control = ZWLGetControl(window, id);
    return control && control->windowClass == windowClass ? control : ControlPtr{};
}

}  // namespace qov
