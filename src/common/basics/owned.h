// Owners for Windows handles.
#pragma once

#include <windows.h>

#include <utility>

namespace qov {

// Owns a handle that `Close` releases, as in Owned<HICON, DestroyIcon>. Both of the values by which Windows says
// "no handle" leave it empty.
template <class Handle, auto Close>
class Owned {
public:
    Owned() = default;
    explicit Owned(Handle handle) : handle_(handle) {}
    Owned(Owned&& other) noexcept : handle_(other.release()) {}
    Owned& operator=(Owned&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~Owned() { reset(); }

    explicit operator bool() const { return handle_ && static_cast<const void*>(handle_) != INVALID_HANDLE_VALUE; }
    Handle get() const { return handle_; }

    // For a function that hands out a handle through a pointer.
    Handle* put() {
        reset();
        return &handle_;
    }

    [[nodiscard]] Handle release() { return std::exchange(handle_, nullptr); }

    void reset(Handle handle = nullptr) {
        if (*this)
            Close(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

using UniqueHandle = Owned<HANDLE, CloseHandle>;
using UniqueModule = Owned<HMODULE, FreeLibrary>;
using UniqueKey = Owned<HKEY, RegCloseKey>;

// A library's export as the function type that the caller knows it to have, or null.
template <class Function>
Function* FindProcedure(HMODULE library, const char* name) {
    if (!library)
        return nullptr;
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// The same, for a pointer that already has the function's type.
template <class Function>
bool BindProcedure(Function*& pointer, HMODULE library, const char* name) {
    pointer = FindProcedure<Function>(library, name);
    return pointer != nullptr;
}

}  // namespace qov
