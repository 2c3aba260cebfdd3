// The toolbar's buttons, from left to right.
#pragma once

#include <cstdint>

#include "filemanager/resource_ids.h"

namespace qov {

enum class ToolKind { Push, Toggle, ViewChoice };

struct ToolButton {
    uint16_t command;
    uint16_t bitmap;
    const char* tip;
    ToolKind kind;
    bool startsGroup;
};

inline constexpr ToolButton kToolbar[] = {
    {IDM_COPY, IDB_TOOL_COPY, "Copy File(s)", ToolKind::Push, true},
    {IDM_MOVE, IDB_TOOL_MOVE, "Move File(s)", ToolKind::Push, false},
    {IDM_SYNC, IDB_TOOL_SYNC, "Synchronize File(s)", ToolKind::Push, false},
    {IDM_CLONE, IDB_TOOL_CLONE, "Clone File(s)", ToolKind::Push, false},
    {IDM_NEW_FOLDER, IDB_TOOL_NEW_FOLDER, "Make New Folder", ToolKind::Push, true},
    {IDM_DELETE, IDB_TOOL_DELETE, "Delete File(s)", ToolKind::Push, false},
    {IDM_PROPERTIES, IDB_TOOL_PROPERTIES, "Properties", ToolKind::Push, false},
    {IDM_SELECT_BY, IDB_TOOL_SELECT, "Select Files(s)", ToolKind::Push, false},
    {IDM_OPTIONS, IDB_TOOL_OPTIONS, "Options", ToolKind::Push, true},
    {IDM_SCRIPT, IDB_TOOL_SCRIPT, "Script Editor", ToolKind::Push, true},
    {IDM_LOCAL, IDB_TOOL_LOCAL, "Local", ToolKind::Toggle, true},
    {IDM_LARGE_ICONS, IDB_TOOL_LARGE_ICONS, "Large Icons", ToolKind::ViewChoice, true},
    {IDM_SMALL_ICONS, IDB_TOOL_SMALL_ICONS, "Small Icons", ToolKind::ViewChoice, false},
    {IDM_LIST, IDB_TOOL_LIST, "List", ToolKind::ViewChoice, false},
    {IDM_DETAILS, IDB_TOOL_DETAILS, "Details", ToolKind::ViewChoice, false},
};

}  // namespace qov
