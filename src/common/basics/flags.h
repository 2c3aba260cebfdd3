// A typed set of the bits that an enum names.
#pragma once

#include <initializer_list>
#include <type_traits>

namespace qov {

template <class Enum>
class Flags {
public:
    using Bits = std::underlying_type_t<Enum>;

    constexpr Flags() = default;
    constexpr Flags(Enum flag) : bits_(static_cast<Bits>(flag)) {}
    constexpr Flags(std::initializer_list<Enum> flags) {
        for (const Enum flag : flags)
            set(flag);
    }

    // Bits that the enum does not name are kept.
    static constexpr Flags fromBits(Bits bits) { return static_cast<Enum>(bits); }
    constexpr Bits bits() const { return bits_; }

    // Whether all of `flags` are set, and whether any is.
    constexpr bool has(Flags flags) const { return (bits_ & flags.bits_) == flags.bits_; }
    constexpr bool hasAny(Flags flags) const { return (bits_ & flags.bits_) != 0; }
    constexpr bool empty() const { return bits_ == 0; }

    constexpr Flags& set(Flags flags, bool on = true) { return *this = on ? *this | flags : without(flags); }
    constexpr Flags& clear(Flags flags) { return set(flags, false); }
    constexpr Flags without(Flags flags) const { return fromBits(static_cast<Bits>(bits_ & ~flags.bits_)); }

    constexpr Flags& operator|=(Flags flags) { return set(flags); }
    friend constexpr Flags operator|(Flags a, Flags b) { return fromBits(static_cast<Bits>(a.bits_ | b.bits_)); }
    friend constexpr Flags operator&(Flags a, Flags b) { return fromBits(static_cast<Bits>(a.bits_ & b.bits_)); }
    friend constexpr bool operator==(Flags, Flags) = default;

private:
    Bits bits_ = 0;
};

}  // namespace qov
