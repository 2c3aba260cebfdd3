// The plain message dialog: a text and an OK button.
#pragma once

#include <windows.h>

#include <string_view>

namespace qov {

enum class MessageCaption { FileManager, SecurityServer };

// Modal. Returns the id that ended it.
int ShowMessageDialog(HWND owner, std::string_view text, MessageCaption caption = MessageCaption::FileManager);

}  // namespace qov
