// The kinds of item in the script editor's tree and in the history trees.
#pragma once

#include <cstdint>

namespace qov {

// Each value is the index of the item's icon: see SessLoadStepIcons.
enum class ScriptStepKind : uint32_t {
    Copy = 0,
    Clone = 1,
    Sync = 2,
    Move = 3,

    // Only in a history tree.
    FileCopied = 4,
    FileDeleted = 5,
    Error = 6,
    FileSkipped = 7,

    Connect = 8,
    GlobalSettings = 9,
    Script = 10,  // the root, named for the file
    Set = 11,
    Wait = 12,
    Run = 13,
    Placeholder = 14,  // the only child of a CONNECT block without steps
    Delete = 15,
    Logoff = 16,
    Restart = 17,
    PowerOff = 18,
    Lock = 19,
    UserCommand = 20,
    Inventory = 21,  // a user command of the inventory family
    Message = 22,    // and of the message family
};

}  // namespace qov
