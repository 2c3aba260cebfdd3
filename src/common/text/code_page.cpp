#include "common/text/code_page.h"

#include <algorithm>

#include "common/memory/memory.h"
#include "common/system/os_info.h"

namespace qov {
namespace {

constexpr UINT kFirstUtf16Page = 1200;
constexpr UINT kLastUtf32Page = 1205;

// The most that one system call is given, in units.
constexpr size_t kMaxSlice = 0x7C00000;
constexpr size_t kMaxRoom = 0x1F000000;

// What became of the start of a text.
struct Converted {
    size_t read = 0;
    size_t written = 0;
    bool failed = false;
};

int Room(size_t units) {
    return static_cast<int>(std::min(units, kMaxRoom));
}

// The longest start of the text, within limit, that does not end inside a double-byte character.
std::string_view WholeCharacters(std::string_view text, size_t limit, UINT page) {
    if (text.size() <= limit)
        return text;
    size_t end = 0;
    for (size_t next = 0; next <= limit; next += IsDBCSLeadByteEx(page, static_cast<BYTE>(text[next])) ? 2 : 1)
        end = next;
    return text.substr(0, end);
}

// As much of a slice as fits.
Converted Widen(std::span<wchar_t> room, std::string_view slice, UINT page) {
    while (!slice.empty()) {
        const int size = static_cast<int>(slice.size());
        if (const int written = MultiByteToWideChar(page, 0, slice.data(), size, room.data(), Room(room.size())))
            return {slice.size(), static_cast<size_t>(written)};
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            return {.failed = true};
        const int excess = MultiByteToWideChar(page, 0, slice.data(), size, nullptr, 0) - Room(room.size());
        slice = WholeCharacters(slice, static_cast<size_t>(size - (excess > 0 && excess < size ? excess : 1)), page);
    }
    return {};
}

// Narrows with the strictest options that the system accepts for the code page, and remembers which those were.
class Narrower {
public:
    explicit Narrower(UINT page) : page_(page) {}

    // As much as fits of a slice without surrogate pairs.
    Converted Narrow(std::span<char> room, std::wstring_view slice) {
        for (; !slice.empty(); slice.remove_suffix(1)) {
            if (const int written = Call(room, slice))
                return {slice.size(), static_cast<size_t>(written)};
            if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
                return {.failed = true};
        }
        return {};
    }

    // The system would replace each half of a pair that the code page lacks.
    Converted NarrowPair(std::span<char> room, std::wstring_view pair) {
        char bytes[4];
        const int written = Call(bytes, pair);
        std::string_view encoded(bytes, static_cast<size_t>(written));
        if (std::ranges::all_of(encoded, [](char byte) { return IsAscii(static_cast<BYTE>(byte)); }))
            encoded = {&kReplacement, 1};
        if (encoded.size() > room.size())
            return {};
        return {pair.size(), encoded.copy(room.data(), room.size())};
    }

private:
    int Call(std::span<char> room, std::wstring_view text) {
        for (;;) {
            const int written = WideCharToMultiByte(page_, flags_, text.data(), static_cast<int>(text.size()),
                                                    room.data(), Room(room.size()), replacement_, nullptr);
            if (written > 0)
                return written;
            if (GetLastError() == ERROR_INVALID_PARAMETER && replacement_)
                replacement_ = nullptr;
            else if (GetLastError() != ERROR_INVALID_FLAGS || flags_ == 0)
                return 0;
            flags_ = 0;
        }
    }

    static constexpr char kReplacementText[] = {kReplacement, 0};

    const UINT page_;
    DWORD flags_ = WC_COMPOSITECHECK | WC_SEPCHARS | (KJOsProbe().version >= kWindows410 ? WC_NO_BEST_FIT_CHARS : 0);
    const char* replacement_ = kReplacementText;
};

// One surrogate pair, or the units in front of the next one.
std::wstring_view NextWideSlice(std::wstring_view text) {
    if (StartsWithSurrogatePair(text))
        return text.substr(0, 2);
    size_t size = 1;
    while (size < std::min(text.size(), kMaxSlice) && !StartsWithSurrogatePair(text.substr(size)))
        ++size;
    return text.substr(0, size);
}

// Lets the system convert slice after slice until the text or the room ends. The fallback takes over where the system
// fails, or when not even the first character fits.
template <class To, class View, class Next, class Convert>
size_t ConvertSlices(std::span<To> dst, View text, Next next, Convert convert,
                     size_t (*fallback)(std::span<To>, View)) {
    if (dst.empty())
        return 0;
    size_t length = 0;
    while (!text.empty() && length + 1 < dst.size()) {
        const View slice = next(text);
        const Converted done = convert(dst.subspan(length, dst.size() - length - 1), slice);
        length += done.written;
        if (done.failed || length == 0)
            return length + fallback(dst.subspan(length), text);
        if (done.read < slice.size())
            break;
        text.remove_prefix(done.read);
    }
    dst[length] = 0;
    return length;
}

// Through UTF-16, in which a source unit takes up to expansion units.
template <class View>
size_t ThroughWide(std::span<char> dst, View src, size_t expansion, size_t (*widen)(std::span<wchar_t>, View),
                   size_t (*fallback)(std::span<char>, View)) {
    constexpr size_t kMaxUnits = 0x1FFFFFFF;
    src = UpToTerminator(src);
    const size_t units = src.size() * expansion + 1;
    const QovPtr<wchar_t> wide(src.size() < kMaxUnits
                                   ? static_cast<wchar_t*>(QovAlloc(units * sizeof(wchar_t), KJMemKind::Library))
                                   : nullptr);
    if (!wide)
        return fallback(dst, src);
    return KJWideToAnsi(dst, {wide.get(), widen({wide.get(), units}, src)});
}

}  // namespace

KJCodePage SelectCodePage(UINT page) {
    const bool unicode = page == 0 || (page >= kFirstUtf16Page && page <= kLastUtf32Page) || page == CP_UTF7;
    return {unicode ? CP_UTF8 : page};
}

KJCodePage KJCodePageInit() {
    static const KJCodePage page = SelectCodePage(GetACP());
    return page;
}

size_t KJAnsiToWide(std::span<wchar_t> dst, std::string_view src, KJCodePage page) {
    if (page.id == CP_UTF8)
        return KJUtf8ToWide(dst, src);
    const auto next = [&](std::string_view text) { return WholeCharacters(text, kMaxSlice, page.id); };
    const auto widen = [&](std::span<wchar_t> room, std::string_view slice) { return Widen(room, slice, page.id); };
    return ConvertSlices(dst, UpToTerminator(src), next, widen, KJAsciiToWide);
}

size_t KJWideToAnsi(std::span<char> dst, std::wstring_view src, KJCodePage page) {
    while (src.starts_with(kByteOrderMark))
        src.remove_prefix(1);
    if (page.id == CP_UTF8)
        return KJWideToUtf8(dst, src);
    Narrower narrower(page.id);
    const auto narrow = [&](std::span<char> room, std::wstring_view slice) {
        return StartsWithSurrogatePair(slice) ? narrower.NarrowPair(room, slice) : narrower.Narrow(room, slice);
    };
    return ConvertSlices(dst, UpToTerminator(src), NextWideSlice, narrow, KJWideToAscii);
}

size_t KJUtf8ToAnsi(std::span<char> dst, std::string_view src) {
    return ThroughWide(dst, src, 1, KJUtf8ToWide, KJUtf8ToAscii);
}

size_t KJUtf32ToAnsi(std::span<char> dst, std::u32string_view src) {
    return ThroughWide(dst, src, 2, KJUtf32ToWide, KJUtf32ToAscii);
}

}  // namespace qov
