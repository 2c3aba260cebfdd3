// The log viewer, for the module's own windows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace qov {

// As QovLogDialog with no file: the viewer asks for one, and its file chooser starts with `startWith`, such as the
// log that the caller writes.
uint32_t LogViewerAsk(HWND parent, std::string startWith);

}  // namespace qov
