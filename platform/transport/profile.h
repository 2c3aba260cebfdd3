// The library's own settings: section [Transport] of the profile.
#pragma once

#include <rurov.h>

#include <string>
#include <vector>

#include "threads.h"

namespace rurov {

inline constexpr char kTransportSection[] = "Transport";

// Empty when the key is not set.
std::string TransportSetting(const char* key);

// Both with their final backslash. No module means the application.
std::string ModuleFolder(HMODULE module);
std::string LibraryFolder();

// Where broadcasts and name look-ups go; each peer once.
std::vector<PxrAddress> ListedPeers();

// How long either end of a connection may take to open it.
Deadline HandshakeDeadline();

// How long a link may have nothing to send before it tells its peer that it is still there. Each end tells the other
// its own, since two machines' profiles may differ.
uint16_t KeepAliveSeconds();
DWORD KeepAliveInterval();

// A link that hears nothing for so many of its peer's intervals is lost: the peer is frozen, or the network between
// them is. A peer's word that is out of range counts as the nearest value in range.
inline constexpr DWORD kSilentIntervalsOfALostLink = 3;
DWORD SilenceLimit(uint16_t peerKeepAliveSeconds);

}  // namespace rurov
