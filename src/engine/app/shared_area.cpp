#include "engine/app/shared_area.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <tuple>

#include "common/basics/owned.h"
#include "common/basics/sync.h"

namespace qov {
namespace {

struct Mapping {
    HANDLE section = nullptr;
    void* view = nullptr;
};

constexpr size_t kMaxMappings = 10;

constinit Mutex mappingsLock;
constinit std::array<Mapping, kMaxMappings> mappings;
constinit void* ownView = nullptr;

const char* AreaName(KJRole role) {
    return role == KJ_ROLE_STUDENT || role == KJ_ROLE_TEACHER ? "QOVQVS" : "QOVQVR";
}

// Whether no other living process serves the area of this name. The claim lasts as long as the process.
bool Claim(const char* name) {
    UniqueHandle claim(CreateEventA(nullptr, TRUE, FALSE, (std::string(name) + "-Owner").c_str()));
    if (GetLastError() == ERROR_ALREADY_EXISTS)
        return false;
    std::ignore = claim.release();
    return true;
}

HANDLE OpenSection(SharedAreaMode mode, const char* name) {
    if (mode == SharedAreaMode::Open)
        return OpenFileMappingA(FILE_MAP_READ | FILE_MAP_WRITE, TRUE, name);
    // Creating a section that exists opens it: a caller may still hold that of an owner who has gone.
    return CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kSharedAreaSize,
                              Claim(name) ? name : nullptr);
}

}  // namespace

void* QovSharedAreaOpen(SharedAreaMode mode, KJRole role) {
    UniqueHandle section(OpenSection(mode, AreaName(role)));
    // Naming the size turns away a smaller section that somebody else made under this name.
    void* const view =
        section ? MapViewOfFile(section.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, kSharedAreaSize) : nullptr;
    if (!view)
        return nullptr;

    const std::scoped_lock lock(mappingsLock);
    if (mode == SharedAreaMode::Create)
        ownView = std::memset(view, 0, kSharedAreaSize);
    // A view for which the table has no room stays until the process ends.
    const Mapping mapping{section.release(), view};
    if (const auto free = std::ranges::find(mappings, nullptr, &Mapping::view); free != mappings.end())
        *free = mapping;
    return view;
}

void QovSharedAreaClose(void* view) {
    const std::scoped_lock lock(mappingsLock);
    const auto mapping = std::ranges::find(mappings, view, &Mapping::view);
    if (!view || mapping == mappings.end())
        return;
    const bool unmapped = UnmapViewOfFile(view);
    if (!CloseHandle(mapping->section) || !unmapped)
        MessageBeep(MB_OK);
    *mapping = {};
    if (view == ownView)
        ownView = nullptr;
}

void* OwnSharedArea() {
    const std::scoped_lock lock(mappingsLock);
    return ownView;
}

}  // namespace qov
