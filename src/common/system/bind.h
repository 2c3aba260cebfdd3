// Binding a library's function at run time.
#pragma once

#include <windows.h>

namespace qov {

// Sets the pointer to the export, or to null when the module or the export is missing.
template <class Function> bool BindFunction(Function*& pointer, HMODULE module, const char* name) {
    const FARPROC address = module ? GetProcAddress(module, name) : nullptr;
    pointer = reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(address));
    return pointer != nullptr;
}

}  // namespace qov
