// Memory that the application may hand to the module.
#pragma once

#include "qov/api.h"

// The kind for records, such as the block that answers a connect request.
#define QOV_MEMORY_RECORD 5

// A zero-filled block that the module is able to free, or NULL for an unknown kind or when memory is short. The kind is
// kept four bytes in front of the block.
QOV_API void* QOV_CALL QovMemoryAlloc(uint32_t size, uint8_t kind);
