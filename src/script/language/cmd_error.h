// The error codes of the script parser, and the result type that carries either a value or one of them.
#pragma once

#include <cstdint>
#include <utility>

namespace qov {

// The codes carry no text: callers show the number, in hexadecimal.
enum CmdError : uint32_t {
    CMDERR_NONE = 0,
    CMDERR_FORMAT_OVERFLOW = 1,  // a formatted line does not fit the caller's maximum

    CMDERR_OPEN_QUOTE = 0x101,
    CMDERR_TOO_LONG = 0x102,
    CMDERR_BAD_CHAR = 0x103,

    CMDERR_NOT_YESNO = 0x201,
    CMDERR_NO_COMMAND = 0x202,
    CMDERR_TABLE_FULL = 0x203,
    CMDERR_UNKNOWN_COMMAND = 0x204,
    CMDERR_UNKNOWN_KEYWORD = 0x205,
    CMDERR_RANGE = 0x206,
    CMDERR_UNKNOWN_PARAM = 0x208,
    CMDERR_SYNTAX = 0x209,
    CMDERR_INCLUDE_OPEN = 0x20A,
    CMDERR_INCLUDE_READ = 0x20B,
    CMDERR_INCLUDE_FULL = 0x20C,

    CMDERR_WRONG_KIND = 0x301,
    CMDERR_BUFFER_SMALL = 0x302,

    CMDERR_LINE_FULL = 0x401,
    CMDERR_ABSENT = 0x402,

    CMDERR_INTERNAL = 0x10102,
    CMDERR_READ = 0x10105,
    CMDERR_NO_MEMORY = 0x10201,
};

// A value, or the reason why there is none. Reads like std::optional.
template <class T>
class [[nodiscard]] CmdResult {
public:
    CmdResult(T value) : value_(std::move(value)) {}
    CmdResult(CmdError error) : error_(error) {}

    explicit operator bool() const { return error_ == CMDERR_NONE; }
    CmdError Error() const { return error_; }

    // After a failure these give an empty T.
    const T& operator*() const { return value_; }
    const T* operator->() const { return &value_; }

    T ValueOr(T fallback) const { return error_ == CMDERR_NONE ? value_ : std::move(fallback); }

private:
    T value_{};
    CmdError error_ = CMDERR_NONE;
};

}  // namespace qov
