// The common library's own diagnostic output. No function here changes the thread's last error.
#pragma once

namespace qov {

// Receives ANSI text, a long one in several pieces. The first hook writes to the debugger; null means no output.
using KJTraceHook = void (*)(const char* text);

// Returns the previous hook.
KJTraceHook KJTraceSetHook(KJTraceHook hook);

void KJTraceA(const char* text);

// Keeps only the low byte of each unit.
void KJTraceW(const wchar_t* text);

// The formats of KJFormatV. %s is in the format's own form and %S in the other.
void KJTraceFormatA(const char* format, ...);
void KJTraceFormatW(const wchar_t* format, ...);

}  // namespace qov
