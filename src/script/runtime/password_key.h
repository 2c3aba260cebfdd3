// The key of the password scrambler.
#pragma once

#include <string>

namespace qov {

// The setting "PasswordKey" of section "QOV". Machines that share scripts need the same one.
std::string ScriptPasswordKey();

}  // namespace qov
