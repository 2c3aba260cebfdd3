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

// How long a link may have nothing to send before it tells its peer that it is still there.
DWORD KeepAliveInterval();

// A link that hears nothing for so many intervals is lost: its peer is frozen, or the network between them is.
inline constexpr DWORD kSilentIntervalsOfALostLink = 3;

}  // namespace rurov
