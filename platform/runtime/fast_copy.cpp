// memcpy and memmove for large blocks. Every transferred byte is copied several times on its way through the module,
// the transport and TLS, and Wine's 32-bit C runtime copies misaligned blocks at a fifth of the processor's speed.
// The linker sends the calls here (--wrap).
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

extern "C" void* __real_memmove(void* target, const void* source, size_t size);

extern "C" void* __wrap_memmove(void* target, const void* source, size_t size) {
    constexpr size_t kStep = 4 * sizeof(__m128i);
    const bool targetInsideSource = reinterpret_cast<uintptr_t>(target) - reinterpret_cast<uintptr_t>(source) < size;

    auto* to = static_cast<__m128i*>(target);
    auto* from = static_cast<const __m128i*>(source);
    for (; size >= kStep && !targetInsideSource; size -= kStep) {
        const __m128i step[] = {_mm_loadu_si128(from++), _mm_loadu_si128(from++), _mm_loadu_si128(from++),
                                _mm_loadu_si128(from++)};
#pragma GCC unroll 4
        for (const __m128i& piece : step)
            _mm_storeu_si128(to++, piece);
    }
    if (size > 0)
        __real_memmove(to, from, size);
    return target;
}

extern "C" void* __wrap_memcpy(void* target, const void* source, size_t size) {
    return __wrap_memmove(target, source, size);
}
