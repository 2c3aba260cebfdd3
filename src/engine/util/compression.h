// How hard a link compresses what it sends.
#pragma once

#include <cstdint>

namespace qov {

enum class Compression : uint8_t { None = 1, Low = 2, Medium = 3, High = 5 };

// The level for the compression choice of a connection that the application describes.
constexpr Compression QovTransferModeMap(uint8_t choice) {
    switch (choice) {
    case 1: return Compression::None;
    case 3:
    case 4: return Compression::High;
    default: return Compression::Low;
    }
}

}  // namespace qov
