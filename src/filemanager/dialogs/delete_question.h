// Puts a question of a running delete to the user.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "engine/log/result.h"
#include "engine/wire/fields.h"
#include "engine/wire/flags.h"

namespace qov {

struct DeleteQuestion {
    QovResult reason;  // what speaks against deleting the item, or why it failed
    std::string path;
    std::optional<FileDetails> file;
};

// What may go without a question, as the options have it.
DeleteFlags DeleteRulesOfOptions();

// The answer for the service. When the user changes `rules`, that is the answer.
DeleteFlags AskDeleteQuestion(HWND owner, const DeleteQuestion& question, DeleteFlags& rules);

}  // namespace qov
