#include "profile.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "address.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace rurov {
namespace {

// A full path, because Windows looks for any other profile in its own folder.
std::array<char, MAX_PATH> ProfilePath() {
    std::array<char, MAX_PATH> named{}, path{"rurov.ini"};
    const DWORD length = GetEnvironmentVariableA("RUROV_INI", named.data(), named.size());
    if (length == 0 || length >= named.size() || !GetFullPathNameA(named.data(), path.size(), path.data(), nullptr))
        PxrCompletePath(path.data(), path.size());
    return path;
}

}  // namespace

std::string TransportSetting(const char* key) {
    char text[4096];
    return {text, PxrProfileString(kTransportSection, key, "", text, sizeof text)};
}

std::string ModuleFolder(HMODULE module) {
    char path[MAX_PATH];
    const std::string_view file(path, GetModuleFileNameA(module, path, sizeof path));
    return std::string(file.substr(0, file.rfind('\\') + 1));
}

std::string LibraryFolder() {
    return ModuleFolder(reinterpret_cast<HMODULE>(&__ImageBase));
}

std::vector<PxrAddress> ListedPeers() {
    const std::string list = TransportSetting("Peers");
    std::vector<PxrAddress> peers;
    for (size_t start = 0; start < list.size();) {
        const size_t end = std::min(list.find_first_of(", ", start), list.size());
        PxrAddress peer;
        const auto same = [&](const PxrAddress& known) { return std::memcmp(&known, &peer, sizeof peer) == 0; };
        if (PxrAddressFromEndpoint(list.substr(start, end - start).c_str(), &peer) && IsDiallable(peer) &&
            std::ranges::none_of(peers, same)) {
            peers.push_back(peer);
        }
        start = end + 1;
    }
    return peers;
}

Deadline HandshakeDeadline() {
    constexpr int kUsualSeconds = 20, kMostSeconds = 600;
    return Deadline(kMillisecondsPerSecond *
                    std::clamp(PxrProfileInt(kTransportSection, "HandshakeSeconds", kUsualSeconds), 1, kMostSeconds));
}

namespace {

constexpr int kFewestKeepAliveSeconds = 1, kMostKeepAliveSeconds = 600;

}  // namespace

uint16_t KeepAliveSeconds() {
    // As often as the module keeps its own idle links alive: every 540 ticks, at 18 ticks a second.
    constexpr int kUsualSeconds = 30;
    return static_cast<uint16_t>(std::clamp(PxrProfileInt(kTransportSection, "KeepAliveSeconds", kUsualSeconds),
                                            kFewestKeepAliveSeconds, kMostKeepAliveSeconds));
}

DWORD KeepAliveInterval() {
    return kMillisecondsPerSecond * KeepAliveSeconds();
}

DWORD SilenceLimit(uint16_t peerKeepAliveSeconds) {
    const int seconds = std::clamp<int>(peerKeepAliveSeconds, kFewestKeepAliveSeconds, kMostKeepAliveSeconds);
    return kSilentIntervalsOfALostLink * kMillisecondsPerSecond * seconds;
}

}  // namespace rurov

using namespace rurov;

uint32_t PXR_CALL PxrProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                                   uint32_t size) {
    return GetPrivateProfileStringA(section, key, fallback, buffer, size, ProfilePath().data());
}

int32_t PXR_CALL PxrProfileInt(const char* section, const char* key, int32_t fallback) {
    char text[32], *end = nullptr;
    PxrProfileString(section, key, "", text, sizeof text);
    const long value = std::strtol(text, &end, 10);
    return end == text ? fallback : value;
}

uint8_t PXR_CALL PxrProfileSwitch(const char* section, const char* key, uint8_t fallback) {
    char text[32];
    if (PxrProfileString(section, key, "", text, sizeof text) == 0)
        return fallback;
    const auto is = [&](const char* word) { return _stricmp(text, word) == 0; };
    return is("yes") || is("true") || is("on") || std::atoi(text) != 0;
}
