// The key that paired machines share: %APPDATA%\Qov\rurov.key, or the profile's KeyFile. 64 hex digits.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace rurov {

using PairingKey = std::array<uint8_t, 32>;

// Makes a random key when there is no file yet. A file that is not a key is never replaced.
std::optional<PairingKey> LoadPairingKey();

}  // namespace rurov
