#include "filemanager/model/layout.h"

#include <algorithm>

#include "filemanager/model/pane_id.h"
#include "filemanager/model/toolbar_table.h"

namespace qov {
namespace {

constexpr int kPerMille = 1000;
constexpr WindowGeometry kDefaultGeometry{100, 100, 800, 800};

constexpr int kPaneGap = 4;
constexpr int kSpacing = 2;
constexpr int kToolbarTop = 6;
constexpr int kToolbarGroupGap = 10;
constexpr int kBelowToolbar = 3;
constexpr int kDriveComboCharacters = 6;
constexpr int kComboArrowWidth = 20;
constexpr int kStatusLinePadding = 5;
constexpr int kSmallestPathCharacters = 12;
constexpr int kStatusLineCharacters = 32;  // a selection of a few files and megabytes
constexpr int kSmallestListRows = 4;       // and the column headers

int ToPixels(uint16_t perMille, int screenExtent) {
    const int divisor = kPerMille * kPerMille / std::max<int>(perMille, 1);
    return static_cast<uint16_t>(screenExtent * kPerMille / divisor);
}

uint16_t ToPerMille(int pixels, int screenExtent) {
    return static_cast<uint16_t>(pixels * kPerMille / screenExtent);
}

void PlaceToolbar(const LayoutInput& input, std::vector<Placement>& placements) {
    int x = 0;
    for (const ToolButton& button : kToolbar) {
        if (input.restricted && button.command == IDM_SCRIPT)
            continue;
        x += button.startsGroup ? kToolbarGroupGap : 0;
        placements.push_back({button.command, {x, kToolbarTop, input.button.width, input.button.height}});
        x += input.button.width;
    }
}

int CaptionTop(const LayoutInput& input) {
    return input.toolbar ? kToolbarTop + input.button.height + kBelowToolbar : 0;
}

int ComboTop(const LayoutInput& input) {
    return CaptionTop(input) + input.character.height + kSpacing;
}

int ListTop(const LayoutInput& input) {
    return ComboTop(input) + input.comboHeight + 2 * kSpacing;
}

int StatusRoom(const LayoutInput& input) {
    return input.statusLines ? input.character.height + kStatusLinePadding : 0;
}

int DriveComboWidth(const LayoutInput& input) {
    return kDriveComboCharacters * input.character.width + kComboArrowWidth;
}

void PlacePane(const LayoutInput& input, PaneId pane, std::vector<Placement>& placements) {
    const int width = std::max((input.client.width - kPaneGap) / 2, 0);
    const int x = pane == PaneId::Left ? 0 : width + kPaneGap;
    const int captionTop = CaptionTop(input);
    const int comboTop = ComboTop(input);
    const int driveWidth = std::min(DriveComboWidth(input), width);
    const int listTop = ListTop(input);
    const int statusRoom = StatusRoom(input);
    const int listHeight = std::max(input.client.height - listTop - statusRoom, 0);
    const int statusTop = listTop + listHeight + kSpacing;

    const PaneControls controls = ControlsOf(pane);
    placements.push_back({controls.caption, {x, captionTop, width, input.character.height}});
    placements.push_back({controls.drives, {x, comboTop, driveWidth, input.comboHeight}});
    placements.push_back({controls.path, {x + driveWidth, comboTop, width - driveWidth, input.comboHeight}});
    placements.push_back({controls.list, {x, listTop, width, listHeight}});
    placements.push_back({controls.status, {x, statusTop, width, std::max(input.client.height - statusTop, 0)}});
}

}  // namespace

Frame FrameFromGeometry(WindowGeometry geometry, Extent screen) {
    const auto [left, top, width, height] = geometry == WindowGeometry{} ? kDefaultGeometry : geometry;
    return {ToPixels(left, screen.width), ToPixels(top, screen.height), ToPixels(width, screen.width),
            ToPixels(height, screen.height)};
}

std::optional<WindowGeometry> GeometryFromFrame(const Frame& frame, Extent screen) {
    constexpr int kNoPosition = -1;
    if (frame.x == kNoPosition)
        return std::nullopt;
    const auto position = [](int at, int extent) { return ToPerMille(at < 0 || at > extent ? 0 : at, extent); };
    return WindowGeometry{position(frame.x, screen.width), position(frame.y, screen.height),
                          ToPerMille(frame.width, screen.width), ToPerMille(frame.height, screen.height)};
}

std::vector<Placement> PlaceControls(const LayoutInput& input) {
    const int ruleWidth = std::max(input.client.width - 2, 0);
    std::vector<Placement> placements{{IDC_MENU_RULE_TOP, {0, 1, ruleWidth, 1}},
                                      {IDC_MENU_RULE_BOTTOM, {1, 2, ruleWidth, 1}}};
    PlaceToolbar(input, placements);
    for (const PaneId pane : kAllPanes)
        PlacePane(input, pane, placements);
    return placements;
}

Extent SmallestClient(const LayoutInput& input) {
    int width = 0;
    if (input.toolbar) {
        std::vector<Placement> buttons;
        PlaceToolbar(input, buttons);
        // As much room after the last button as before the first.
        width = buttons.back().frame.x + buttons.back().frame.width + kToolbarGroupGap;
    }
    const int pane = std::max(DriveComboWidth(input) + kSmallestPathCharacters * input.character.width,
                              input.statusLines ? kStatusLineCharacters * input.character.width : 0);
    width = std::max(width, 2 * pane + kPaneGap);
    const int height = ListTop(input) + (kSmallestListRows + 1) * input.character.height + StatusRoom(input);
    return {width, height};
}

}  // namespace qov
