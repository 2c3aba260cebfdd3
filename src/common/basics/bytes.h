// The bounded reader and writer for all bytes that come from outside or go there. Numbers are little-endian.
//
// The first error sticks, so a decoder reads like the layout and checks ok() once. Both classes have the same
// operations, so one function describes a layout for both directions:
//
//     template <class Io> void Marshal(Io& io, Example& m) {
//         io(m.flags, m.size, m.fixedName);
//         io.string(m.path);
//     }
//
// A field is an integer, an enum, Flags, an array of fields, or a record with such a Marshal function.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/basics/flags.h"

namespace qov {

static_assert(std::endian::native == std::endian::little);

using ByteView = std::span<const uint8_t>;

inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Whether a value's bytes in memory are its bytes outside. A bool's are not: any byte may arrive.
template <class T>
inline constexpr bool kIsPlainField = (std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>;
template <class Enum>
inline constexpr bool kIsPlainField<Flags<Enum>> = true;
template <class T, size_t N>
inline constexpr bool kIsPlainField<T[N]> = kIsPlainField<T>;
template <class T, size_t N>
inline constexpr bool kIsPlainField<std::array<T, N>> = kIsPlainField<T>;

class ByteReader {
public:
    static constexpr bool kReads = true;

    explicit ByteReader(ByteView bytes) : bytes_(bytes) {}

    [[nodiscard]] bool ok() const { return ok_; }
    size_t position() const { return position_; }
    size_t remaining() const { return bytes_.size() - position_; }

    void fail() {
        ok_ = false;
        position_ = bytes_.size();
    }

    // The next `count` bytes, or none when there are fewer.
    ByteView take(size_t count) {
        if (count > remaining()) {
            fail();
            return {};
        }
        position_ += count;
        return bytes_.subspan(position_ - count, count);
    }

    template <class... Fields>
    void operator()(Fields&... fields) {
        (field(fields), ...);
    }

    template <class T>
    T read() {
        T value{};
        field(value);
        return value;
    }

    // A text with its terminator. The view points into the bytes being read.
    void string(std::string_view& text) {
        const std::string_view rest = AsText(bytes_.subspan(position_));
        const size_t length = rest.find('\0');
        text = length == rest.npos ? std::string_view() : rest.substr(0, length);
        take(length == rest.npos ? rest.size() + 1 : length + 1);
    }

    void string(std::string& text) {
        std::string_view view;
        string(view);
        text = view;
    }

    // Everything up to the end.
    void rest(ByteView& bytes) { bytes = take(remaining()); }

    void padding(size_t count) { take(count); }

private:
    template <class T>
    void field(T& value) {
        if constexpr (kIsPlainField<T>) {
            if (const ByteView source = take(sizeof value); !source.empty())
                std::memcpy(static_cast<void*>(&value), source.data(), sizeof value);
        } else if constexpr (std::is_same_v<T, bool>) {
            value = read<uint8_t>() != 0;
        } else if constexpr (requires { std::begin(value); }) {
            for (auto& element : value)
                field(element);
        } else {
            Marshal(*this, value);
        }
    }

    ByteView bytes_;
    size_t position_ = 0;
    bool ok_ = true;
};

class ByteWriter {
public:
    static constexpr bool kReads = false;

    explicit ByteWriter(std::span<uint8_t> buffer) : buffer_(buffer) {}

    [[nodiscard]] bool ok() const { return ok_; }
    size_t position() const { return position_; }
    size_t remaining() const { return ok_ ? buffer_.size() - position_ : 0; }
    std::span<uint8_t> written() const { return buffer_.first(position_); }

    void fail() { ok_ = false; }

    // Room for the next `count` bytes, or none when there is less.
    std::span<uint8_t> take(size_t count) {
        if (count > remaining()) {
            fail();
            return {};
        }
        position_ += count;
        return buffer_.subspan(position_ - count, count);
    }

    template <class... Fields>
    void operator()(const Fields&... fields) {
        (field(fields), ...);
    }

    // A text and its terminator. A terminator inside the text is an error: the reader would see a shorter text.
    void string(std::string_view text) {
        if (text.find('\0') != text.npos)
            fail();
        rest(AsBytes(text));
        padding(1);
    }

    void rest(ByteView bytes) {
        if (const auto target = take(bytes.size()); !target.empty())
            std::memcpy(target.data(), bytes.data(), target.size());
    }

    // Zero bytes.
    void padding(size_t count) {
        if (const auto target = take(count); !target.empty())
            std::memset(target.data(), 0, target.size());
    }

private:
    template <class T>
    void field(const T& value) {
        if constexpr (kIsPlainField<T> || std::is_same_v<T, bool>) {
            rest({reinterpret_cast<const uint8_t*>(&value), sizeof value});
        } else if constexpr (requires { std::begin(value); }) {
            for (const auto& element : value)
                field(element);
        } else {
            Marshal(*this, const_cast<T&>(value));  // One Marshal serves both directions; writing changes nothing.
        }
    }

    std::span<uint8_t> buffer_;
    size_t position_ = 0;
    bool ok_ = true;
};

}  // namespace qov
