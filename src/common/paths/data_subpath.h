// Where below the application-data folders a program keeps its files. The family's other programs work out the same
// name from the same rules, so none of them may change.
#pragma once

#include "common/paths/path_buf.h"

namespace qov {

// Both folders, and the relative path returned, end in a backslash.
template <class Char>
KJPathBuf<Char> DataSubpath(const KJPathBuf<Char>& moduleFolder, const KJPathBuf<Char>& programFiles);

}  // namespace qov
