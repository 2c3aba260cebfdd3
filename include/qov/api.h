// What every public header of the module builds on. All of them compile as C11 and as C++.
#pragma once

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

// The calling convention of every export and of every callback into the application.
#ifdef _WIN32
#define QOV_CALL __stdcall
#else
#define QOV_CALL
#endif

#ifdef __cplusplus
#define QOV_API extern "C"
#else
#define QOV_API extern
#endif

// The first word of every record that the application and the module exchange.
#define QOV_VERSION 0x100

// Records are packed for 32-bit Windows. Elsewhere pointers are wider, and a layout that holds one binds nobody.
#define QOV_ASSERT_LAYOUT(condition) static_assert(sizeof(void*) != 4 || (condition), #condition)
#define QOV_ASSERT_SIZE(type, size) QOV_ASSERT_LAYOUT(sizeof(type) == (size))
#define QOV_ASSERT_OFFSET(type, field, offset) QOV_ASSERT_LAYOUT(offsetof(type, field) == (offset))
