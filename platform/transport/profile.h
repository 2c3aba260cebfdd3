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

}  // namespace rurov
