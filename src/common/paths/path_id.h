// The roles of the family's applications and the folders that the data-path table knows.
#pragma once

#include <cstdint>

namespace qov {

// Every other value counts as the Host.
enum KJRole : uint8_t { KJ_ROLE_HOST = 0, KJ_ROLE_GUEST = 1, KJ_ROLE_STUDENT = 2, KJ_ROLE_TEACHER = 3 };

enum KJPathId : uint32_t {
    KJ_PATH_WINDOWS = 1,
    KJ_PATH_SYSTEM = 2,
    KJ_PATH_TEMP = 3,
    KJ_PATH_PROGRAM_FILES = 4,
    KJ_PATH_COMMON_APPDATA = 5,
    KJ_PATH_COMMON_CACHE_ROOT = 6,
    KJ_PATH_PROFILE = 7,
    KJ_PATH_PERSONAL = 8,
    KJ_PATH_APPDATA = 9,
    KJ_PATH_LOCAL_APPDATA = 10,
    KJ_PATH_HOST_DATA = 11,
    KJ_PATH_GATEWAY_DATA = 12,
    KJ_PATH_NAME_SERVER_DATA = 13,
    KJ_PATH_SECURITY_SERVER_DATA = 14,
    KJ_PATH_GUEST_DATA = 15,
    KJ_PATH_STUDENT_DATA = 16,
    KJ_PATH_TEACHER_DATA = 17,
    KJ_PATH_MODULE = 18,
    KJ_PATH_DATA_SUBPATH = 19,  // relative
    KJ_PATH_CONFIG = 20,
    KJ_PATH_USER_CONFIG = 21,
    KJ_PATH_CACHE = 22,
    KJ_PATH_USER_CACHE = 23,
    KJ_PATH_DESKTOP = 24,
    KJ_PATH_COMMON_DESKTOP = 25,
    KJ_PATH_CLASS_SERVER_DATA = 26,
    KJ_PATH_CONNECTION_SERVER_DATA = 27,
    KJ_PATH_INI_FILE = 28,  // a file
    KJ_PATH_NATIVE_SYSTEM = 29,
};

constexpr uint32_t kPathIdCount = 30;

}  // namespace qov
