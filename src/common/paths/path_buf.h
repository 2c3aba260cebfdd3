// A folder or file name in a fixed buffer of native text, char or wchar_t. What does not fit is cut off.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "common/system/os_info.h"

namespace qov {

template <class Char>
class KJPathBuf {
public:
    using View = std::basic_string_view<Char>;
    static constexpr size_t kCapacity = 528 / sizeof(Char);  // with the terminator

    KJPathBuf() = default;
    explicit KJPathBuf(View text) { AppendText(text); }
    static KJPathBuf FromAscii(std::string_view text) { return KJPathBuf().AppendAscii(text); }

    // An environment variable's value; empty when it is missing or too long for a path.
    static KJPathBuf FromEnv(const KJPathBuf& name);

    View Text() const { return {text_.data(), length_}; }
    const Char* CStr() const { return text_.data(); }
    size_t Length() const { return length_; }
    bool Empty() const { return length_ == 0; }
    Char CharAt(size_t index) const { return index < length_ ? text_[index] : Char{}; }

    void Clear() { SetLength(0); }
    void SetLength(size_t length);

    // For a system call to write into. Follow it with FixLength, or with SetFolder and the length that it reported:
    // that adds the backslash, or empties the buffer when the call failed or the name is too long.
    std::span<Char> Buffer() { return text_; }
    void FixLength();
    bool SetFolder(size_t length);

    KJPathBuf& AppendText(View text);
    KJPathBuf& AppendAnsi(std::string_view text);
    KJPathBuf& AppendUtf16(std::wstring_view text);
    KJPathBuf& AppendAscii(std::string_view text);
    KJPathBuf& AppendUtf8(std::string_view text);
    KJPathBuf& AppendUtf32(std::u32string_view text);
    KJPathBuf& AppendTail(const KJPathBuf& source, size_t index);

    // Neither turns a root into a drive's current folder, nor the other way round.
    KJPathBuf& AddSlash();
    KJPathBuf& RemoveSlash();

    // "C:\", "\\server\share\" or "\".
    KJPathBuf& ToRoot();

    // Replaces each %NAME% by its value, or by nothing when it has none, and "%%" by "%".
    KJPathBuf& Expand();

    // On failure the text stays as it was.
    bool FullPath(const KJOsInfo& os = KJOsProbe());
    bool Exists(const KJOsInfo& os = KJOsProbe()) const;
    bool CreateFolder(const KJOsInfo& os = KJOsProbe()) const;

    // Creates every missing level. A success is remembered until the text changes.
    bool CreateTree(const KJOsInfo& os = KJOsProbe());

private:
    std::span<Char> Room() { return Buffer().subspan(length_); }
    KJPathBuf& Grow(size_t appended);
    void CreateWithParents(const KJOsInfo& os) const;

    size_t length_ = 0;
    bool exists_ = false;
    std::array<Char, kCapacity> text_{};
};

}  // namespace qov
