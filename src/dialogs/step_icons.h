// The icons of the script editor's steps, which the history trees use too.
#pragma once

#include <windows.h>

namespace qov {

// Gives the tree one image for each ScriptStepKind, at the kind's index.
void SessLoadStepIcons(HWND window, int treeId);

}  // namespace qov
