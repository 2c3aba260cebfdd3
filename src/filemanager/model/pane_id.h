// The window's three panes and the controls of each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "filemanager/resource_ids.h"

namespace qov {

// Remote and Second share the right-hand side. Second, another view of this machine, is shown in Local mode.
enum class PaneId : uint8_t { Left, Remote, Second };

inline constexpr std::array kAllPanes{PaneId::Left, PaneId::Remote, PaneId::Second};

struct PaneControls {
    uint16_t caption, drives, path, list, status;
};

constexpr PaneControls ControlsOf(PaneId pane) {
    constexpr PaneControls kControls[] = {
        {IDC_LEFT_CAPTION, IDC_LEFT_DRIVES, IDC_LEFT_PATH, IDC_LEFT_LIST, IDC_LEFT_STATUS},
        {IDC_REMOTE_CAPTION, IDC_REMOTE_DRIVES, IDC_REMOTE_PATH, IDC_REMOTE_LIST, IDC_REMOTE_STATUS},
        {IDC_SECOND_CAPTION, IDC_SECOND_DRIVES, IDC_SECOND_PATH, IDC_SECOND_LIST, IDC_SECOND_STATUS},
    };
    return kControls[static_cast<size_t>(pane)];
}

}  // namespace qov
