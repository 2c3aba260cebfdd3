// What people read for a server's state and for a result code.
#pragma once

#include <string>

#include "qov/security.h"

namespace qov {

struct KvrStateTexts {
    const char* list;
    const char* lines[3];  // of the status sheet's first page
};

const KvrStateTexts& KvrStateRow(uint16_t state);

// "Unknown error" for a code without a text; KvrErrorText adds the code to that.
const char* KvrErrorRow(uint32_t code);
std::string KvrErrorText(uint32_t code);

std::string KvrEntryStatusText(const KvrAddress& server);

// Browsing or running.
bool KvrEntryIsActive(const KvrAddress& server);

}  // namespace qov
