// The hidden window that serves the requests of QovScriptExecute.
#pragma once

namespace qov {

// Once, from QovInit, after the shared area is made. The window lives as long as the calling thread.
void OpenScriptRequestWindow();

}  // namespace qov
