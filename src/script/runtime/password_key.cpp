#include "script/runtime/password_key.h"

#include <rurov.h>

#include "script/language/password_scrambler.h"

namespace qov {

std::string ScriptPasswordKey() {
    // One character more than a key has, so that a longer setting is refused rather than cut.
    char key[kPasswordKeyLength + 2];
    PxrProfileString("QOV", "PasswordKey", "01234567", key, sizeof key);
    return key;
}

}  // namespace qov
