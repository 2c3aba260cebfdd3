// The named memory through which other processes hand requests to this process's script engine.
#pragma once

#include <cstddef>

#include "common/paths/path_id.h"

namespace qov {

constexpr size_t kSharedAreaSize = 53854;

enum class SharedAreaMode { Open, Create };

// A view of the role's area, or null. Create also zeroes it; while another process serves that area, and so may be
// running scripts in it, Create makes one for this process alone.
[[nodiscard]] void* QovSharedAreaOpen(SharedAreaMode mode, KJRole role);

// Leaves alone what QovSharedAreaOpen did not return.
void QovSharedAreaClose(void* view);

// The view of the area that QovInit created, or null: only a Guest and a Teacher have one.
void* OwnSharedArea();

}  // namespace qov
