// The two drop-down lists behind the Add button: what may stand outside a CONNECT block, and what inside.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace qov {

void FillPalettes(HWND editor);

// The statement that a row's dialog starts with; nothing for a row that is not there.
std::optional<std::string> PaletteTemplate(int paletteId, int row);

}  // namespace qov
