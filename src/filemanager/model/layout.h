// Where the window goes on the screen, and where its controls go in it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qov {

struct Extent {
    int width = 0, height = 0;
};

struct Frame {
    int x = 0, y = 0, width = 0, height = 0;

    bool operator==(const Frame&) const = default;
};

// Left, top, width and height in thousandths of the screen, as the options keep them.
using WindowGeometry = std::array<uint16_t, 4>;

Frame FrameFromGeometry(WindowGeometry geometry, Extent screen);

// Nothing for a position that is not one to come back to.
std::optional<WindowGeometry> GeometryFromFrame(const Frame& frame, Extent screen);

struct LayoutInput {
    Extent client;
    Extent character;
    Extent button;
    int comboHeight = 0;
    bool toolbar = true;
    bool statusLines = true;
    bool restricted = false;
};

struct Placement {
    uint16_t control;
    Frame frame;
};

// Both right-hand panes get the same place. The Script button gets none in restricted mode.
std::vector<Placement> PlaceControls(const LayoutInput& input);

// The smallest client area in which the toolbar, the panes' boxes, a few rows and the status lines still fit. Its
// own size in the input plays no part.
Extent SmallestClient(const LayoutInput& input);

}  // namespace qov
