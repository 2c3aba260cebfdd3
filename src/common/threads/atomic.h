// The 32-bit atomic operations that the library's lock and trace hook are built on.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace qov {

template <class T>
T KJAtomicRead(const std::atomic<T>& variable) {
    return variable.load();
}

// Returns the previous value.
template <class T>
T KJAtomicExchange(std::atomic<T>& variable, std::type_identity_t<T> value) {
    return variable.exchange(value);
}

inline int32_t KJAtomicIncrementGet(std::atomic<int32_t>& variable) {
    return ++variable;
}

inline int32_t KJAtomicDecrementGet(std::atomic<int32_t>& variable) {
    return --variable;
}

inline void KJAtomicIncrement(std::atomic<int32_t>& variable) {
    ++variable;
}

inline void KJAtomicDecrement(std::atomic<int32_t>& variable) {
    --variable;
}

}  // namespace qov
