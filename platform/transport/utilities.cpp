// Checksums, paths, texts and libraries.
#include <openssl/sha.h>
#include <rurov_rpc.h>
#include <zlib.h>

#include <cstring>
#include <string_view>

#include "profile.h"

using namespace rurov;

namespace {

bool IsAbsolute(std::string_view path) {
    return path.starts_with('\\') || path.find(':') != path.npos;
}

std::string SystemFolder() {
    char path[MAX_PATH];
    return std::string(path, GetSystemDirectoryA(path, sizeof path)) + '\\';
}

}  // namespace

uint32_t PXR_CALL PxrChecksum(uint32_t start, const void* bytes, uint32_t length) {
    return length == 0 ? start : adler32(start, static_cast<const Bytef*>(bytes), length);
}

void PXR_CALL PxrDigest(const char* text, uint16_t length, uint8_t* digest) {
    uint8_t whole[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const uint8_t*>(text), length, whole);
    std::memcpy(digest, whole, PXR_DIGEST_SIZE);
}

int PXR_CALL PxrCompletePath(char* path, uint32_t size) try {
    const std::string complete = IsAbsolute(path) ? path : LibraryFolder() + path;
    if (complete.size() >= size)
        return false;
    std::memcpy(path, complete.c_str(), complete.size() + 1);
    return true;
} catch (const std::bad_alloc&) {
    return false;
}

void PXR_CALL PxrTrim(char* text) {
    constexpr std::string_view kWhiteSpace = " \t\r\n";
    std::string_view kept = text;
    kept.remove_prefix(std::min(kept.find_first_not_of(kWhiteSpace), kept.size()));
    kept = kept.substr(0, kept.find_last_not_of(kWhiteSpace) + 1);
    std::memmove(text, kept.data(), kept.size());
    text[kept.size()] = '\0';
}

void* PXR_CALL PxrLoadModule(const char* name) try {
    if (IsAbsolute(name))
        return LoadLibraryExA(name, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    // Never the current folder, into which a peer may have copied anything.
    for (const std::string& folder : {ModuleFolder(nullptr), LibraryFolder(), SystemFolder()}) {
        if (const HMODULE module = LoadLibraryExA((folder + name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH))
            return module;
    }
    return nullptr;
} catch (const std::bad_alloc&) {
    return nullptr;
}

void* PXR_CALL PxrFindProcedure(void* module, const char* name) {
    return module ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name)) : nullptr;
}

void PXR_CALL PxrFreeModule(void* module) {
    if (module)
        FreeLibrary(static_cast<HMODULE>(module));
}

const char* PXR_CALL PxrStatusText(uint8_t status) {
    switch (status) {
    case PXR_OK: return "done";
    case PXR_BAD_BLOCK: return "invalid request";
    case PXR_TIMED_OUT: return "timed out";
    case PXR_BAD_CONNECTION: return "no such connection";
    case PXR_NO_RESOURCES: return "out of resources";
    case PXR_HUNG_UP: return "hung up";
    case PXR_CANCELLED: return "cancelled";
    case PXR_NAME_NOT_UNIQUE: return "the name is not unique";
    case PXR_REFUSED: return "the call was refused";
    case PXR_NO_ANSWER: return "nobody answers";
    case PXR_NAME_NOT_FOUND: return "name not found";
    case PXR_ADDRESS_IN_USE: return "the address is in use, or is not this machine's";
    case PXR_LINK_LOST: return "the link was lost";
    case PXR_NOT_PAIRED: return "the peer does not have the same key";
    case PXR_NO_KEY: return "the key file cannot be read or created";
    case PXR_OTHER_VERSION: return "the peer speaks another version of the link protocol";
    case PXR_NOT_SECURE: return "the secure handshake with the peer failed";
    case PXR_PENDING: return "pending";
    default: return "unknown status";
    }
}
