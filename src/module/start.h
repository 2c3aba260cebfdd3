// The module's start. A program that is linked with its code, in place of loading the DLL, calls this itself.
#pragma once

#include <windows.h>

namespace qov {

void QovProcessAttach(HINSTANCE module);

}  // namespace qov
