// The module's entry point.
#include <windows.h>

#include "common/basics/guarded.h"
#include "module/start.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        qov::Guarded([&] { qov::QovProcessAttach(module); });
    return TRUE;
}
