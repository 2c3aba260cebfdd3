// What a run in the transfer status sheet is to do: an operation of the file manager, or the steps of a script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "status/step_kind.h"

namespace qov {

// The values are the file manager's command ids.
enum class TransferCommand : uint32_t { Copy = 4480, Move = 4481, Sync = 4482, Clone = 4483 };

struct TransferEntry {
    std::string name;  // With its extension. A run refuses one that could get out of its quotes or its folder.
    bool isFolder = false;
};

struct TransferRequest {
    TransferCommand command = TransferCommand::Copy;
    bool fromHost = false;  // The source pane is not pane 0.
    bool localMode = false;
    bool includeSubfolders = false;

    // With entries, the source is their folder, ending in a backslash, and the target a folder or a mask in one.
    // Without, both paths are complete, and `isFolder` says what they name.
    std::string sourcePath;
    std::string targetPath;
    std::vector<TransferEntry> entries;
    bool isFolder = false;

    std::string localPeer;  // The address texts of pane 0 and of the other pane.
    std::string remotePeer;
    std::string remoteName;
    uint8_t compression = 0;  // The remote side's.
    uint32_t encryption1 = 0;
    uint32_t encryption2 = 0;
};

struct ScriptStep {
    ScriptStepKind kind = ScriptStepKind::Placeholder;
    std::string text;  // The statement.
    std::vector<ScriptStep> children;
};

struct ScriptRequest {
    std::string fileName;
    std::vector<ScriptStep> steps;  // The children of the script's root.
};

}  // namespace qov
