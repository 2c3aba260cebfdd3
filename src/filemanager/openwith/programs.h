// The programs of this machine that can open files.
#pragma once

#include <string>
#include <vector>

#include "zwl/pictures.h"

namespace qov {

struct RegisteredProgram {
    std::string command;  // as registered
    std::string description;
    UniqueIcon smallIcon;  // empty when the shell has none
};

// The registered applications; when those are few, the programs of all file classes instead.
std::vector<RegisteredProgram> FindPrograms();

}  // namespace qov
