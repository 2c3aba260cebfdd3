// The barrier that keeps exceptions inside exports, window procedures, callbacks and threads. The module throws
// none itself; the standard library does when memory runs out.
#pragma once

#include <type_traits>

namespace qov {

// The body's result, or `onFailure` when it throws.
template <class Body>
auto Guarded(std::type_identity_t<std::invoke_result_t<Body>> onFailure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return onFailure;
    }
}

// Whether the body ran to its end.
template <class Body>
bool Guarded(Body&& body) noexcept {
    return Guarded(false, [&] {
        body();
        return true;
    });
}

}  // namespace qov
