// What the RUN, DEL, inventory and message dialogs show, and the statements that they stand for.
// A builder gives nothing when the form's path is missing or cannot be written.
#pragma once

#include <optional>
#include <string>

#include "script/language/cmd_line.h"

namespace qov {

struct RunTimeout {
    const char* label;
    uint32_t seconds;
    uint32_t upTo;  // the longest stored time-out that shows as this one
};

inline constexpr RunTimeout kRunTimeouts[] = {
    {"None", 0, 0},      {"5 Sec", 5, 7},     {"10 Sec", 10, 15},   {"30 Sec", 30, 45},          {"1 Min", 60, 90},
    {"2 Min", 120, 210}, {"5 Min", 300, 450}, {"10 Min", 600, 999}, {"Never", 1000, UINT32_MAX},
};

struct RunForm {
    std::string program;
    size_t timeoutRow = 0;
    bool onGuest = false;    // as the statement itself says
    bool canBrowse = false;  // the program is on this machine

    bool operator==(const RunForm&) const = default;
};

RunForm ReadRunForm(const CmdLine& statement, const CmdLine& globals);
std::optional<std::string> BuildRunStatement(const RunForm& form);

struct DeleteForm {
    std::string path;
    bool onGuest = false;
    bool subfolders = false;
    bool hidden = false;
    bool readOnly = false;

    bool operator==(const DeleteForm&) const = default;
};

DeleteForm ReadDeleteForm(const CmdLine& statement);
std::optional<std::string> BuildDeleteStatement(const DeleteForm& form);

// In the order of the dialog's rows. OneStep stands for the other three and the copy between them.
enum class InventoryStep { OneStep, Generate, Retrieve, Complete };

struct InventoryForm {
    bool isNew = false;  // only a new step can be OneStep
    std::optional<InventoryStep> step;
    std::string path;  // for Complete

    bool operator==(const InventoryForm&) const = default;
};

InventoryForm ReadInventoryForm(const CmdLine& statement);
std::optional<std::string> BuildInventoryStatement(const InventoryForm& form);

struct MessageForm {
    std::string path;
    bool oneStep = false;  // a local file, which goes to the Host first

    bool operator==(const MessageForm&) const = default;
};

// A step without a path is new, and starts as one step.
MessageForm ReadMessageForm(const CmdLine& statement);
std::optional<std::string> BuildMessageStatement(const MessageForm& form);

}  // namespace qov
